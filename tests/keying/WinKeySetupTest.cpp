// The external keyer window as the operator uses it, against the fake device: its design, the
// settings the start-up read from WK.txt shown and written back, the boxes' checks, Open, Close, Test,
// Stop and the close box.
#include "keying/CWFrm.h"
#include "keying/ExternalKeyer.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "keying/WinKeySettings.h"
#include "keying/WinKeySetup.h"
#include "tests/keying/KeyerWindowFixture.h"
#include "tests/support/KeyerPeers.h"
#include "tests/support/QStringPrint.h"

using namespace tylog;
using tylog::testing::CrLfLines;
using tylog::testing::Fakes;
using tylog::testing::FakeKeyerDevice;
using tylog::testing::ShowActive;

namespace {

// Each test starts in a fresh data folder that has no WK.txt, with a CW speed of 21 and the own
// call Q7BZW. The helpers below drive the clock and the fake device on port 5 in 10 ms steps.
class WinKeyWindow : public tylog::testing::KeyerWindowTest {
protected:
    // DataFolder must be set before LoadWinKeySettings, so the start-up read and every later Done
    // write both use the scratch folder. Speed 21 is what the WPM box shows on first use, and the
    // own call ends the test message "VVV TEST DE Q7BZW".
    void SetUp() override {
        KeyerWindowTest::SetUp();
        Folders.DataFolder = dir.path();
        KeyerSettings.CW.Speed = "21";
        Station.OwnCall = "Q7BZW";
        LoadWinKeySettings(); // as the start-up reads it: no WK.txt yet
    }
    static void Advance(int ms) { Fakes().clock.Advance(static_cast<std::uint32_t>(ms)); }
    // Open clicked, the device answering the echo test and the open; the settings taken in.
    void OpenWith(frmWinKeyWindow& f) {
        // Serving before each clock step leaves the device's answer waiting when the window's next
        // timer check runs. Three serves with two 10 ms steps cover the echo test and the open;
        // the Test button case repeats the same sequence.
        Click(f.cmdOpenWinkey);
        device.Serve();
        Advance(10);
        device.Serve();
        Advance(10);
        device.Serve();
    }
    // The hand-over running for ms, the device taking each character.
    void Run(int ms) {
        // Run(300) takes 30 steps of 10 ms. A step whose timer changed CWBuffer has handed a
        // character over, so the device is served to take it; otherwise the device only ticks.
        for (int t = 0; t < ms; t += 10) {
            const qsizetype before = Keyer.CWBuffer.size();
            Advance(10);
            if (Keyer.CWBuffer.size() != before) device.Serve(500);
            else device.Tick();
        }
    }

    // The fake device sits on port 5, so a test reaches it only after typing 5 into the port box
    // or setting WinKey.ComPort to 5.
    FakeKeyerDevice device{5};
};

} // namespace

TEST_F(WinKeyWindow, TheWindowIsItsDesign) {
    frmWinKeyWindow f; // not loaded: as built
    // With the window only constructed, any control whose properties differ from the design table
    // is listed, and the list must be empty.
    EXPECT_EQ(vb::DesignDifferences(f, f.Design(), f.DesignTable()), QStringList());
}

// The window is scaled as the CW window it opens from: on every screen its text is the size of the
// CW window's, all in one face.
TEST_F(WinKeyWindow, ItsTextIsTheSizeOfTheCWWindowsOnEveryScreen) {
    // On each screen, both windows are loaded fresh so they are scaled for it. DiscardAllForms at
    // the end of the loop makes the next size load them again rather than reuse the old scale.
    for (const QSizeF screen : {QSizeF(15360, 11520), QSizeF(19200, 15360), QSizeF(28800, 16200)}) {
        SCOPED_TRACE(screen.width());
        Fakes().screen.width = screen.width();
        Fakes().screen.height = screen.height();
        Fakes().screen.workArea = QRectF(QPointF(0, 0), screen);
        frmWinKeyWindow& f = frmWinKey();
        CWFrmWindow& cw = CWFrm();
        EXPECT_DOUBLE_EQ(f.lblWPM.FontSize(), cw.lblWPM.FontSize());
        EXPECT_DOUBLE_EQ(f.cmdDone.FontSize(), cw.Command1.FontSize());
        for (const vb::Control* c : f.Controls()) EXPECT_EQ(c->FontName(), "Arial") << c->Name.toStdString();
        vb::DiscardAllForms();
    }
}

TEST_F(WinKeyWindow, FirstUseShowsTheDefaultsAndDoneWritesThem) {
    frmWinKeyWindow& f = frmWinKey();
    // The port comes from the settings read with no file, which give 0, not from the design.
    EXPECT_EQ(f.txtWKComPort.Text(), "0") << "the design's 5 is not what is used";
    EXPECT_EQ(f.txtWKWPM.Text(), "21") << "the CW speed";
    EXPECT_EQ(f.txtWeight.Text(), "50");
    EXPECT_EQ(f.txtLeadIn.Text(), "0");
    EXPECT_EQ(f.txtTail.Text(), "0");
    EXPECT_EQ(f.txtRatio.Text(), "50");
    EXPECT_TRUE(f.optTone.Value());
    EXPECT_TRUE(f.optIambicB.Value());
    EXPECT_EQ(f.lblOpenStatus.Caption(), "Closed");
    EXPECT_EQ(f.lblVersion.Caption(), "Version #");

    ShowActive(f);
    // Only the digit gets in, so the port is 5, which is the unquoted first line written below.
    TypeAndLeave(f.txtWKComPort, "5x"); // letters do not get in
    Click(f.optBug);
    Click(f.optKey5Out3Off);
    Click(f.cmdDone);
    EXPECT_FALSE(f.isVisible());
    // The port is written bare and the five text boxes in quotes, followed by the pin code (8,
    // from optKey5Out3Off) and the mode (48, from optBug).
    EXPECT_EQ(dir.read("WK.txt"), CrLfLines({"5", "\"21\"", "\"50\"", "\"0\"", "\"0\"", "\"50\"", "8", "48"}));
}

TEST_F(WinKeyWindow, TheStartUpReadsTheFileAndTheWindowShowsIt) {
    struct Case {
        const char* name;
        QByteArray file;
        QString port, speed, ratio;
        vb::OptionButton frmWinKeyWindow::*pin;
        vb::OptionButton frmWinKeyWindow::*mode;
        int pinCode;
    };
    // In most cases the speed box shows the CW speed of 21 rather than the file's 18. A file with
    // only six values keeps the defaults for the pin code and the mode. A port that does not fit
    // in a byte stops the read after the first value.
    const Case cases[] = {
        {"eight values", CrLfLines({"3", "\"18\"", "\"55\"", "\"1\"", "\"2\"", "\"45\"", "5", "16"}), "3", "21", "45",
         &frmWinKeyWindow::optPTT, &frmWinKeyWindow::optIambicA, 5},
        {"six values: Tone and Iambic B", CrLfLines({"3", "\"18\"", "\"55\"", "\"1\"", "\"2\"", "\"45\""}), "3", "21",
         "45", &frmWinKeyWindow::optTone, &frmWinKeyWindow::optIambicB, 6},
        {"pin code 7, which no option has: kept, Tone still shown",
         CrLfLines({"3", "\"18\"", "\"55\"", "\"1\"", "\"2\"", "\"45\"", "7", "0"}), "3", "21", "45",
         &frmWinKeyWindow::optTone, &frmWinKeyWindow::optIambicB, 7},
        {"a port no byte holds: the rest not read, port 0 shown", CrLfLines({"300", "\"18\""}), "0", "18", "50",
         &frmWinKeyWindow::optTone, &frmWinKeyWindow::optIambicB, 6},
    };
    for (const Case& c : cases) {
        dir.write("WK.txt", c.file);
        // The settings are reset to their defaults because a short file leaves later fields
        // unread, and values from the previous case would otherwise still show.
        KeyerSettings.WinKey = {};
        LoadWinKeySettings();
        frmWinKeyWindow& f = frmWinKey();
        EXPECT_EQ(f.txtWKComPort.Text(), c.port) << c.name;
        EXPECT_EQ(f.txtWKWPM.Text(), c.speed) << c.name;
        EXPECT_EQ(f.txtRatio.Text(), c.ratio) << c.name;
        EXPECT_TRUE((f.*c.pin).Value()) << c.name;
        EXPECT_TRUE((f.*c.mode).Value()) << c.name;
        EXPECT_EQ(KeyerSettings.WinKey.PinConfig, c.pinCode) << c.name;
        f.cmdDone_Click();
        const QByteArray written = dir.read("WK.txt");
        // The pin code and the mode are the last two lines written, so an unknown pin code such as
        // 7 comes back out unchanged.
        EXPECT_TRUE(written.endsWith(QByteArray::number(c.pinCode) + "\r\n" + QByteArray::number(KeyerSettings.WinKey.Mode) +
                                     "\r\n"))
            << c.name << ": " << written.toStdString();
        // Unloading makes the next case's frmWinKey() load again from the settings just read.
        vb::Unload(f);
    }
}

// The window edits the value: a later load shows it, not the file, with the CW speed of the moment
// it loads.
TEST_F(WinKeyWindow, ALaterLoadShowsTheValueWithTheCWSpeedOfThatMoment) {
    dir.write("WK.txt", CrLfLines({"3", "\"18\"", "\"55\"", "\"1\"", "\"2\"", "\"45\"", "5", "16"}));
    LoadWinKeySettings();
    KeyerSettings.CW.Speed = "25"; // changed after the start-up
    frmWinKeyWindow& f = frmWinKey();
    EXPECT_EQ(f.txtWKWPM.Text(), "25");
    ShowActive(f);
    TypeAndLeave(f.txtWeight, "60");
    f.close(); // the close box unloads it
    ASSERT_EQ(vb::IfLoaded<frmWinKeyWindow>(), nullptr);

    // This file is never read again, because LoadWinKeySettings is not called. The second load
    // shows port 3, weight 60, PTT and Iambic A from the settings in memory, while the speed
    // follows CW.Speed at 30.
    dir.write("WK.txt", CrLfLines({"4", "\"18\"", "\"50\""}));
    KeyerSettings.CW.Speed = "30";
    frmWinKeyWindow& again = frmWinKey();
    EXPECT_EQ(again.txtWKComPort.Text(), "3");
    EXPECT_EQ(again.txtWeight.Text(), "60");
    EXPECT_EQ(again.txtWKWPM.Text(), "30");
    EXPECT_TRUE(again.optPTT.Value());
    EXPECT_TRUE(again.optIambicA.Value());
}

TEST_F(WinKeyWindow, ThePortBoxShowsThePortThatWillBeUsed) {
    frmWinKeyWindow& f = frmWinKey();
    ShowActive(f);
    // 300 is no port, so the setting becomes 0 and the box is rewritten to show 0. An empty box
    // shows 0 too.
    TypeAndLeave(f.txtWKComPort, "300");
    EXPECT_EQ(KeyerSettings.WinKey.ComPort, 0);
    EXPECT_EQ(f.txtWKComPort.Text(), "0");
    TypeAndLeave(f.txtWKComPort, "");
    EXPECT_EQ(f.txtWKComPort.Text(), "0");
    TypeAndLeave(f.txtWKComPort, "5");
    EXPECT_EQ(KeyerSettings.WinKey.ComPort, 5);
}

TEST_F(WinKeyWindow, OpenSendsTheBoxesAndLeavingABoxSendsItsValue) {
    frmWinKeyWindow& f = frmWinKey();
    ShowActive(f);
    TypeAndLeave(f.txtWKComPort, "5");
    // The device is not open yet, yet the empty box is still put back to 50.
    TypeAndLeave(f.txtWeight, "");
    EXPECT_EQ(f.txtWeight.Text(), "50") << "repaired whether the device is open or not";
    TypeAndLeave(f.txtRatio, "68");
    EXPECT_EQ(f.txtRatio.Text(), "68") << "out of range: kept, not sent";
    OpenWith(f);
    EXPECT_EQ(f.lblOpenStatus.Caption(), "WK Success!");
    EXPECT_EQ(f.lblVersion.Caption(), "Version # 23");
    EXPECT_EQ(f.ActiveControl(), &f.cmdDone);
    EXPECT_EQ(device.model.wpm, 21);
    EXPECT_EQ(device.model.weight, 50);
    // The ratio box kept 68 from before the open, but the open sends only values in range, so the
    // device keeps 0.
    EXPECT_EQ(device.model.ratio, 0) << "68 is not sent";
    EXPECT_EQ(device.model.pinConfig, 6);

    TypeAndLeave(f.txtRatio, "32");
    device.Serve();
    EXPECT_EQ(device.model.ratio, 32);
    // The out-of-range speed stays in the box while the device keeps 21.
    TypeAndLeave(f.txtWKWPM, "150");
    device.Serve();
    EXPECT_EQ(device.model.wpm, 21);
    EXPECT_EQ(f.txtWKWPM.Text(), "150");
    // Lead-in left while the tail box is empty: the lead-in box becomes 0 and nothing is sent.
    f.txtTail.setText("");
    TypeAndLeave(f.txtLeadIn, "7");
    EXPECT_EQ(f.txtLeadIn.Text(), "0");
    TypeAndLeave(f.txtTail, "4");
    device.Serve();
    EXPECT_EQ(device.model.lead, 0);
    EXPECT_EQ(device.model.tail, 4);
    // An option sends every setting again.
    const int commands = static_cast<int>(device.model.commands.size());
    Click(f.optPTT);
    device.Serve();
    EXPECT_EQ(device.model.pinConfig, 5);
    // Six commands more than before the click means each setting was sent again, not only the pin
    // code.
    EXPECT_EQ(device.model.commands.size(), commands + 6);

    Click(f.cmdOpenWinkey);
    EXPECT_EQ(f.lblOpenStatus.Caption(), "WK Already Open");
    EXPECT_EQ(f.lblVersion.Caption(), "Version # 23");

    // Close resets the stored version to 0 and the device sees the host close.
    Click(f.cmdCloseWinkey);
    device.Serve();
    EXPECT_EQ(f.lblOpenStatus.Caption(), "Closed");
    EXPECT_EQ(f.lblVersion.Caption(), "Version #");
    EXPECT_EQ(Keyer.WinKeyVersion, 0);
    EXPECT_FALSE(device.model.hostOpen);
}

TEST_F(WinKeyWindow, ADeviceThatDoesNotAnswerIsToldAndTheStatusSaysWhy) {
    device.peer.silent = true;
    frmWinKeyWindow& f = frmWinKey();
    ShowActive(f);
    TypeAndLeave(f.txtWKComPort, "5");
    Fakes().dialogs.AnswerMsgBox(vbOK);
    Click(f.cmdOpenWinkey);
    // 1100 ms runs past the wait for the echo with a silent device, and one notice names port 5.
    Advance(1100);
    EXPECT_EQ(f.lblOpenStatus.Caption(), "No Echo Response");
    EXPECT_EQ(f.lblVersion.Caption(), "Version #");
    EXPECT_EQ(Keyer.WinKeyVersion, 0);
    ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
    EXPECT_TRUE(Fakes().dialogs.shown[0].prompt.contains("on com port 5."));

    TypeAndLeave(f.txtWKComPort, "0");
    Fakes().dialogs.AnswerMsgBox(vbOK);
    // Port 0 fails at once, so 20 ms is enough for the status and a second notice.
    Click(f.cmdOpenWinkey);
    Advance(20);
    EXPECT_EQ(f.lblOpenStatus.Caption(), "Com Open Failed");
    EXPECT_TRUE(Fakes().dialogs.shown.back().prompt.contains("on com port 0."));
}

TEST_F(WinKeyWindow, TestSendsTheTestMessageOrQueuesItBehindWhatWaits) {
    KeyerSettings.WinKey.ComPort = 5;
    frmWinKeyWindow& f = frmWinKey();
    ShowActive(f);
    // With the device closed, Test opens it first, so the same serve sequence as OpenWith follows
    // before the message is handed over.
    Click(f.Command3); // opens the device first
    device.Serve();
    Advance(10);
    device.Serve();
    Advance(10);
    device.Serve();
    Run(300);
    // Text can be split between what the device has keyed and what it still queues, so the two are
    // joined.
    EXPECT_EQ(device.model.sent + device.model.queued, "VVV TEST DE Q7BZW");
    EXPECT_EQ(f.ActiveControl(), &f.cmdDone);

    // Text still waiting: the test message follows it in the hand-over under way.
    Keyer.CWBuffer = "CQ ";
    ExternalKeyerEngine().Transmit();
    Click(f.Command3);
    // Test appends to the text already waiting instead of replacing it.
    EXPECT_EQ(Keyer.CWBuffer, "CQ VVV TEST DE Q7BZW");
    Run(3000);
    EXPECT_TRUE((device.model.sent + device.model.queued).endsWith("CQ VVV TEST DE Q7BZW"));

    // Stop empties both buffers.
    Keyer.CWBuffer = "TEST";
    Click(f.cmdStop);
    device.Serve();
    EXPECT_TRUE(Keyer.CWBuffer.isEmpty());
    EXPECT_TRUE(device.model.queued.isEmpty());
    // Stop clears both buffers but leaves the device open.
    EXPECT_TRUE(device.model.hostOpen);
}

TEST_F(WinKeyWindow, TheCloseBoxClosesTheDeviceSoTheNextTextOpensItAgain) {
    KeyerSettings.WinKey.ComPort = 5;
    frmWinKeyWindow& f = frmWinKey();
    ShowActive(f);
    OpenWith(f);
    ASSERT_EQ(Keyer.WinKeyVersion, 23);
    f.close(); // the close box
    EXPECT_EQ(vb::IfLoaded<frmWinKeyWindow>(), nullptr);
    device.Serve();
    EXPECT_FALSE(device.model.hostOpen);
    EXPECT_EQ(Keyer.WinKeyVersion, 0);

    Keyer.CWBuffer = "TU";
    ExternalKeyerEngine().Transmit();
    device.Serve();
    // The next transmission begins a new open, which starts with the echo test bytes.
    EXPECT_TRUE(device.peer.received.endsWith(QByteArray("\x00\x04\x55", 3))) << "the echo test of a new open";
    Advance(10);
    device.Serve();
    Advance(10);
    device.Serve();
    Run(100);
    EXPECT_EQ(Keyer.WinKeyVersion, 23);
    EXPECT_EQ(device.model.sent + device.model.queued, "TU");
}
