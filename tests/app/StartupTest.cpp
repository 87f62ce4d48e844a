// The start-up chain and loader, run headless against scratch folders with the shipped data.
#include "app/ProcessReset.h"
#include "app/Artwork.h"
#include "app/ArtworkDrawing.h"
#include "app/LogoWindow.h"
#include "core/ProcessState.h"
#include "core/ReferenceTables.h"
#include "logstore/ContactLog.h"
#include "app/Startup.h"
#include "logging/Infrm.h"
#include "logging/Outfrm.h"
#include "keying/Keyers.h"
#include "keying/VoiceKeyer.h"
#include "app/StationSetupWindow.h"
#include "keying/CWFrm.h"
#include "keying/KeyerState.h"
#include "keying/KeyerSettings.h"
#include "keying/PhoneFrm.h"
#include "keying/WinKeySetup.h"
#include "platform/TextFile.h"
#include "platform/vb/Forms.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"
#include "spotting/PacketSpotfrm.h"
#include "spotting/SpotSettings.h"
#include "tests/app/StartupTestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace tylog;
using namespace tylog::testing;

namespace {

// canonicalFilePath resolves links and relative parts, so a folder the chain reached by another
// route still compares equal to the scratch folder; it gives an empty string for a path that does
// not exist.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Counts only forms that are loaded and visible; a form hidden or never loaded adds nothing. This
// is what proves the setup window is the only one showing after the chain.
int VisibleWindows() {
    int n = 0;
    for (vb::Form* f : vb::LoadedForms()) n += f->isVisible() ? 1 : 0;
    return n;
}

// ---- the whole chain ----------------------------------------------------------------------------

TEST(Startup, RunsTheChainAndDoneWritesTheSettingsAndSharedPreferences) {
    // Each test gets its own scratch folders with the shipped data files. The program folder is
    // entered before RunStartup so the chain finds its settings there.
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // The stored offset is 0; this clock says UTC is 5 hours ahead, so the question comes up.
    Fakes().clock.Set(QDateTime(QDate(2013, 9, 14), QTime(12, 0, 0)), 5);
    // Answers are queued before the chain runs because the UTC input box comes up inside
    // RunStartup. The fake dialogs hand out queued answers in order.
    Fakes().dialogs.AnswerInput("5");
    quint32 logoShownAt = 0;
    QString modal;
    // Collects each modal form's name with a trailing space, so one modal gives "frmQ7BZWLogo ".
    // It also stamps the fake clock when that modal shows, to time the logo against.
    platform().onModalShown = [&](vb::Form& f) {
        modal += f.Name + " ";
        logoShownAt = Fakes().clock.TimeGetTime();
    };

    // Returns only after the logo's modal run has ended. The fake clock moves while the modal
    // waits, which is what lets the next lines measure how long it stayed.
    RunStartup();

    EXPECT_EQ(modal, "frmQ7BZWLogo ");
    // 1900 ms is the built-in pictures' closing time, the same figure the Logo tests step through:
    // the second picture at 1100, then the close at 1900.
    EXPECT_EQ(Fakes().clock.TimeGetTime() - logoShownAt, 1900u); // the logo closed on its own timer
    EXPECT_EQ(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    EXPECT_EQ(Canonical(Folders.ProgramFolder), Canonical(env.prog.path()));
    EXPECT_EQ(Canonical(Folders.SharedFolder), Canonical(env.sharedFolder()));
    EXPECT_EQ(Canonical(Folders.DataFolder), Canonical(env.dataFolder()));
    EXPECT_TRUE(QFileInfo(env.dataFolder() + "/BACKUP").isDir());
    EXPECT_EQ(tylog::Run.ProgramVersion, "1.6");
    // Exactly one dialog: the stored offset 0 differs from the clock's 5 hours, so the offset
    // question is asked, and nothing else is.
    ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
    EXPECT_EQ(Fakes().dialogs.shown[0].title, "Update the Local Time / UTC Offset?");
    // The proposed answer is the clock's own offset, 5. That is also the answer queued above, so
    // Text6 shows 5 afterwards.
    EXPECT_EQ(Fakes().dialogs.shown[0].defaultText, "5");

    // Only the setup window shows; the keyer windows load when first asked for.
    frmStationIDWindow* setup = vb::IfLoaded<frmStationIDWindow>();
    // ASSERT rather than EXPECT, because every later line dereferences setup.
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(VisibleWindows(), 1);
    EXPECT_EQ(vb::IfLoaded<PhoneFrmWindow>(), nullptr);
    EXPECT_EQ(vb::IfLoaded<CWFrmWindow>(), nullptr);
    // The shipped arrlpre2.txt has well over 1000 rows (kShippedPrefixRows below), so any
    // successful read passes.
    EXPECT_GT(PrefixTable.Count, 1000);
    EXPECT_EQ(StateCoordTable.Abbrev[50], "SK");
    // The shipped settings are out of state: "No" chosen and the rover question greyed out.
    EXPECT_TRUE(setup->Option2.Value());
    EXPECT_TRUE(setup->Option3.Value());
    EXPECT_FALSE(setup->Option4.Enabled());
    // The bold option marks the station's own state from the settings.
    EXPECT_TRUE(setup->optState[42].FontBold()); // "TY"
    EXPECT_EQ(setup->Text6.Text(), "5");

    // The log's record slots are made once the setup window has been drawn, not before it.
    EXPECT_FALSE(ContactLog.Rec.Made());
    ShowActive(*setup);
    Pump();
    EXPECT_TRUE(ContactLog.Rec.Made());
    // Keys are typed in lower case on purpose: the saved QSOpref.txt below shows them stored as
    // "N0CALL", "TY" and "Alderbrook".
    QTest::keyClicks(setup->Text1.widget(), "n0call");
    QTest::keyClicks(setup->Text5.widget(), "ty");
    QTest::keyClicks(setup->Text8.widget(), "alderbrook");
    QTest::keyClicks(setup->Text2.widget(), "USA");
    setup->Text9.SetFocus();
    QTest::keyClicks(setup->Text9.widget(), "ty");
    // Clicking Option1 (in state) must enable Option4 before it can be clicked. Together they
    // leave the in-state rover flags 0 and 1 that appear after "TY" in the file.
    QTest::mouseClick(setup->Option1.widget(), Qt::LeftButton);
    EXPECT_TRUE(setup->Option4.Enabled());
    QTest::mouseClick(setup->Option4.widget(), Qt::LeftButton);
    // An empty log.txt is written so the logging window asks "Open existing log?"; that question
    // is answered yes on the next line.
    env.prog.write("log.txt", QByteArray());
    Fakes().dialogs.AnswerMsgBox(vbYes); // "Open existing log?"
    // Command1 is the Done button. Its click writes QSOpref.txt and the shared preferences, then
    // opens the logging window.
    QTest::mouseClick(setup->Command1.widget(), Qt::LeftButton);
    Pump();

    // The in-state answer opens the in-state window, which unloads the setup.
    EXPECT_EQ(Fakes().dialogs.shown.back().title, "Open existing log?");
    EXPECT_NE(vb::IfLoaded<InfrmWindow>(), nullptr);
    EXPECT_EQ(vb::IfLoaded<frmStationIDWindow>(), nullptr);
    // Twenty-five CR LF lines; this count is what the loader cases mean by "value N of 25".
    // Traced: value 11 is the UTC offset 5, value 15 is the 100 that a loader case replaces with
    // 300, and values 20 and 21 are 0 and 1 for in state and rover.
    EXPECT_EQ(env.prog.read("QSOpref.txt"),
              CrLfLines({"\"N0CALL\"", "\"TY\"", "\"USA\"", "\"TY\"", "\"\"", "\"\"", "\"Alderbrook\"", "\"\"",
                         "\"CW\"", "\"20\"", "5", "97", "39", "\"NA\"", "100", "65280", "255", "0", "\"TY\"", "0",
                         "1", "0", "\"None\"", "0", "1"}));
    // Keys are written one per CR LF line, in this fixed order, with values taken from the
    // settings just saved (upper-cased call and state, offset 5).
    QFile prefs(env.sharedFolder() + "/SharedUserPreferences.xml");
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_EQ(prefs.readAll(), CrLfLines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<OWN_CALL>N0CALL</OWN_CALL>",
                                          "<OWN_SPC>TY</OWN_SPC>", "<OWN_UTC>5</OWN_UTC>",
                                          "<OWN_COUNTY>Alderbrook</OWN_COUNTY>", "<OWN_COUNTRY>USA</OWN_COUNTRY>",
                                          "<OWN_LONGITUDE>97</OWN_LONGITUDE>", "<OWN_LATITUDE>39</OWN_LATITUDE>",
                                          "<OWN_CONTINENT>NA</OWN_CONTINENT>",
                                          "<OWN_ARRL_SECTION>TY</OWN_ARRL_SECTION>"}));
    // Every queued answer was used. An answer left over would mean an expected dialog never came.
    EXPECT_FALSE(Fakes().dialogs.Unanswered());
}

// The log is read while the setup window waits for the operator; the logging window's load keeps what
// was read when the file is as it was, reads it anew when it changed, and alone tells what is wrong.
enum class LogAfterReadingAhead { AsItWas, OneContactAdded, LastLineCut };
// Three cases share one flow. The read-ahead happens while the setup waits; between the read-ahead
// and Done the file is left alone, grown by a line, or cut. Done must then keep, reread, or
// report.
void ReadAheadThenDone(LogAfterReadingAhead what) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // Each line comes from LogLine of a record, so the test file matches the log's own format.
    // Call i is K<i>ABC, which is why Rec[3] below is K3ABC.
    const auto line = [](int i) {
        ContactRecord r;
        r.Call = QString("K%1ABC").arg(i);
        r.County = "Larkmoor";
        r.Mode = "PH";
        r.Band = "20";
        return LogLine(r);
    };
    QByteArray log = line(1) + line(2) + line(3);
    // Only the first 20 bytes of a fourth line are added, so the file ends inside a record.
    if (what == LogAfterReadingAhead::LastLineCut) log += line(4).left(20);
    env.prog.write("log.txt", log);
    RunStartup();
    const auto told = Fakes().dialogs.shown.size();
    // Showing the setup and pumping its expose is what starts the read-ahead. No Done has been
    // clicked yet.
    ShowActive(frmStationID());
    Pump();
    // The read-ahead fills records without marking the log loaded; only the logging window's load
    // sets Loaded.
    EXPECT_FALSE(ContactLog.Loaded);
    // A cut file leaves 0 records from the read-ahead and no dialog. Reporting the cut line is
    // left to the load.
    EXPECT_EQ(ContactLog.Count, what == LogAfterReadingAhead::LastLineCut ? 0 : 3);
    EXPECT_EQ(Fakes().dialogs.shown.size(), told); // nothing told ahead of the load
    // Revision is captured here so that, when the file did not change, the test can prove the load
    // kept these records instead of reading them again.
    const std::uint64_t revision = ContactLog.Revision;
    if (what == LogAfterReadingAhead::OneContactAdded) env.prog.write("log.txt", log + line(4));

    Fakes().dialogs.AnswerMsgBox(vbYes); // "Open existing log?"
    // The cut case needs a second yes, for the load's question about setting the cut line aside.
    if (what == LogAfterReadingAhead::LastLineCut) Fakes().dialogs.AnswerMsgBox(vbYes); // set the cut line aside
    // The shipped settings are out of state, so Done opens Outfrm.
    frmStationID().Command1_Click();
    ASSERT_NE(vb::IfLoaded<OutfrmWindow>(), nullptr);
    EXPECT_TRUE(ContactLog.Loaded);
    // Traced: 3 when unchanged, 4 after line(4) was appended, and 3 when cut, because the partial
    // fourth line is set aside.
    EXPECT_EQ(ContactLog.Count, what == LogAfterReadingAhead::OneContactAdded ? 4 : 3);
    // Records are numbered from 1 here, so Rec[3] is the third line, K3ABC.
    EXPECT_EQ(ContactLog.Rec[3].Call, "K3ABC");
    if (what == LogAfterReadingAhead::AsItWas) {
        EXPECT_EQ(ContactLog.Revision, revision); // kept, not read again
    }
    if (what == LogAfterReadingAhead::LastLineCut) {
        // The prompt is streamed on failure so a wrong wording shows in the output.
        EXPECT_TRUE(Fakes().dialogs.shown.back().prompt.contains("is cut short")) << Fakes().dialogs.shown.back().prompt.toStdString();
    }
    EXPECT_FALSE(Fakes().dialogs.Unanswered());
}

TEST(Startup, TheLogReadAheadIsKeptByTheLoggingWindow) { ReadAheadThenDone(LogAfterReadingAhead::AsItWas); }

// hide and show three times queue several exposes before any is handled. One Pump then handles
// them all, and the records must still end up made without the log counting as loaded.
TEST(Startup, ASetupWindowExposedAgainReadsTheLogAheadOnce) {
    // A real display exposes a window more than once (shown, raised, uncovered).
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    RunStartup();
    frmStationIDWindow& setup = frmStationID();
    for (int again = 0; again < 3; ++again) { // exposed again before the first expose is handled
        setup.hide();
        setup.show();
    }
    Pump();
    ShowActive(setup);
    Pump();
    EXPECT_TRUE(ContactLog.Rec.Made());
    EXPECT_FALSE(ContactLog.Loaded);
}
TEST(Startup, ALogChangedAfterReadingAheadIsReadAnew) { ReadAheadThenDone(LogAfterReadingAhead::OneContactAdded); }
TEST(Startup, ALogReadAheadWithACutLineIsToldByTheLoad) { ReadAheadThenDone(LogAfterReadingAhead::LastLineCut); }

// The existing preferences file holds a key the program does not write, and an old call that it
// does.
TEST(Startup, KeepsTheOtherKeysOfAnExistingSharedPreferencesFile) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    QDir().mkpath(env.sharedFolder());
    QFile f(env.sharedFolder() + "/SharedUserPreferences.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(CrLfLines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<OWN_EMAIL>op@example.org</OWN_EMAIL>",
                       "<OWN_CALL>OLD</OWN_CALL>"}));
    f.close();

    RunStartup();
    frmStationIDWindow& setup = frmStationID();
    // setText instead of typing: only the call is given, so the other owned keys are written
    // empty, as OWN_SPC shows.
    setup.Text1.setText("K1NEW");
    Fakes().dialogs.AnswerMsgBox(vbYes); // "Open existing log?" of the logging window
    setup.Command1_Click();

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The foreign key keeps its place ahead of OWN_CALL, and OWN_CALL takes the new value. The
    // file still ends with the last owned key, written empty, followed by CR LF.
    EXPECT_TRUE(text.startsWith(CrLfLines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
                                           "<OWN_EMAIL>op@example.org</OWN_EMAIL>", "<OWN_CALL>K1NEW</OWN_CALL>",
                                           "<OWN_SPC></OWN_SPC>"})));
    EXPECT_TRUE(text.endsWith("<OWN_ARRL_SECTION></OWN_ARRL_SECTION>\r\n"));
}

// The voice keyer's player starts the sound system: the setup window, which loads the voice settings
// into the voice window, makes none; the logging window's load makes it, so its first F-key plays at once
// on the player already made.
TEST(Startup, TheVoiceKeyersPlayerIsMadeByTheLoggingWindowNotBeforeTheSetup) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // Thirteen values; the first names cq.wav as the F1 message, and the wave file itself is
    // written next to it.
    env.prog.write("wave2.txt", CrLfLines({"\"cq.wav\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
                                           "\"\"", "\"0\"", "0", "\"0\"", "\"&H378\""}));
    env.prog.write("cq.wav", FakeSound::Wave(400));

    RunStartup();
    // Calling PhoneFrm() here loads the voice window and shows the file name. Even so, no player
    // and no sound system are made: loading the window alone does not start them.
    EXPECT_EQ(PhoneFrm().Text1.Text(), "cq.wav");
    EXPECT_EQ(VoiceKeyerIfMade(), nullptr);
    EXPECT_EQ(Fakes().sound.made, 0);

    Fakes().dialogs.AnswerMsgBox(vbYes); // "Open existing log?"
    frmStationID().Command1_Click();
    OutfrmWindow* w = vb::IfLoaded<OutfrmWindow>();
    ASSERT_NE(w, nullptr);
    // The logging window's load made the player, once.
    EXPECT_NE(VoiceKeyerIfMade(), nullptr);
    EXPECT_EQ(Fakes().sound.made, 1);

    // F1 plays through the voice keyer only in PH mode, so the mode is set before the key.
    Station.CurrentMode = "PH";
    ShowActive(*w);
    w->txtCall.SetFocus();
    QTest::keyClick(w->txtCall.widget(), Qt::Key_F1);
    // The first F-key plays at once and sound.made stays 1, so the player made at load is the one
    // used.
    EXPECT_EQ(Fakes().sound.played, QStringList{"cq.wav"});
    EXPECT_EQ(Fakes().sound.made, 1);
    EXPECT_TRUE(keyers().PhonePlaying());
}

// RigCntrl.txt is read with the other settings; its radio type waits for the radio window, which the
// station's own type (QSOpref.txt) decides to load at the logging window's start.
TEST(Startup, TheRadioSettingsAreReadAndTheRadioWindowTakesTheFilesTypeWhenItLoads) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // Fourteen values read by the chain into RigSettings. The type in the file is applied to
    // Station.RigType only when the radio window loads.
    env.prog.write("RigCntrl.txt", CrLfLines({"\"4800 \"", "\"N\"", "\"8\"", "\"2\"", "\"MD;\"", "\"FA;\"",
                                            "\"4800,N,8,2\"", "2", "\"R\"", "\"M\"", "\"Kenwood\"", "0", "1", "2"}));
    RunStartup();
    EXPECT_EQ(vb::IfLoaded<RigControlfrmWindow>(), nullptr);
    EXPECT_EQ(RigSettings.RigPort, 2);
    EXPECT_EQ(RigSettings.RigFrequencyQuery, "FA;");
    EXPECT_EQ(RigSettings.RigModeSource, 2);
    // Still "None" from QSOpref.txt after the chain, since the radio window is not loaded yet.
    EXPECT_EQ(Station.RigType, "None");
    // Asking for the window loads it. The load copies the file's type into Station.RigType and
    // shows its port as optComm[1] for RigPort 2.
    RigControlfrmWindow& radio = RigControlfrm();
    EXPECT_EQ(Station.RigType, "Kenwood");
    EXPECT_EQ(radio.List1.Text(), "Kenwood");
    EXPECT_TRUE(radio.optComm[1].Value());
    EXPECT_TRUE(radio.OptFreq.Value());
}

// WK.txt and PackSpot.txt are read with the other settings, for their windows to show when they load;
// CW.txt's choice of the external keyer loads its window at the start-up, and it shows WK.txt's
// settings with the CW speed.
TEST(Startup, TheExternalKeyerAndSpottingSettingsAreReadForTheirWindows) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    QByteArray cw = env.prog.read("CW.txt");
    // Guards the edit below: without the pattern, replace would change nothing and the test would
    // run on the shipped keyer choice.
    ASSERT_TRUE(cw.contains("\r\n0\r\n\"&H378\""));
    env.prog.write("CW.txt", cw.replace("\r\n0\r\n\"&H378\"", "\r\n5\r\n\"&H378\"")); // the external keyer
    ASSERT_TRUE(QDir().mkpath(env.dataFolder()));
    // Eight values in the data folder. Value 1 is the port, 4, and value 3 is the weight, "60".
    WriteFileAtomic(env.dataFolder() + "/WK.txt",
                    CrLfLines({"4", "\"18\"", "\"60\"", "\"1\"", "\"2\"", "\"45\"", "5", "32"}));
    SpotSettings spotting;
    spotting.Transport = "Telnet";
    spotting.OptList = true;
    spotting.TelnetHost = "127.0.0.1";
    env.prog.write("PackSpot.txt", SpotSettingsBytes(spotting));
    RunStartup();

    EXPECT_EQ(KeyerSettings.WinKey.ComPort, 4);
    EXPECT_EQ(KeyerSettings.WinKey.Weight, "60");
    frmWinKeyWindow* wk = vb::IfLoaded<frmWinKeyWindow>();
    // CW.txt's keyer choice 5 makes the chain load this window hidden; the streamed text explains
    // a null.
    ASSERT_NE(wk, nullptr) << "loaded hidden for the keyer CW.txt chooses";
    EXPECT_EQ(wk->txtWKComPort.Text(), "4");
    // The speed box shows the CW speed, 25, not WK.txt's own second value, 18.
    EXPECT_EQ(wk->txtWKWPM.Text(), "25") << "the CW speed";
    EXPECT_TRUE(wk->optUltimatic.Value());

    // Spotting settings are read, but their window loads only when PacketSpotfrm() is called.
    EXPECT_EQ(vb::IfLoaded<PacketSpotfrmWindow>(), nullptr);
    EXPECT_EQ(SpottingSettings.Transport, "Telnet");
    EXPECT_TRUE(SpottingSettings.OptList);
    PacketSpotfrmWindow& spot = PacketSpotfrm();
    EXPECT_EQ(spot.List1.Text(), "Telnet");
    EXPECT_EQ(spot.txtTelnetHost.Text(), "127.0.0.1");
}

TEST(Startup, RemovesOnlyTheProgramsOwnTemporariesAndMovesDoubtfulNamesIntoBackup) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    const QString backup = env.dataFolder() + "/BACKUP";
    const QString shared = env.sharedFolder();
    QDir().mkpath(backup);
    QDir().mkpath(shared);
    // Removed means gone. Moved means gone from its folder and present in BACKUP with the same
    // bytes. Kept means left where it was.
    enum Fate { Removed, Moved, Kept };
    struct Case {
        QString folder;
        const char* name;
        Fate fate;
    };
    const QString prog = env.prog.path();
    const QString data = env.dataFolder();
    // Temporaries match a rewritten file's name in any letter case, then ".~tylog-" and exactly
    // six letters or digits; a five-character or ".txt"-suffixed tail is kept. Moved names need
    // the exact letters, a dot and six letters or digits, and only in the program folder. "bak",
    // seven characters and a dash are all kept.
    const Case cases[] = {
        // The form WriteFileAtomic gives its temporaries, of a file the program rewrites.
        {prog, "log.txt.~tylog-a1B2c3", Removed},
        {prog, "LOG.TXT.~tylog-Zz9yY8", Removed},
        {prog, "QSOpref.txt.~tylog-000000", Removed},
        {prog, "cw.txt.~tylog-AbCdEf", Removed},
        {prog, "wave2.txt.~tylog-qwerty", Removed},
        {prog, "PackSpot.txt.~tylog-k3Lm9P", Removed},
        {data, "WK.txt.~tylog-wk1234", Removed},
        {backup, "201309151432.log.~tylog-k3J9aa", Removed},
        {backup, "W9XYZ2013-09-15.log.~tylog-AAAAAA", Removed},
        {backup, "OLD.LOG.~tylog-AAAAAA", Removed},
        {shared, "SharedUserPreferences.xml.~tylog-x1y2z3", Removed},
        // The form earlier versions used, in the target's own letters: perhaps the operator's.
        {prog, "log.txt.a1B2c3", Moved},
        {prog, "log.txt.backup", Moved},
        {prog, "QSOpref.txt.copy01", Moved},
        {prog, "CW.txt.AbCdEf", Moved},
        // Anything else stays where it is.
        {prog, "LOG.TXT.before", Kept},     // not the letters log.txt has here
        {prog, "qsopref.txt.copy01", Kept},
        {prog, "notes.txt.a1B2c3", Kept},
        {prog, "notes.txt.~tylog-a1B2c3", Kept}, // not a file the program rewrites
        {prog, "log.txt.bak", Kept},
        {prog, "log.txt.a1B2c3d", Kept},
        {prog, "log.txt.a1-2c3", Kept},
        {prog, "log.txt.~tylog-a1B2c", Kept},
        {prog, "log.txt.~tylog-a1B2c3.txt", Kept},
        {backup, "201309151432.log.k3J9aa", Kept}, // already in BACKUP
        {data, "WK.txt.a1B2c3", Kept},                  // only the program folder held the earlier form
        {backup, "keep.txt.~tylog-AAAAAA", Kept},
        {backup, "a.log.txt.~tylog-AAAAAA", Kept},
        {backup, "a.lo.~tylog-AAAAAA", Kept},
        {shared, "SharedUserPreferences.xml.a1B2c3", Kept}, // other programs write here
        {shared, "Other.xml.~tylog-AAAAAA", Kept},
    };
    // Each file holds its own name, so the BACKUP copy can be matched to its source.
    for (const Case& c : cases) {
        QFile f(c.folder + "/" + c.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.name);
    }
    // The OK answers the "Files moved into BACKUP" box.
    Fakes().dialogs.AnswerMsgBox(vbOK);

    RunStartup();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(c.folder + "/" + c.name), c.fate == Kept);
        if (c.fate == Moved) {
            QFile f(backup + "/" + c.name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.name);
        }
    }
    // The real files next to the temporaries are untouched.
    for (const char* n : {"log.txt", "QSOpref.txt", "CW.txt", "wave2.txt"}) EXPECT_TRUE(env.prog.exists(n)) << n;
    // The operator is told once, by name, where the moved files went.
    const auto box = std::find_if(Fakes().dialogs.shown.begin(), Fakes().dialogs.shown.end(),
                                  [](const auto& d) { return d.title == "Files moved into BACKUP"; });
    ASSERT_NE(box, Fakes().dialogs.shown.end());
    // The box names every moved file and no removed or kept one.
    for (const Case& c : cases) EXPECT_EQ(box->prompt.contains(c.name), c.fate == Moved) << c.name;
}

// Calls the sweep directly with the folder, the names it rewrites, and the BACKUP folder.
TEST(Startup, AMovedNameTakenInBackupReplacesNothing) {
    ScratchFolder dir;
    QDir().mkpath(dir.file("BACKUP"));
    dir.write("log.txt", "log");
    dir.write("log.txt.backup", "new");
    dir.write("BACKUP/log.txt.backup", "old");
    const StaleTemporaries done = RemoveStaleTemporaries(dir.path(), {"log.txt"}, dir.file("BACKUP"));
    // moved lists the name as found, not the name it took in BACKUP.
    EXPECT_EQ(done.moved, QStringList{"log.txt.backup"});
    EXPECT_EQ(dir.read("BACKUP/log.txt.backup"), "old");
    // The taken name keeps "old"; the newcomer gets "-2" appended.
    EXPECT_EQ(dir.read("BACKUP/log.txt.backup-2"), "new");
}

TEST(Startup, DoneReportsASharedPreferencesFileItCannotWriteAndGoesOn) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // A folder in the file's place: nothing can be written there, whoever runs the test.
    QDir().mkpath(env.sharedFolder() + "/SharedUserPreferences.xml");
    RunStartup();
    Fakes().dialogs.AnswerMsgBox(vbOK);
    Fakes().dialogs.AnswerMsgBox(vbYes); // "Open existing log?" of the logging window

    frmStationID().Command1_Click();

    // Two dialogs: the save error first, then "Open existing log?". The failure does not stop
    // Done.
    ASSERT_EQ(Fakes().dialogs.shown.size(), 2);
    EXPECT_EQ(Fakes().dialogs.shown[0].title, "Unable to save shared preferences.");
    EXPECT_TRUE(env.prog.exists("QSOpref.txt"));
    EXPECT_EQ(vb::IfLoaded<frmStationIDWindow>(), nullptr); // the logging window still opens
}

// ---- the loader on bad input ------------------------------------------------------------------

QByteArray PrefixRows(int from, int to) {
    // Rows from and to, both included, each with 8 fields and CR LF. Row i names "Land i", so row
    // 10000 can be checked by its country.
    QByteArray out;
    for (int i = from; i <= to; ++i) out += QString("\"P%1\",\"Land %1\",\"EU\",1.5,2,3,4,5\r\n").arg(i).toLatin1();
    return out;
}

// Splits at '\n' and puts it back, so the CR of each CR LF stays. The bytes need at least n lines.
QByteArray FirstLines(const QByteArray& bytes, int n) {
    const QList<QByteArray> lines = bytes.split('\n');
    QByteArray out;
    for (int i = 0; i < n; ++i) out += lines[i] + '\n';
    return out;
}

// An empty result when the shipped file cannot be opened.
QByteArray Shipped(const char* name) {
    QFile f(ShippedDataFolder() + '/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The row count of the shipped arrlpre2.txt, expected whenever that file is left alone.
constexpr int kShippedPrefixRows = 1236;

// prepare alters the scratch copy before the loader runs; more adds case-specific checks and may
// be null.
struct LoaderCase {
    const char* name;
    std::function<void(StartupTestEnv&)> prepare;
    QString message;    // after "Error opening file", CR LF, CR LF; the file is named by its path in prog
    bool fieldsFilled;  // the setup fields show the settings
    int prefixRows;
    bool cwLoaded;      // CWFrm, when asked for, holds CW.txt's first message
    std::function<void()> more;
};

// A file that fails is told by name and why; the others still load, so neither the tables nor the
// keyer files nor (when the settings did read) the setup fields are lost for the run, and no "Done"
// writes empty values over a file that was fine.
TEST(StartupLoader, BadInputIsToldByFileAndTheOtherFilesStillLoad) {
    // Appended only to QSOpref.txt's messages, the one file whose failure resets the setup fields.
    const QString defaults = "\r\n\r\nThe station settings start from their defaults; \"Done\" saves what this "
                             "window then holds.";
    auto damaged = [](StartupTestEnv& e, const QByteArray& from, const QByteArray& to) {
        QByteArray b = Shipped("QSOpref.txt");
        b.replace(from, to);
        e.prog.write("QSOpref.txt", b);
    };
    // Checks the state after QSOpref.txt failed: no answer chosen and defaults for band and mode,
    // while the tables and keyer files still loaded.
    auto noSettings = [] {
        frmStationIDWindow& f = frmStationID();
        for (vb::OptionButton* o : {&f.Option1, &f.Option2, &f.Option3, &f.Option4}) EXPECT_FALSE(o->Value());
        // Nothing of a damaged file is kept; band and mode are valid ones.
        EXPECT_EQ(Station.RigType, "");
        EXPECT_EQ(Station.OwnContinent, "");
        EXPECT_EQ(Station.CurrentBand, "20");
        EXPECT_EQ(Station.CurrentMode, "CW");
        EXPECT_EQ(StateCoordTable.Abbrev[1], "TY"); // the tables load all the same
        EXPECT_EQ(PhoneFrm().Text1.Text(), "cq.wav"); // and the keyer files
    };
    // A file's place taken by a named pipe: read without waiting for a writer, and told.
    std::unique_ptr<NamedPipe> pipe;
    // The pipe is kept in the outer pointer so it outlives prepare and stays in place while the
    // loader runs. Its reader state is checked at the end of the case.
    auto pipeFor = [&pipe](const char* name) {
        return [&pipe, name](StartupTestEnv& e) { pipe = std::make_unique<NamedPipe>(e.prog.file(name)); };
    };
    const LoaderCase cases[] = {
        {"first run, no QSOpref.txt", [](StartupTestEnv& e) { QFile::remove(e.prog.file("QSOpref.txt")); },
         "%1/QSOpref.txt was not found." + defaults, false, kShippedPrefixRows, true, noSettings},
        {"QSOpref.txt of 24 lines", [](StartupTestEnv& e) { e.prog.write("QSOpref.txt", FirstLines(Shipped("QSOpref.txt"), 24)); },
         "%1/QSOpref.txt could not be read (value 25 of 25: the file ends before it)." + defaults, false,
         kShippedPrefixRows, true, noSettings},
        {"a byte value of 300", [&](StartupTestEnv& e) { damaged(e, "\r\n100\r\n", "\r\n300\r\n"); },
         "%1/QSOpref.txt could not be read (value 15 of 25: the number is out of range)." + defaults, false,
         kShippedPrefixRows, true, noSettings},
        {"values shifted by a damaged line",
         [&](StartupTestEnv& e) { damaged(e, "\"CW\"\r\n\"20\"\r\n0\r\n", "\"01 02\"\r\n\"7F\"\r\n"); },
         "%1/QSOpref.txt could not be read (value 13 of 25: it is not a number)." + defaults, false,
         kShippedPrefixRows, true, noSettings},
        {"a band and a mode that are none", [&](StartupTestEnv& e) {
             // Same line count as the file: "01 02" and "7F" take values 9 and 10, the file reads
             // whole, and band and mode fall back to 20 and CW. The case above also drops the 0,
             // so value 13 becomes "NA" and the read fails.
             damaged(e, "\"CW\"\r\n\"20\"\r\n", "\"01 02\"\r\n\"7F\"\r\n");
         }, {}, true, kShippedPrefixRows, true,
         [] {
             // Values that are no band or mode are replaced by valid defaults, while the file's
             // other values stay.
             EXPECT_EQ(Station.CurrentBand, "20");
             EXPECT_EQ(Station.CurrentMode, "CW");
             EXPECT_EQ(Station.RigType, "None"); // the rest of a whole file is kept
         }},
        {"a band in other letters", [&](StartupTestEnv& e) { damaged(e, "\"CW\"\r\n\"20\"\r\n", "\"dg\"\r\n\"1.25\"\r\n"); },
         {}, true, kShippedPrefixRows, true,
         [] {
             // The band is kept as written; the mode "dg" is upper-cased to "DG".
             EXPECT_EQ(Station.CurrentBand, "1.25");
             EXPECT_EQ(Station.CurrentMode, "DG");
         }},
        {"arrlpre2.txt in no folder", [](StartupTestEnv& e) { QFile::remove(e.prog.file("arrlpre2.txt")); }, {},
         true, 0, true, nullptr},
        {"arrlpre2.txt of 10000 rows", [](StartupTestEnv& e) { e.prog.write("arrlpre2.txt", PrefixRows(1, 10000)); },
         {}, true, 10000, true, [] { EXPECT_EQ(PrefixTable.Country[10000], "Land 10000"); }},
        {"arrlpre2.txt of 10001 rows", [](StartupTestEnv& e) { e.prog.write("arrlpre2.txt", PrefixRows(1, 10001)); },
         "%1/arrlpre2.txt could not be read (Subscript out of range).", true, 10000, true,
         [] { EXPECT_EQ(PhoneFrm().Text1.Text(), "cq.wav"); }},
        {"arrlpre2.txt cut mid-row",
         [](StartupTestEnv& e) { e.prog.write("arrlpre2.txt", PrefixRows(1, 3) + "\"P4\",\"Cut\",\"EU\",1"); },
         "%1/arrlpre2.txt could not be read (Input past end of file).", true, 3, true, nullptr},
        {"arrlpre2.txt with a blank line at its end",
         [](StartupTestEnv& e) { e.prog.write("arrlpre2.txt", PrefixRows(1, 3) + "\r\n"); },
         "%1/arrlpre2.txt could not be read (Input past end of file).", true, 3, true, nullptr},
        {"states.txt of 49 rows", [](StartupTestEnv& e) { e.prog.write("states.txt", FirstLines(Shipped("states.txt"), 49)); },
         "%1/states.txt could not be read (Input past end of file).", true, kShippedPrefixRows, true,
         [] {
             // The loader keeps the 49 rows it read before failing, and row 50 stays empty.
             EXPECT_EQ(StateCoordTable.Abbrev[49], "QC");
             EXPECT_EQ(StateCoordTable.Abbrev[50], "");
         }},
        {"wave2.txt missing", [](StartupTestEnv& e) { QFile::remove(e.prog.file("wave2.txt")); },
         "%1/wave2.txt was not found.", true, kShippedPrefixRows, true, nullptr},
        {"wave2.txt of 12 lines", [](StartupTestEnv& e) { e.prog.write("wave2.txt", FirstLines(Shipped("wave2.txt"), 12)); },
         "%1/wave2.txt could not be read (a value is missing or does not convert).", true, kShippedPrefixRows,
         true, nullptr},
        {"QSOpref.txt a named pipe", pipeFor("QSOpref.txt"), "%1/QSOpref.txt is a named pipe, not a file." + defaults,
         false, kShippedPrefixRows, true, noSettings},
        {"arrlpre2.txt a named pipe", pipeFor("arrlpre2.txt"), "%1/arrlpre2.txt is a named pipe, not a file.", true, 0,
         true, nullptr},
        {"states.txt a named pipe", pipeFor("states.txt"), "%1/states.txt is a named pipe, not a file.", true,
         kShippedPrefixRows, true, nullptr},
        {"wave2.txt a named pipe", pipeFor("wave2.txt"), "%1/wave2.txt is a named pipe, not a file.", true,
         kShippedPrefixRows, true, nullptr},
        {"CW.txt a named pipe", pipeFor("CW.txt"), "%1/CW.txt is a named pipe, not a file.", true, kShippedPrefixRows,
         false, [] { EXPECT_EQ(Keyer.CWKeyingType, 0); }},
        {"CW.txt missing", [](StartupTestEnv& e) { QFile::remove(e.prog.file("CW.txt")); }, {}, true,
         kShippedPrefixRows, false,
         [] { EXPECT_EQ(Keyer.CWKeyingType, 0); }},
        {"CW.txt of 10 lines", [](StartupTestEnv& e) { e.prog.write("CW.txt", FirstLines(Shipped("CW.txt"), 10)); },
         {}, true, kShippedPrefixRows, true, [] { EXPECT_EQ(CWFrm().Text10.Text(), "1"); }},
        {"CW.txt with keying type 4",
         [](StartupTestEnv& e) {
             // Changes the line before "&H378" from 0 to 4. The keying type is taken, and none of
             // CWFrm's four options is set for it.
             QByteArray b = Shipped("CW.txt");
             b.replace("\"0\"\r\n0\r\n\"&H378\"", "\"0\"\r\n4\r\n\"&H378\"");
             e.prog.write("CW.txt", b);
         },
         {}, true, kShippedPrefixRows, true,
         [] {
             EXPECT_EQ(Keyer.CWKeyingType, 4);
             CWFrmWindow& cw = CWFrm();
             for (vb::OptionButton* o : {&cw.Option1, &cw.Option2, &cw.Option3, &cw.Option5}) EXPECT_FALSE(o->Value());
         }},
    };

    // Forms, process state and fakes are reset for each case, so no table, setting or queued
    // answer carries into the next.
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        vb::DiscardAllForms();
        ResetProcessState();
        ResetFakePlatform();
        StartupTestEnv env;
        env.copyShippedData();
        env.useFolders();
        c.prepare(env);
        // An OK is queued only for a case that expects its one error box.
        if (!c.message.isEmpty()) Fakes().dialogs.AnswerMsgBox(vbOK);

        // Loading the setup window runs the loader itself, with no RunStartup, and leaves the
        // window hidden.
        frmStationIDWindow& f = frmStationID();

        ASSERT_EQ(Fakes().dialogs.shown.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(Fakes().dialogs.shown[0].title, "Error opeining file");
            EXPECT_EQ(Fakes().dialogs.shown[0].prompt,
                      "Error opening file\r\n\r\n" + c.message.arg(QDir::toNativeSeparators(env.prog.path())));
            EXPECT_EQ(Fakes().dialogs.shown[0].buttons, vbOKOnly);
        }
        // The shipped settings put 0 in both fields. Empty means the settings did not read.
        EXPECT_EQ(f.Text6.Text(), c.fieldsFilled ? "0" : "");
        EXPECT_EQ(f.Text3.Text(), c.fieldsFilled ? "0" : "");
        EXPECT_EQ(PrefixTable.Count, c.prefixRows);
        // Compared as a bool, so a case can expect CW.txt's first message to be absent.
        EXPECT_EQ(CWFrm().Text1.Text() == "CQ TQP TEST", c.cwLoaded);
        if (c.more) c.more();
        EXPECT_FALSE(f.isVisible());
        // exchange clears the pipe for the next case. A false ReaderWasHeld shows the loader did
        // not wait for a writer.
        if (pipe) { EXPECT_FALSE(std::exchange(pipe, nullptr)->ReaderWasHeld()); }
    }
}

// The chain reads the prefix table ahead of the setup window (while the fonts load); a table that fails
// is still told at the loader's own step, after the UTC question, and a setup window loaded again reads
// the table afresh.
TEST(StartupLoader, APrefixTableReadAheadIsToldAtTheLoadersStep) {
    StartupTestEnv env;
    env.copyShippedData();
    env.enterProgramFolder();
    // 10001 rows exceed the 10000 the table holds.
    env.prog.write("arrlpre2.txt", PrefixRows(1, 10001));
    Fakes().clock.Set(QDateTime(QDate(2013, 9, 14), QTime(12, 0, 0)), 5);
    Fakes().dialogs.AnswerInput("5");
    Fakes().dialogs.AnswerMsgBox(vbOK);
    const QString told = "Error opening file\r\n\r\n" + QDir::toNativeSeparators(env.prog.file("arrlpre2.txt")) +
                         " could not be read (Subscript out of range).";

    RunStartup();
    // The read-ahead's failure is reported after the UTC question, not before it.
    ASSERT_EQ(Fakes().dialogs.shown.size(), 2);
    EXPECT_EQ(Fakes().dialogs.shown[0].title, "Update the Local Time / UTC Offset?");
    EXPECT_EQ(Fakes().dialogs.shown[1].prompt, told);
    // The first 10000 rows are kept.
    EXPECT_EQ(PrefixTable.Count, 10000);

    // Loading the setup again rereads the table, finds 3 good rows, and reports nothing new.
    vb::Unload(frmStationID());
    env.prog.write("arrlpre2.txt", PrefixRows(1, 3));
    frmStationID();
    EXPECT_EQ(Fakes().dialogs.shown.size(), 2);
    EXPECT_EQ(PrefixTable.Count, 3);
    EXPECT_FALSE(Fakes().dialogs.Unanswered());
}

TEST(StartupLoader, TakesThePrefixFileFromTheFirstFolderThatHasIt) {
    // A true flag puts a one-row file in that folder. With neither set, the shipped file in the
    // program folder is read.
    struct Case { bool shared, data; const char* country; };
    const Case cases[] = {{true, true, "Shared Land"}, {false, true, "Data Land"}, {false, false, "Sovereign Military Order of Malta"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        vb::DiscardAllForms();
        ResetProcessState();
        StartupTestEnv env;
        env.copyShippedData();
        env.useFolders();
        // Each file's single row names its folder's country, so Country[1] shows which folder won.
        auto put = [](const QString& dir, const char* country) {
            QFile f(dir + "/arrlpre2.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QString("\"XX\",\"%1\",\"EU\",1,2,3,4,5\r\n").arg(country).toLatin1());
        };
        if (c.shared) put(env.sharedFolder(), "Shared Land");
        if (c.data) put(env.dataFolder(), "Data Land");
        frmStationID();
        EXPECT_EQ(PrefixTable.Country[1], c.country);
    }
}

TEST(StartupLoader, InStateRoverSettingsSelectYesAndYes) {
    StartupTestEnv env;
    env.copyShippedData();
    QByteArray b = Shipped("QSOpref.txt");
    // Swaps the two flags after "TY" to 0 and 1, in state and rover. This is the same order as the
    // file Done wrote earlier.
    b.replace("\"TY\"\r\n1\r\n0\r\n", "\"TY\"\r\n0\r\n1\r\n");
    env.prog.write("QSOpref.txt", b);
    env.useFolders();
    frmStationIDWindow& f = frmStationID();
    EXPECT_TRUE(f.Option1.Value());
    EXPECT_TRUE(f.Option4.Value());
    EXPECT_TRUE(f.fraRover.Enabled());
    EXPECT_TRUE(f.Option3.Enabled());
}

// ---- the logo ---------------------------------------------------------------------------------

QSize PictureSize(const vb::Image& image) { return static_cast<QLabel*>(image.widget())->pixmap().size(); }

// Creates the shared folder first, since the logo has not run yet to make it.
void WriteSplash(const StartupTestEnv& env, const QByteArray& bytes) {
    QDir().mkpath(env.sharedFolder());
    QFile f(env.sharedFolder() + "/splash.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A solid JPEG of the given size, so the shown picture's size identifies it.
QByteArray Jpeg(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// The pictures the build drew are the drawings' own pixels at their usual sizes; any other size is
// drawn when asked for.
TEST(Artwork, TheBuiltPicturesAreTheDrawingsAndOtherSizesAreDrawnNow) {
    // Both sides are converted to one pixel format, so only the pixels are compared.
    const auto same = [](const QPixmap& shown, const QImage& drawn) {
        return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
               drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    EXPECT_TRUE(same(LogoPicture(kLogoPictureSize), DrawLogo(kLogoPictureSize)));
    EXPECT_TRUE(same(RadioPicture(kRadioPictureSize), DrawRadio(kRadioPictureSize)));
    EXPECT_TRUE(same(AntennaIcon(kAntennaPictureSize), DrawAntenna(kAntennaPictureSize)));
    // A size with no built picture is drawn on demand at exactly that size.
    EXPECT_EQ(LogoPicture(QSize(400, 222)).size(), QSize(400, 222));
    EXPECT_TRUE(same(AntennaIcon(32), DrawAntenna(32)));
}

TEST(Logo, BuiltInPicturesShowTheSecondAt1100AndCloseAt1900) {
    StartupTestEnv env;
    frmQ7BZWLogoWindow& logo = frmQ7BZWLogo();
    // 14355 and 7920 twips are the logo's size. It is centred across the screen and sits 170 twips
    // above the vertical centre.
    EXPECT_DOUBLE_EQ(logo.Left(), (Fakes().screen.width - 14355) / 2);
    EXPECT_DOUBLE_EQ(logo.Top(), (Fakes().screen.height - 7920) / 2 - 170);
    EXPECT_TRUE(logo.Image1.HasPicture());
    // 1099 then 1 ms pins the second picture to exactly 1100; 799 then 1 pins the close to exactly
    // 1900.
    Fakes().clock.Advance(1099);
    EXPECT_FALSE(logo.Image2.Visible());
    Fakes().clock.Advance(1);
    EXPECT_TRUE(logo.Image2.Visible());
    Fakes().clock.Advance(799);
    EXPECT_NE(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    Fakes().clock.Advance(1);
    EXPECT_EQ(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    // The shared folder exists once the logo has looked into it.
    EXPECT_TRUE(QFileInfo(env.sharedFolder()).isDir());
}

TEST(Logo, TheUsersPictureReplacesTheBuiltInOneAndStays2700) {
    StartupTestEnv env;
    WriteSplash(env, Jpeg(QSize(321, 123)));
    frmQ7BZWLogoWindow& logo = frmQ7BZWLogo();
    // The user's picture is shown at its own pixel size.
    EXPECT_EQ(PictureSize(logo.Image1), QSize(321, 123));
    Fakes().clock.Advance(2699);
    EXPECT_NE(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    // With a user picture the second picture never shows, and the window closes at 2700 rather
    // than 1900.
    EXPECT_FALSE(logo.Image2.Visible());
    Fakes().clock.Advance(1);
    EXPECT_EQ(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
}

TEST(Logo, ASplashThatIsNoPictureKeepsTheBuiltInPictureAndTiming) {
    StartupTestEnv env;
    WriteSplash(env, "this is not a picture\r\n");
    frmQ7BZWLogoWindow& logo = frmQ7BZWLogo();
    // Bytes that decode to no picture leave the built-in one, keep its timing, and raise no
    // dialog.
    EXPECT_TRUE(logo.Image1.HasPicture());
    EXPECT_NE(PictureSize(logo.Image1), QSize(0, 0));
    Fakes().clock.Advance(1100);
    EXPECT_TRUE(logo.Image2.Visible());
    Fakes().clock.Advance(800);
    EXPECT_EQ(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    EXPECT_TRUE(Fakes().dialogs.shown.isEmpty());
}

TEST(Logo, AClickOnThePictureClosesItBeforeItsTimer) {
    StartupTestEnv env;
    ShowActive(frmQ7BZWLogo());
    QTest::mouseClick(frmQ7BZWLogo().Image1.widget(), Qt::LeftButton);
    EXPECT_EQ(vb::IfLoaded<frmQ7BZWLogoWindow>(), nullptr);
    // The clock never moved, so the click alone unloaded the logo.
    EXPECT_EQ(Fakes().clock.TimeGetTime(), 0u);
}

} // namespace
