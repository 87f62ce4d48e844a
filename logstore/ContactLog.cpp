#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"
#include "core/ProcessState.h"
#include "core/StationSettingsFile.h"
#include "logstore/LogKeys.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Session.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "platform/Diagnostics.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tylog {

using namespace logfile;

namespace {

const QString kLogName = QStringLiteral("log.txt");

} // namespace

namespace logfile {

QString foundLog() { return FindNoCase(Folders.ProgramFolder, kLogName); }

void requireLoaded() {
    // A log that failed to load is never overwritten with what little was read of it.
    if (!ContactLog.Loaded) throw VbError(5, "The log has not been loaded.");
}

bool isEmptyRecord(const ContactRecord& r) {
    return r.Spare16 == 0 && everyText(r, [](const QString& t) { return t.isEmpty(); });
}

void clearAbove(int count) {
    for (int i = count + 1; i <= ContactLogData::Capacity; ++i)
        if (!isEmptyRecord(ContactLog.Rec[i])) ContactLog.Rec[i] = ContactRecord{};
}

} // namespace logfile

namespace {

void resetScore() {
    Run.QsoPoints = 0;
    Run.MultiplierCount = 0;
    for (int i = 1; i <= 7; ++i) Run.DXWorkedCount[i] = 0;
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 100; ++col) Run.MultiplierGrid[row][col] = 0;
}

// Writes bytes into the backup folder under the local minute's name and returns the copy's path; a
// second backup in the same minute (a close, a restart, a close again) takes "-2" after it and keeps
// the first.
QString writeBackup(const QByteArray& bytes) {
    QString folder = FindNoCase(Folders.DataFolder, "BACKUP");
    if (Folders.DataFolder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = Folders.BackupFolder;
        if (folder.isEmpty()) throw VbError(VbError::PathNotFound, "Path not found");
        QDir().mkdir(folder);
    }
    const QString path = UnusedFileName(folder, platform().clock->Now().toString("yyyyMMddhhmm"), ".log");
    WriteFileAtomic(path, bytes);
    return path;
}

// Copies log.txt into the backup folder.
void copyToBackup() { writeBackup(ReadAllBytes(foundLog())); }

// A log whose last line is cut short (a power cut while a contact was written, a copy broken off):
// the whole file is copied into BACKUP first, then the operator may set the cut line aside (the log
// keeps its whole contacts, the copy keeps everything). True when log.txt now ends after its last
// whole contact; false when it is left as it was, the reason in *why.
bool offerToSetCutLineAside(const QString& path, const QByteArray& bytes, const LogReading& reading, QString* why) {
    const QString nl = CrLf;
    const QString file = QDir::toNativeSeparators(path);
    QString copy;
    try {
        copy = writeBackup(bytes);
    } catch (const VbError& e) {
        *why = file + " cannot be read as a contact log (" + faultText(reading) + ")." + nl + nl +
               "No copy of it could be made in BACKUP (" + e.Description + "), so it was left as it is.";
        return false;
    }
    const QString prompt =
        file + " cannot be read as a contact log: " + faultText(reading) + ". The program or the computer " +
        "probably stopped while that contact was being written." + nl + nl + "A copy of the whole file is in " +
        QDir::toNativeSeparators(copy) + "." + nl + nl + "Set the cut line aside and go on logging? The log keeps " +
        QString("its %1 whole contacts; the cut line stays in the copy.").arg(reading.count) + nl + nl +
        "No ends the program and leaves the log as it is.";
    if (MsgBox(prompt, vbYesNo | vbExclamation, "File Error") != vbYes) {
        why->clear(); // the operator chose to end: nothing more to say
        return false;
    }
    try {
        WriteFileAtomic(path, bytes.left(reading.wholeEnd));
    } catch (const VbError& e) {
        *why = "The cut line could not be set aside: " + e.Description + nl + nl + "The log was left as it is; " +
               "the copy is in " + QDir::toNativeSeparators(copy) + ".";
        return false;
    }
    return true;
}

} // namespace

QByteArray LogLine(const ContactRecord& r) {
    ValueWriter w;
    for (TextField f : kHead) w.Text(r.*f);
    w.Double(r.Spare16);
    for (TextField f : kTail) w.Text(r.*f);
    w.EndLine();
    return w.Bytes();
}

QString WorkingLogPath() { return foundLog(); }

bool IsWorkingLog(const QString& path) {
    const QString program = QFileInfo(Folders.ProgramFolder).canonicalFilePath();
    if (program.isEmpty()) return false;
    // log.txt by its name, in the program folder however that is reached.
    auto namesLog = [&](const QString& p) {
        const QFileInfo file(p);
        return file.fileName().compare(kLogName, Qt::CaseInsensitive) == 0 &&
               QFileInfo(file.absolutePath()).canonicalFilePath() == program;
    };
    // A write follows links: each one on the way is judged by its name too, so a link to a spelling of
    // log.txt that is not there yet counts.
    QString p = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (namesLog(p)) return true;
        const QFileInfo file(p);
        if (!file.isSymLink()) break;
        p = file.symLinkTarget();
    }
    std::error_code ec;
    const std::filesystem::path a(QFile::encodeName(path).toStdString());
    const std::filesystem::path b(QFile::encodeName(foundLog()).toStdString());
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::uint64_t NextLogRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

namespace {

// The digits of text[at .. at + n), or -1 when one is not a digit.
int digitsAt(const QString& text, qsizetype at, qsizetype n) {
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The date and time as the store writes them ("yyyy/MM/dd", "hh:mm:ss") read by hand; any other form
// goes through the general parser.
QDate dateOf(const QString& d) {
    if (d.size() == 10 && d[4] == u'/' && d[7] == u'/') {
        const int y = digitsAt(d, 0, 4), m = digitsAt(d, 5, 2), day = digitsAt(d, 8, 2);
        if (y >= 0 && m >= 0 && day >= 0) return QDate::isValid(y, m, day) ? QDate(y, m, day) : QDate();
    }
    return QDate::fromString(d, "yyyy/MM/dd");
}

QTime timeOf(const QString& t) {
    if (t.size() == 8 && t[2] == u':' && t[5] == u':') {
        const int h = digitsAt(t, 0, 2), m = digitsAt(t, 3, 2), s = digitsAt(t, 6, 2);
        if (h >= 0 && m >= 0 && s >= 0) return QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
    }
    QTime time = QTime::fromString(t, "hh:mm:ss");
    if (!time.isValid()) time = QTime::fromString(t, "hh:mm");
    if (!time.isValid()) time = QTime::fromString(t, "h:mm");
    return time;
}

bool sameString(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }

} // namespace

bool ContactMoment(const ContactRecord& r, std::int64_t* secondsSinceEpoch) {
    ContactRecordCache& c = r.Cache;
    if (!c.momentKnown || !sameString(c.date, r.Date) || !sameString(c.time, r.Time)) {
        const QDate d = dateOf(r.Date);
        const QTime t = timeOf(r.Time);
        c.momentValid = d.isValid() && t.isValid();
        c.moment = c.momentValid ? (d.toJulianDay() - 2440588) * 86400 + t.msecsSinceStartOfDay() / 1000 : 0;
        c.date = r.Date;
        c.time = r.Time;
        c.momentKnown = true;
    }
    *secondsSinceEpoch = c.moment;
    return c.momentValid;
}

int CheckLogBytes(const QByteArray& bytes) {
    const LogReading reading = scanLog(bytes);
    if (reading.fault != LogReading::Fault::None) throw faultError(reading);
    return reading.count;
}

bool LoadLog() {
    const int before = ContactLog.Count;
    ContactLog.Count = 0;
    ContactLog.Loaded = false;
    resetScore();
    const QString path = foundLog();
    QString why;
    const std::uint64_t revisionBefore = ContactLog.Revision;
    for (bool setAside = false;; setAside = true) {
        QByteArray bytes;
        try {
            bytes = ReadAllBytes(path);
        } catch (const VbError& e) {
            why = e.Description;
            break;
        }
        // A reload that finds the records as they were keeps the revision, and with it every index.
        if (!setAside && gLoaded.count == before && gLoaded.revision == ContactLog.Revision && bytes == gLoaded.bytes) {
            ContactLog.Count = before;
            rememberEnd(path, gLoaded.joint, gLoaded.wholeEnd);
            return loaded();
        }
        // The records the new bytes begin with as they were are those records still: reading goes on
        // after them.
        const KeptRecords kept = setAside ? KeptRecords{} : recordsKeptIn(bytes, before);
        std::vector<qsizetype> ends;
        ends.reserve(std::max<std::size_t>(gLoaded.ends.size(), static_cast<std::size_t>(ContactLogData::Capacity)));
        ends.assign(gLoaded.ends.begin(), gLoaded.ends.begin() + kept.count);
        bool changed = false, numbered = false;
        std::vector<int> read;
        std::vector<ContactKeys> readKeys;
        // Room for every record: a restore of another log reads them all.
        read.reserve(static_cast<std::size_t>(ContactLogData::Capacity));
        readKeys.reserve(static_cast<std::size_t>(ContactLogData::Capacity));
        const bool slotsAsKept = !setAside && gLoaded.count == before && gLoaded.revision == ContactLog.Revision &&
                                 gLoaded.ends.size() == static_cast<std::size_t>(before);
        const LogReading reading = readLog(bytes, &changed, &numbered, &read, &readKeys, kept, &ends, slotsAsKept);
        if (reading.fault == LogReading::Fault::None) {
            // After a cut line was set aside the slots hold the first reading, not what indexes saw.
            if (changed || setAside || ContactLog.Count != before) ContactLog.Revision = NextLogRevision();
            if (numbered) LoadedKeys().Adopt(ContactLog);
            else if (!setAside) LoadedKeys().Carry(ContactLog, revisionBefore, 0, read, readKeys);
            keepReading(bytes, reading, std::move(ends));
            rememberEnd(path, reading.joint, reading.wholeEnd);
            return loaded();
        }
        // Only whole records stay; the one cut short is dropped with everything above it.
        clearAbove(ContactLog.Count);
        if (!setAside && reading.fault == LogReading::Fault::CutLastLine) {
            if (!offerToSetCutLineAside(path, bytes, reading, &why)) break;
            ContactLog.Count = 0;
            continue;
        }
        why = QDir::toNativeSeparators(path) + " cannot be read as a contact log (" + faultText(reading) + ").";
        break;
    }
    ContactLog.Revision = NextLogRevision();
    gLoaded.count = -1;
    clearAbove(ContactLog.Count);
    // The operator who chose to end (No to setting the cut line aside) has been told enough.
    if (!why.isEmpty()) MsgBox("Error opening file." + QString(CrLf) + CrLf + why, vbOKOnly, "File Error");
    End();
    return false;
}

void ReadLogAhead() {
    if (ContactLog.Loaded || ContactLog.Count != 0) return;
    const QString path = foundLog();
    QByteArray bytes;
    try {
        bytes = ReadAllBytes(path);
    } catch (const VbError&) {
        return; // the load tells
    }
    std::vector<qsizetype> ends;
    ends.reserve(static_cast<std::size_t>(ContactLogData::Capacity));
    bool changed = false, numbered = false;
    std::vector<int> read;
    std::vector<ContactKeys> readKeys;
    const LogReading reading = readLog(bytes, &changed, &numbered, &read, &readKeys, KeptRecords{}, &ends, false);
    ContactLog.Revision = NextLogRevision();
    if (reading.fault != LogReading::Fault::None) {
        ContactLog.Count = 0;
        clearAbove(0);
        gLoaded.count = -1;
        return;
    }
    if (numbered) LoadedKeys().Adopt(ContactLog);
    keepReading(bytes, reading, std::move(ends));
    gLoaded.revision = ContactLog.Revision;
    gLoaded.count = ContactLog.Count;
}

void NewLog() {
    const QString nl = CrLf;
    const QString answer = InputBox("Are you sure that you want to start a new log file?  This function will ERASE "
                                    "the existing log file!" + nl + nl +
                                        "To verify that you want to start a new log file, please type: YES",
                                    "WARNING - Your existing log file will be ERASED!", QString());
    if (answer.toUpper() != QLatin1String("YES")) return;

    // Contacts on disk are never erased without a copy, whatever the count in memory says; when the
    // copy cannot be made the log is left as it is and the failure goes to the caller.
    const QFileInfo file(foundLog());
    if (file.isFile() && file.size() > 0) copyToBackup();
    Run.OperSecondsRunning = 0;
    Station.OperSecondsSaved = 0;
    WriteFileAtomic(foundLog(), QByteArray());
    ContactLog.Count = 0;
    SaveStationSettings();
    LoadLog();
}

void BackupLog() {
    if (ContactLog.Count == Run.BackupBaselineCount || ContactLog.Count <= 0) return;
    try {
        copyToBackup();
    } catch (const VbError& e) {
        // The window is closing: a backup that cannot be made is given up quietly.
        qCDebug(lcLogStore) << Q_FUNC_INFO << e.Description;
    }
}

} // namespace tylog
