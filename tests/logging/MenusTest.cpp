// The menu commands of the out-of-state window: new log, exit, list previous contacts, the keyer
// setup windows, help, the ADIF export, and the items that can never be chosen.
#include "logtools/CountyList.h"
#include "logtools/HelpWindow.h"
#include "core/StationSettingsFile.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "keying/KeyerState.h"
#include "keying/PhoneFrm.h"
#include "tests/logging/LogWindowFixture.h"

#include <QFile>
#include <unistd.h>

using namespace tylog;
using namespace tylog::testing;

namespace {

// Adds nothing to LogWindowTest; the tests work through its open(), folder, pick, keys and Fakes
// helpers.
class MenusTest : public LogWindowTest {};

TEST_F(MenusTest, NewWithoutYesKeepsTheLogButStillRefreshes) {
    // 3661 seconds is 1 h 1 min 1 s, which is why the clock label must read "01:01:01" after the
    // refresh.
    Station.OperSecondsSaved = 3661;
    OutfrmWindow& w = open(Lines(2));
    // Opening with two lines and then writing three lets the test tell a reload from the log kept
    // in memory: the counts of 3 show a reload.
    folder.write("log.txt", Lines(3)); // grown behind the window: a reload shows it
    // With QSOpref.txt removed, its return shows the refresh wrote it again even though the answer
    // was not yes.
    QFile::remove(folder.file("QSOpref.txt"));
    // "--" cannot be a computed time, so the later check shows the caption was set again.
    w.lblttrack.setCaption("--");
    // Any answer but "yes" keeps the file; the warning is still shown, as the title check below
    // proves.
    Fakes().dialogs.AnswerInput("no");
    pick(w.mnuNew);
    EXPECT_EQ(Fakes().dialogs.shown.back().title, "WARNING - Your existing log file will be ERASED!");
    EXPECT_EQ(folder.read("log.txt"), Lines(3));
    EXPECT_EQ(ContactLog.Count, 3);
    EXPECT_EQ(w.ListView1.ItemCount(), 3);
    EXPECT_EQ(w.lblttrack.Caption(), "01:01:01");
    EXPECT_TRUE(folder.exists("QSOpref.txt"));
}

TEST_F(MenusTest, NewWithYesEmptiesTheLogAfterABackup) {
    // The 600 saved seconds must drop to zero, matching the "00:00:00" label.
    Station.OperSecondsSaved = 600;
    OutfrmWindow& w = open(Lines(2));
    Fakes().dialogs.AnswerInput("yes");
    pick(w.mnuNew);
    EXPECT_EQ(folder.read("log.txt"), QByteArray());
    EXPECT_EQ(ContactLog.Count, 0);
    EXPECT_EQ(w.ListView1.ItemCount(), 0);
    EXPECT_EQ(w.Label1.Caption(), "001");
    EXPECT_EQ(w.lblttrack.Caption(), "00:00:00");
    EXPECT_EQ(Station.OperSecondsSaved, 0);
    // Exactly one backup file is expected, and it holds the two lines the log had before it was
    // emptied.
    const QStringList backups = QDir(Folders.BackupFolder).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(folder.read("data/BACKUP/" + backups[0]), Lines(2));
}

TEST_F(MenusTest, ExitSavesARunningClockAndEndsWithoutABackup) {
    Station.OperSecondsSaved = 0;
    OutfrmWindow& w = open(Lines(1));
    // The clock runs before Exit, so Exit has a running clock to save.
    w.cmdLogOn_Click();
    folder.write("log.txt", Lines(2));
    // After the reload the contact count differs from the baseline, so a plain close would back
    // up; Exit must not.
    w.ReloadAndRescore(); // the count differs from the baseline: a close would back up
    // 10 * 60 * 1000 ms on the fake clock is 600 s, the value read back from the settings file
    // below.
    Fakes().clock.Advance(10 * 60 * 1000);
    Keyer.CWSending = 1; // Exit does not wait for the CW sender
    pick(w.mnuExit);
    EXPECT_EQ(Fakes().end.ended, 1);
    EXPECT_FALSE(tylog::Run.TimeOnRunning);
    EXPECT_TRUE(QDir(Folders.BackupFolder).entryList(QDir::Files).isEmpty());
    // A fresh Station reloaded from the file shows the 600 seconds reached the disk, not only
    // memory.
    Station = StationSettings();
    LoadStationSettings();
    EXPECT_FLOAT_EQ(Station.OperSecondsSaved, 600);
}

TEST_F(MenusTest, ListPreviousContactsFlipsAndIsKept) {
    Station.ListPreviousOption = 0;
    OutfrmWindow& w = open();
    // One pick flips the option from 0 to 1 and checks the item.
    pick(w.mnuListPrevious);
    EXPECT_TRUE(w.mnuListPrevious.Checked());
    EXPECT_EQ(Station.ListPreviousOption, 1);
    // With every form discarded, the next open() builds a new window that must take its checkmark
    // from the settings.
    vb::DiscardAllForms();

    // A new run reads the choice from the settings file.
    Station = StationSettings();
    LoadStationSettings();
    EXPECT_EQ(Station.ListPreviousOption, 1);
    OutfrmWindow& again = open();
    EXPECT_TRUE(again.mnuListPrevious.Checked());
    pick(again.mnuListPrevious);
    EXPECT_FALSE(again.mnuListPrevious.Checked());
    Station = StationSettings();
    LoadStationSettings();
    EXPECT_EQ(Station.ListPreviousOption, 0);
}

// The keyer setup windows open modally and stay loaded; one already open beside the window is
// brought forward instead.
TEST_F(MenusTest, KeyerSetupWindowsOpenModallyAndStayLoaded) {
    OutfrmWindow& w = open();
    // Each case pairs a menu item with a probe that finds its window only if loaded, and an
    // accessor that loads it.
    struct Case { vb::Menu* item; std::function<vb::Form*()> loaded; std::function<vb::Form&()> window; };
    const Case cases[] = {
        {&w.mnuCW, [] { return static_cast<vb::Form*>(vb::IfLoaded<CWFrmWindow>()); }, []() -> vb::Form& { return CWFrm(); }},
        {&w.mnuVoice, [] { return static_cast<vb::Form*>(vb::IfLoaded<PhoneFrmWindow>()); }, []() -> vb::Form& { return PhoneFrm(); }},
    };
    for (const Case& c : cases) {
        QString modal;
        // The hook replaces the modal loop: it records the form's name, checks it was shown
        // modally, and hides it so pick returns.
        platform().onModalShown = [&](vb::Form& f) {
            modal = f.Name;
            EXPECT_TRUE(f.ShownModal());
            f.Hide();
        };
        pick(*c.item);
        EXPECT_FALSE(modal.isEmpty()) << c.item->Name.toStdString();
        // Asserted so the Name read below never goes through a null pointer.
        ASSERT_NE(c.loaded(), nullptr) << "kept loaded";
        EXPECT_EQ(c.loaded()->Name, modal);

        modal.clear();
        // Showing the window non-modally sets up the already-open case, in which the second pick
        // must raise no modal show.
        c.window().Show();
        pick(*c.item);
        EXPECT_TRUE(modal.isEmpty()) << "already open: no modal show";
        EXPECT_TRUE(c.loaded()->isVisible());
        c.loaded()->Hide();
    }
}

TEST_F(MenusTest, ClearEmptiesTheEntryLine) {
    OutfrmWindow& w = open();
    w.txtCall.setText("K1ABC");
    w.txtRSTR.setText("5");
    w.txtSec.setText("Lark");
    // The caption is set so Clear has a message to blank.
    w.lblDialog.setCaption("Need Serial!");
    // Focus starts in the county box, so finding it in txtCall afterwards shows Clear moved it.
    w.txtSec.SetFocus();
    pick(w.mnuClear);
    for (vb::TextBox* b : {&w.txtCall, &w.txtRSTR, &w.txtSec}) EXPECT_EQ(b->Text(), "") << b->Name.toStdString();
    EXPECT_EQ(w.lblDialog.Caption(), "");
    EXPECT_TRUE(w.txtCall.HasFocus());
}

TEST_F(MenusTest, VoiceNavigationOpensBesideTheWindow) {
    OutfrmWindow& w = open();
    // Any modal show fails the test; the form is hidden so the test can go on.
    platform().onModalShown = [](vb::Form& f) {
        ADD_FAILURE() << f.Name.toStdString() << " shown modally";
        f.Hide();
    };
    pick(w.mnuBlind);
    BlindFrmWindow* blind = vb::IfLoaded<BlindFrmWindow>();
    ASSERT_NE(blind, nullptr);
    EXPECT_TRUE(blind->isVisible());
    EXPECT_FALSE(blind->ShownModal());
}

TEST_F(MenusTest, HelpOpensModallyAndIsUnloaded) {
    // The help text file is put in the folder before opening, so the help box has text to show.
    folder.copyShipped("ReadSQSO.txt");
    OutfrmWindow& w = open();
    QString text;
    platform().onModalShown = [&](vb::Form& f) {
        text = static_cast<Form5Window&>(f).Text1.Text();
        // Clicking Command1 ends the modal show; the window must then be unloaded, not just
        // hidden.
        QTest::mouseClick(static_cast<Form5Window&>(f).Command1.widget(), Qt::LeftButton);
    };
    pick(w.mnuHelp);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(vb::IfLoaded<Form5Window>(), nullptr);
}

// "L&ist" opens a freshly filled county list; the county clicked replaces the county box's text, and
// the list is unloaded however it closed.
TEST_F(MenusTest, CountyListPutsTheClickedCountyIntoTheCountyBox) {
    OutfrmWindow& w = open();
    w.txtSec.setText("Lark");
    platform().onModalShown = [](vb::Form& f) {
        // Only the county list is expected; any other form fails and is hidden so pick returns.
        auto* list = dynamic_cast<frmCountyListWindow*>(&f);
        if (!list) {
            ADD_FAILURE() << f.Name.toStdString() << " opened";
            f.Hide();
            return;
        }
        QTreeWidget* t = list->ListView1.tree();
        EXPECT_EQ(t->topLevelItemCount(), 134);
        const QList<QTreeWidgetItem*> found = t->findItems("Lowater", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTreeWidgetItem* lowater = found.first();
        // Scrolling first puts the item's rectangle inside the viewport, so the click lands on it.
        t->scrollToItem(lowater);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(lowater).center());
        if (f.isVisible()) {
            ADD_FAILURE() << "the click did not close the list";
            f.Hide();
        }
    };
    pick(w.mnuCountyList);
    EXPECT_EQ(w.txtSec.Text(), "Lowater");
    EXPECT_EQ(vb::IfLoaded<frmCountyListWindow>(), nullptr);

    // The second round closes the list without a click: the county box keeps "Lowater" and the
    // list is still unloaded.
    platform().onModalShown = [](vb::Form& f) { f.close(); };
    pick(w.mnuCountyList);
    EXPECT_EQ(w.txtSec.Text(), "Lowater");
    EXPECT_EQ(vb::IfLoaded<frmCountyListWindow>(), nullptr);
    // One dialog in all, the start-up question, so neither round raised a message.
    EXPECT_TRUE(Fakes().dialogs.shown.size() == 1) << "only the start-up question";
}

TEST_F(MenusTest, ItemsThatCanNeverBeChosen) {
    OutfrmWindow& w = open();
    // mnuSetup() returns a pointer, hence the null check; the item must exist but be disabled,
    // while mnuChangeCounty() must not exist at all.
    for (vb::Menu* m : {&w.mnuOpen, &w.mnuHearthbookImport, &w.mnuColors, w.mnuSetup()}) {
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->Enabled()) << m->Name.toStdString();
    }
    EXPECT_EQ(w.mnuChangeCounty(), nullptr);
}

TEST_F(MenusTest, ExportADIFFromTheFileMenu) {
    folder.copyShipped("ADIFCnt.txt");
    tylog::Run.ProgramVersion = "1.6";
    OutfrmWindow& w = open(Contact("N0CALL"));
    // Answers are queued in the order the export asks: power, comment, the file to save, then OK
    // to the closing message.
    Fakes().dialogs.AnswerInput("100");
    Fakes().dialogs.AnswerInput("TY State QSO Party Contest");
    Fakes().dialogs.AnswerSave(folder.file("data/TY.adi"));
    Fakes().dialogs.AnswerMsgBox(vbOK);
    pick(w.mnuexportADIF);
    // Each length counts characters: Cnty:11 is "TY,Larkmoor" (2 + 1 + 8) and Comment:26 is the
    // contest name; the record ends with <eor> and a blank line.
    EXPECT_TRUE(folder.read("data/TY.adi").endsWith(
        "<Call:6>N0CALL <Qso_Date:8:d>20130915 <Band:3>20M <Mode:3>SSB\r\n"
        "<Tx_Pwr:3>100 <Time_On:4>1401 <DXCC:3>291 <State:2>TY <Cnty:11>TY,Larkmoor <Cont:2>NA "
        "<Comment:26>TY State QSO Party Contest\r\n<eor>\r\n\r\n"));
    EXPECT_EQ(Fakes().dialogs.shown.back().title, "File Written Successfully.");
}

// An export over the working log would leave it ADIF: the next contact could not be appended and the
// next start could not load it. log.txt, however it is named, is refused and left as it was.
TEST_F(MenusTest, ExportADIFRefusesTheWorkingLog) {
    folder.copyShipped("ADIFCnt.txt");
    // The log's bytes are kept to compare after each refused export.
    const QByteArray log = Lines(2);
    OutfrmWindow& w = open(log);
    ScratchFolder elsewhere;
    // A symbolic link elsewhere names log.txt under another name and extension.
    ASSERT_TRUE(QFile::link(folder.file("log.txt"), elsewhere.file("link.adi")));
    // LOG.TXT does not exist, so this link dangles; following it would create LOG.TXT beside
    // log.txt.
    ASSERT_TRUE(QFile::link(folder.file("LOG.TXT"), elsewhere.file("dangling.adi")));
    // A hard link gives log.txt's data a second name with no link to follow.
    ASSERT_EQ(::link(QFile::encodeName(folder.file("log.txt")).constData(),
                     QFile::encodeName(elsewhere.file("hard.adi")).constData()), 0);
    // Hidden entries are listed too, so any stray file left by a refused export changes the list.
    const QStringList programFiles = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

    // Case variants, a path through data/.., and the three links all reach the working log.
    const QString targets[] = {
        folder.file("log.txt"),
        folder.file("LOG.TXT"),
        folder.file("Log.Txt"),
        folder.file("data/../log.txt"),
        elsewhere.file("link.adi"),
        elsewhere.file("dangling.adi"), // would make LOG.TXT beside log.txt
        elsewhere.file("hard.adi"),
    };
    for (const QString& t : targets) {
        Fakes().dialogs.AnswerInput("100");
        Fakes().dialogs.AnswerInput("TY State QSO Party Contest");
        Fakes().dialogs.AnswerSave(t);
        Fakes().dialogs.AnswerMsgBox(vbOK);
        pick(w.mnuexportADIF);
        const auto& shown = Fakes().dialogs.shown;
        ASSERT_FALSE(shown.isEmpty()) << t.toStdString();
        EXPECT_EQ(shown.back().title, "Unable to write file.") << t.toStdString();
        EXPECT_EQ(shown.back().prompt, "The contest log itself (log.txt) cannot be the ADIF file.") << t.toStdString();
        // One beep per refusal; Reset below sets the count back before the next target.
        EXPECT_EQ(Fakes().dialogs.beeps, 1) << t.toStdString();
        // No queued answer is left over, so the refusal came after all the questions and used the
        // OK answer.
        EXPECT_FALSE(Fakes().dialogs.Unanswered()) << t.toStdString();
        EXPECT_EQ(folder.read("log.txt"), log) << t.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), programFiles) << t.toStdString();
        Fakes().dialogs.Reset();
    }

    // The log still takes the next contact.
    w.cmdLogOn_Click();
    // Enter ends the entry, logging a third contact.
    keys("k9zz5 lar\r");
    EXPECT_EQ(ContactLog.Count, 3);
    // The new contact is appended after the two original lines, left as they were.
    EXPECT_TRUE(folder.read("log.txt").startsWith(log));
    EXPECT_EQ(logLines(), 3);
}

} // namespace
