// The station setup window as the operator drives it: key filters, typing aids, answers, "Done".
#include "core/ProcessState.h"
#include "app/StationSetupWindow.h"
#include "core/SharedPrefs.h"
#include "logging/Infrm.h"
#include "platform/vb/Forms.h"
#include "tests/app/StartupTestEnv.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tylog;
using namespace tylog::testing;

namespace {

// Each test gets its own StartupTestEnv, which is built before SetUp runs, so the scratch program
// folder and home exist by the time the shipped files are copied, the folders are set and the
// window is opened.
class StationSetupTest : public ::testing::Test {
protected:
    // The canned Yes is registered before anything else, so any "Open existing log?" box raised by
    // a Done in these tests is answered without stopping. The shipped files are copied before
    // useFolders and open because loading the window reads them.
    void SetUp() override {
        // "Done" opens the logging window; its question is not what these tests are about.
        Fakes().dialogs.AlwaysAnswerMsgBox("Open existing log?", vbYes);
        env.copyShippedData();
        env.useFolders();
        open();
    }
    // Loads the window from the files and shows it active, with every box empty.
    void open() {
        // f is a raw pointer to the window. After a Done that unloads it, or after
        // DiscardAllForms, open() must run again before f is used.
        f = &frmStationID();
        ShowActive(*f);
        // The boxes are emptied after the window is shown, so values loaded from QSOpref.txt do
        // not mix with what a test types. Option buttons keep whatever state they were loaded
        // with.
        for (vb::Control* c : f->Controls())
            if (c->kind() == vb::Kind::TextBox) static_cast<vb::TextBox*>(c)->setText("");
    }
    // The file is read again on every call, so the tests see what Done last wrote to the program
    // folder.
    QByteArray settings() const { return env.prog.read("QSOpref.txt"); }
    // Line n (1-based) of QSOpref.txt.
    QByteArray settingsLine(int n) const { return settings().split('\n').value(n - 1).trimmed(); }

    // env restores the profile variables and the current folder when the fixture is destroyed
    // after each test.
    StartupTestEnv env;
    frmStationIDWindow* f = nullptr;
};

TEST_F(StationSetupTest, KeyFiltersShapeWhatEachBoxTakes) {
    // A pointer-to-member lets one table name any box of the window. expected is the text left
    // after the box's key filter has seen each typed character.
    struct Case { vb::TextBox frmStationIDWindow::*box; const char* typed; const char* expected; };
    const Case cases[] = {
        {&frmStationIDWindow::Text1, "w1aw/7", "W1AW/7"},
        {&frmStationIDWindow::Text1, "k\"1x", "K1X"}, // a double quote would break QSOpref.txt
        {&frmStationIDWindow::Text5, "t\"y", "TY"},
        {&frmStationIDWindow::Text7, "n\"a", "NA"},
        {&frmStationIDWindow::Text9, "k\"s", "KS"},
        {&frmStationIDWindow::Text10, "joe \"jr\"", "JOE JR"},
        {&frmStationIDWindow::Text11, "single \"op\"", "SINGLE OP"},
        {&frmStationIDWindow::Text12, "dodge \"city\"", "DODGE CITY"},
        {&frmStationIDWindow::Text3, "-77.5ab c", "-77.5"}, // a negative decimal, no letters or blanks
        {&frmStationIDWindow::Text4, "4\"0.1/", "40.1/"},
        {&frmStationIDWindow::Text6, "-5.5x\"", "-5.5"},
        {&frmStationIDWindow::Text6, "123456789", "1234567"},
        {&frmStationIDWindow::Text8, "lark \"moor", "Lark Moor"},
        {&frmStationIDWindow::Text8, "two word county", "Two Word County"},
        {&frmStationIDWindow::Text2, "\"", ""},
    };
    // Text1, Text6 and Text8 appear more than once, so each pass empties the box first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        vb::TextBox& box = f->*c.box;
        box.setText("");
        // keyClicks sends one key event per character, so the per-key filters run. With setText
        // they would not, and "123456789" would not be cut to the seven characters "1234567".
        QTest::keyClicks(box.widget(), c.typed);
        EXPECT_EQ(box.Text(), c.expected);
    }
}

// Pasting drops the quote and then applies each box's own case rule. Text1 is upper-cased, Text8
// gets a capital only at the start of a word ("Xy" has no space), and Text2 keeps the digits.
TEST_F(StationSetupTest, PastedDoubleQuotesAreDroppedToo) {
    f->Text1.PasteFiltered("a\"b");
    f->Text8.PasteFiltered("x\"y");
    f->Text2.PasteFiltered("1\"2");
    EXPECT_EQ(f->Text1.Text(), "AB");
    EXPECT_EQ(f->Text8.Text(), "Xy");
    EXPECT_EQ(f->Text2.Text(), "12");
}

TEST_F(StationSetupTest, CountryCompletionTakesTheLastMatchingRowAndFillsItsPlace) {
    f->Text3.setText("1");
    f->Text4.setText("2");
    // "1" matches no country, so the key simply goes in, and the "1" and "2" put into Text3 and
    // Text4 beforehand are left alone.
    QTest::keyClicks(f->Text2.widget(), "1");
    EXPECT_EQ(f->Text2.Text(), "1"); // no hit: the key goes in, the other boxes stay
    EXPECT_EQ(f->Text3.Text(), "1");

    f->Text2.setText("");
    // "uni" completes to the 20-character "United Arab Emirates". The 3 typed characters stay
    // before the cursor and the 17 completed ones are selected (3 + 17 = 20). That row's place
    // values fill Text3, Text4 and Text7.
    QTest::keyClicks(f->Text2.widget(), "uni");
    EXPECT_EQ(f->Text2.Text(), "United Arab Emirates");
    EXPECT_EQ(f->Text2.SelStart(), 3);
    EXPECT_EQ(f->Text2.SelLength(), 17);
    EXPECT_EQ(f->Text3.Text(), "-54.4");
    EXPECT_EQ(f->Text4.Text(), "24.5");
    EXPECT_EQ(f->Text7.Text(), "AS");

    // Backspace removes only the selected completion, leaving the typed part as the box shows it,
    // "Uni".
    QTest::keyClick(f->Text2.widget(), Qt::Key_Backspace);
    EXPECT_EQ(f->Text2.Text(), "Uni");
}

TEST_F(StationSetupTest, EnterRunsDoneInEveryFieldButTheCountry) {
    // Return in the country box must not run Done. ASSERT stops here because the loop below relies
    // on the window still being loaded.
    QTest::keyClick(f->Text2.widget(), Qt::Key_Return);
    ASSERT_EQ(vb::IfLoaded<frmStationIDWindow>(), f);

    vb::TextBox frmStationIDWindow::*const boxes[] = {
        &frmStationIDWindow::Text1, &frmStationIDWindow::Text5, &frmStationIDWindow::Text8,
        &frmStationIDWindow::Text6, &frmStationIDWindow::Text3, &frmStationIDWindow::Text4,
        &frmStationIDWindow::Text7, &frmStationIDWindow::Text9, &frmStationIDWindow::Text10,
        &frmStationIDWindow::Text11, &frmStationIDWindow::Text12};
    for (auto box : boxes) {
        SCOPED_TRACE((f->*box).Name.toStdString());
        // Each pass restores the shipped settings and reopens the window, because the previous
        // pass's Done unloaded it and rewrote QSOpref.txt.
        env.prog.copyShipped("QSOpref.txt");
        open();
        (f->*box).setText("7");
        QTest::keyClick((f->*box).widget(), Qt::Key_Return);
        EXPECT_EQ(vb::IfLoaded<frmStationIDWindow>(), nullptr);
        // A text slot is written quoted and a number slot bare on its own CRLF line. A sum of
        // exactly 1 shows the typed 7 was saved in one slot, whichever kind the box feeds.
        EXPECT_EQ(settings().count("\"7\"") + settings().count("\r\n7\r\n"), 1);
        Pump();
    }
}

TEST_F(StationSetupTest, NoGreysTheRoverQuestionAndYesEnablesItWithNoKept) {
    // Choosing Option2 forces Option3 on and Option4 off, and greys the rover frame and both its
    // options. Choosing Option1 afterwards enables them again but leaves Option3 as it was forced.
    QTest::mouseClick(f->Option2.widget(), Qt::LeftButton);
    EXPECT_TRUE(f->Option3.Value());
    EXPECT_FALSE(f->Option4.Value());
    EXPECT_FALSE(f->fraRover.Enabled());
    EXPECT_FALSE(f->Option3.Enabled());
    EXPECT_FALSE(f->Option4.Enabled());

    QTest::mouseClick(f->Option1.widget(), Qt::LeftButton);
    EXPECT_TRUE(f->fraRover.Enabled());
    EXPECT_TRUE(f->Option4.Enabled());
    EXPECT_TRUE(f->Option3.Value());
}

TEST_F(StationSetupTest, LeavingTheUtcBoxWithoutANumberBeepsAndStays) {
    // The focus is settled with Pump before Tab, so the leave check runs on a box that really had
    // the focus. An empty Text6 beeps once and keeps the focus.
    f->Text6.SetFocus();
    Pump();
    QTest::keyClick(f->Text6.widget(), Qt::Key_Tab);
    Pump();
    EXPECT_EQ(Fakes().dialogs.beeps, 1);
    EXPECT_EQ(f->ActiveControl(), &f->Text6);

    QTest::keyClicks(f->Text6.widget(), "-4");
    QTest::keyClick(f->Text6.widget(), Qt::Key_Tab);
    Pump();
    // After "-4" the beep count is still 1 and the focus moves on to Text2, so a number leaves
    // without a beep.
    EXPECT_EQ(Fakes().dialogs.beeps, 1);
    EXPECT_EQ(f->ActiveControl(), &f->Text2);
}

TEST_F(StationSetupTest, AClickedStateIsBoldButTheStoredStateIsAlwaysTY) {
    QTest::mouseClick(f->optState[3].widget(), Qt::LeftButton); // "AZ"
    // The loop checks every state option, so exactly one, the clicked one, is bold.
    for (int i = 0; i < frmStationIDWindow::StateCount; ++i) EXPECT_EQ(f->optState[i].FontBold(), i == 3) << i;
    f->Command1_Click();
    EXPECT_EQ(Station.HostState, "TY");
    EXPECT_EQ(settingsLine(19), "\"TY\"");
}

TEST_F(StationSetupTest, DoneTurnsNonNumbersIntoZeroAndStoresTextsAsTyped) {
    f->Text1.setText(" k1abc ");
    f->Text6.setText("");
    f->Text3.setText("1.2.3");
    f->Text4.setText("-");
    f->Command1_Click();
    // Text1 is written with its spaces and lower case untouched. The empty box, "1.2.3" and "-"
    // each become 0 on the three number lines, and the same 0 goes into the shared preferences for
    // UTC and longitude.
    EXPECT_EQ(settingsLine(1), "\" k1abc \"");
    EXPECT_EQ(settingsLine(11), "0");
    EXPECT_EQ(settingsLine(12), "0");
    EXPECT_EQ(settingsLine(13), "0");
    EXPECT_TRUE(SharedPrefs.SharedPrefsText.contains("<OWN_UTC>0</OWN_UTC>"));
    EXPECT_TRUE(SharedPrefs.SharedPrefsText.contains("<OWN_LONGITUDE>0</OWN_LONGITUDE>"));
}

// An in-state station's county typed by its name or its abbreviation, in any case, is kept under the
// county table's name, and the in-state window shows it; any other text, and an out-of-state
// station's county, as typed.
TEST_F(StationSetupTest, AnInStateCountyIsKeptUnderTheCountyTablesName) {
    struct Case { const char* typed; bool inState; const char* kept; };
    const Case cases[] = {
        {"CEDH", true, "Cedar Hollow"},
        {"cast", true, "Castellan"}, // "Cast", as the box capitalises it
        {"Nowhere", true, "Nowhere"},
        {"CEDH", false, "CEDH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass discards the forms and writes the county table before reopening. Each row
        // holds "TY" followed by the name, then the abbreviation, and the stored name comes
        // without the "TY".
        vb::DiscardAllForms();
        env.prog.write("TYCounty.txt", CrLfLines({"\"TYCastellan\",\"CAST\"", "\"TYCedar Hollow\",\"CEDH\""}));
        open();
        (c.inState ? f->Option1 : f->Option2).setValue(true);
        f->Text8.SetFocus();
        QTest::keyClicks(f->Text8.widget(), c.typed);
        // The mouse click on Command1 runs Done through the real click path, not a direct
        // Command1_Click call.
        QTest::mouseClick(f->Command1.widget(), Qt::LeftButton);
        EXPECT_EQ(Station.CurrentCounty, c.kept);
        EXPECT_EQ(settingsLine(7), QByteArray("\"") + c.kept + "\"");
        if (c.inState) {
            // For an in-state station, Done leaves the in-state logging window loaded, and its
            // Label25 shows the county as kept.
            ASSERT_NE(vb::IfLoaded<InfrmWindow>(), nullptr);
            EXPECT_EQ(vb::IfLoaded<InfrmWindow>()->Label25.Caption(), c.kept);
        }
    }
}

TEST_F(StationSetupTest, DoneSaysWhenTheSettingsCannotBeSaved) {
    // QSOpref.txt cannot be replaced (a folder stands in its place, as root ignores permissions).
    const QByteArray before = settings();
    // Writing over a folder fails, so Done's save fails. The OK answer is queued for the box that
    // reports it.
    QFile::remove(env.prog.file("QSOpref.txt"));
    QDir().mkdir(env.prog.file("QSOpref.txt"));
    f->Text1.setText("K1ABC");
    Fakes().dialogs.AnswerMsgBox(vbOK);
    f->Command1_Click();
    ASSERT_FALSE(Fakes().dialogs.shown.isEmpty());
    const auto& shown = Fakes().dialogs.shown.first();
    EXPECT_EQ(shown.title, "Unable to save settings.");
    EXPECT_TRUE(shown.prompt.endsWith("\r\n\r\nYour settings were not saved: they hold for this run only."))
        << shown.prompt.toStdString();
    // Even though the save failed, the typed call is in force and the window is unloaded. The
    // non-empty "before" confirms the file held settings before it was replaced.
    EXPECT_EQ(Station.OwnCall, "K1ABC"); // the run goes on with them
    EXPECT_EQ(vb::IfLoaded<frmStationIDWindow>(), nullptr);
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(StationSetupTest, DoneChangesOnlyItsOwnKeysOfTheSharedPreferences) {
    // Another program's UTF-8 values: Á is C3 81, č is C4 8D, Н is D0 9D.
    const QByteArray other = "<OTHER_NAME>\xC3\x81gota \xC4\x8D\xD0\x9D</OTHER_NAME>";
    // The declaration, the other program's line and OWN_CALL are written as the starting shared
    // file, then loaded so Done works from them.
    const QByteArray start = CrLfLines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", other.constData(),
                                        "<OWN_CALL>N0CALL</OWN_CALL>"});
    const QString path = env.sharedFolder() + "/SharedUserPreferences.xml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(start);
    file.close();
    LoadSharedPrefs(path);
    f->Text1.setText("K1ABC");
    f->Command1_Click();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The split is on '\n' alone, so each line keeps its '\r'. The other program's bytes must come
    // back unchanged, and OWN_CALL must be changed in place.
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.value(1), other + "\r");
    EXPECT_EQ(lines.value(2), "<OWN_CALL>K1ABC</OWN_CALL>\r");
    // The fixed count of 12 pieces shows Done neither dropped the other program's line nor wrote
    // its own keys twice.
    EXPECT_EQ(lines.size(), 2 + 9 + 1);
}

TEST_F(StationSetupTest, FirstRunDoneWithoutAnAnswerOpensOutOfState) {
    vb::DiscardAllForms();
    // With no QSOpref.txt the window opens as a first run, with neither Option1 nor Option2
    // chosen. An OK answer is queued for a message box.
    QFile::remove(env.prog.file("QSOpref.txt"));
    Fakes().dialogs.AnswerMsgBox(vbOK);
    open();
    EXPECT_FALSE(f->Option1.Value() || f->Option2.Value());
    f->Command1_Click();
    EXPECT_EQ(Station.OutOfStateFlag, 1);
    EXPECT_EQ(Station.RoverFlag, 0);
    EXPECT_EQ(settingsLine(20), "1");
    EXPECT_EQ(settingsLine(21), "0");
    EXPECT_EQ(vb::IfLoaded<frmStationIDWindow>(), nullptr);
}

TEST_F(StationSetupTest, ClosingTheWindowEndsTheRun) {
    // Closing the setup window through its close box ends the program once.
    f->close();
    EXPECT_EQ(Fakes().end.ended, 1);
}

} // namespace
