#pragma once
// What every window of the program needs to open as it does in a run: the shipped data files in a
// scratch program folder, the user folders, a station, the tables loaded, and a log of a few
// contacts (the rate graph draws them, the editors open the first).
#include "core/ProcessState.h"
#include "core/ReferenceTables.h"
#include "logstore/ContactLog.h"
#include "logstore/CountyTable.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tylog::testing {

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"TYCounty.txt", "arrlpre2.txt", "states.txt", "TYCountyMap.txt", "TYCountyMap.bmp",
                                 "QSOpref.txt", "CW.txt", "wave2.txt", "BandPlan.txt"})
            folder.copyShipped(name);
        Folders.ProgramFolder = folder.path();
        Folders.DataFolder = folder.file("data");
        Folders.BackupFolder = folder.file("data/BACKUP");
        Folders.SharedFolder = folder.file("shared");
        for (const QString& f : {Folders.BackupFolder, Folders.SharedFolder}) QDir().mkpath(f);
        Station.OwnCall = "W9XYZ";
        Station.OwnSpc = "IL";
        Station.HostState = "TY";
        Station.CurrentCounty = "Larkmoor";
        Station.CurrentMode = "PH";
        Station.CurrentBand = "20";
        Station.FormSizePercent = 100;
        // The shipped settings' offset, so the setup window's check of it asks nothing.
        Fakes().clock.Set(QDateTime(QDate(2013, 9, 15), QTime(9, 1, 2)), 0);
        LoadCounties();
        LoadPrefixTable();
        LoadStateCoords();
        // Enough contacts for the rate graph; the editors open the first.
        ContactRecord r;
        r.Call = "K1ABC";
        r.County = "Larkmoor";
        r.Spc = "TY";
        r.SentCounty = "Larkmoor";
        r.Band = "20";
        r.Mode = "PH";
        r.Date = "2013/09/15";
        r.Time = "14:01:02";
        r.SerialRcvd = "5";
        r.SerialSent = "001";
        QByteArray log;
        for (int i = 1; i <= 8; ++i) {
            r.Call = QString("K%1ABC").arg(i);
            r.Time = QString("14:%1:02").arg(i * 5, 2, 10, QChar('0'));
            ContactLog.Rec[static_cast<size_t>(i)] = r;
            log += LogLine(r);
        }
        ContactLog.Count = 8;
        folder.write("log.txt", log);
        tylog::Run.EditIndex = 1;
    }

    ScratchFolder folder;
};

} // namespace tylog::testing
