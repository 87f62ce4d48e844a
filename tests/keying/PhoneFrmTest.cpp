/*
 * Tests for the voice keyer's settings window, each starting from the KeyerWindowTest fixture with
 * pseudo-terminals mapped as COM2 to COM4 so serial ports can really open. Typing into a box and
 * leaving it puts the value into KeyerSettings.Voice at once. Only Done (Command1) hides the
 * window and writes wave2.txt. Leaving the port box opens that port for the voice keyer, taking it
 * through KeyingPortOwner from whichever keyer held it. Test (Command11) keys push-to-talk and
 * plays F1 through VoiceKeyerEngine, and the key lines, sounds and dialogs are checked on the
 * fakes.
 */
#include "app/StartupLoader.h"
#include "keying/KeyerBoxes.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerSettingsFiles.h"
#include "keying/KeyerState.h"
#include "keying/KeyingPort.h"
#include "keying/PhoneFrm.h"
#include "keying/VoiceKeyer.h"
#include "tests/keying/KeyerWindowFixture.h"
#include "tests/support/DevicePeers.h"

using namespace tylog;
using tylog::testing::CrLfLines;
using tylog::testing::Fakes;
using tylog::testing::ShowActive;
using Signal = tylog::testing::RecordingKeyLines::Signal;

namespace {

// Each test gets the base fixture's scratch folder and fakes; the three terminals live as long as
// the test.
class PhoneWindow : public tylog::testing::KeyerWindowTest {
protected:
    void SetUp() override {
        KeyerWindowTest::SetUp();
        // ports[0..2] become COM2, COM3 and COM4, so port numbers such as 7 or 8 have no device
        // behind them, which the invalid-port test relies on.
        for (int port : {2, 3, 4}) ports[port - 2].MapAsSerial(port);
    }
    // The pulses of one signal on one device as text, in the fake clock's time: "0-1000" is one
    // press released 1000 after it began, and several presses are separated by spaces.
    static QString presses(const char* device, Signal signal) {
        return tylog::testing::PulseText(tylog::testing::Pulses(Fakes().keyLines, device, signal));
    }
    tylog::testing::PseudoTerminal ports[3]; // COM2 to COM4
};

} // namespace

// The boxes are edited as typed: the wave path has blanks around it, the address is lower case
// with a stray quote, and DTR (Option2) is chosen before Done.
TEST_F(PhoneWindow, DoneHidesAndWritesTheSettings) {
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    TypeAndLeave(f.Text1, "  /home/op/cq one.wav ");
    TypeAndLeave(f.Text10, " 3");
    TypeAndLeave(f.txtPHLoop, "30");
    TypeAndLeave(f.Text11, "&h3bc\"");
    Click(f.Option2);
    Click(f.Command1);
    EXPECT_FALSE(f.isVisible());
    // The wave path lost its blanks and the port " 3" kept its blank. The address became "&H3BC"
    // in upper case without the quote, and DTR is written as the bare line value 1.
    EXPECT_EQ(dir.read("wave2.txt"), CrLfLines({"\"/home/op/cq one.wav\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
                                                "\"\"", "\"\"", "\" 3\"", "1", "\"30\"", "\"&H3BC\""}));

    // The next start selects "DTR" again.
    vb::Unload(f);
    LoadVoiceSettings();
    // Unloading first makes PhoneFrm() load a new window, so this checks what was read back from
    // the file and not what was left in the old boxes.
    EXPECT_TRUE(PhoneFrm().Option2.Value());
    EXPECT_EQ(PhoneFrm().txtPHLoop.Text(), "30");
}

TEST_F(PhoneWindow, DoneWithDesignValues) {
    // An existing file named in upper case is overwritten in place; no second lower-case file is
    // made.
    dir.write("WAVE2.TXT", "old");
    PhoneFrm().Command1_Click();
    EXPECT_EQ(dir.read("WAVE2.TXT"), CrLfLines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
                                                "\"0\"", "0", "\"0\"", "\"&H378\""}));
    EXPECT_FALSE(dir.exists("wave2.txt"));
}

// Command5 browses for F4's file (Text4), filtered to .wav and starting with no file name, then
// puts the focus on Done.
TEST_F(PhoneWindow, BrowseFillsItsBoxOrBeepsOnCancel) {
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    Fakes().dialogs.AnswerOpen("/home/op/qrz.wav");
    Click(f.Command5);
    EXPECT_EQ(f.Text4.Text(), "/home/op/qrz.wav");
    EXPECT_EQ(f.ActiveControl(), &f.Command1);
    ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
    EXPECT_EQ(Fakes().dialogs.shown[0].file.Filter, "(*.wav)|*.wav");
    EXPECT_EQ(Fakes().dialogs.shown[0].file.FileName, "");

    // An empty answer stands for a cancelled dialog: the box keeps its path and the only sign is a
    // single beep.
    Fakes().dialogs.AnswerOpen("");
    Click(f.Command5);
    EXPECT_EQ(f.Text4.Text(), "/home/op/qrz.wav");
    EXPECT_EQ(Fakes().dialogs.beeps, 1);
}

TEST_F(PhoneWindow, RepeatBoxKeepsToTheRange) {
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    struct Case { const char* typed; const char* left; int interval; };
    // Each typed text, what the box keeps on leaving, and the pause in milliseconds. 60 is out of
    // range and "1.2.3" no number, so both give "0". "x7" keeps "7". Halves round to the even
    // neighbour: .0625 gives 62.5 and so 62, .1875 gives 187.5 and so 188.
    const Case cases[] = {{"59.5", "59.5", 59500}, {"60", "0", 0}, {"1.2.3", "0", 0},
                          {"x7", "7", 7000},       {"", "0", 0},   {".0625", ".0625", 62}, {".1875", ".1875", 188}};
    for (const Case& c : cases) {
        TypeAndLeave(f.txtPHLoop, c.typed);
        EXPECT_EQ(f.txtPHLoop.Text(), c.left) << c.typed;
        // The pause the voice keyer takes from it.
        int interval = -1;
        // interval starts at -1 so a call that does not set it shows up as a mismatch.
        RepeatIntervalMs(KeyerSettings.Voice.RepeatSeconds, &interval);
        EXPECT_EQ(interval, c.interval) << c.typed;
    }
    // Editing the repeat box never arms a repeat of its own.
    EXPECT_FALSE(VoiceKeyerEngine().RepeatPending());
}

TEST_F(PhoneWindow, LeavingThePortBoxOpensItsPortTakingItFromTheCWKeyer) {
    int cwLetGo = 0;
    // The CW keyer holds the port first; its callback counts how often it is asked to let go.
    KeyingPortOwner().Take(KeyingPortUser::CW, [&] { ++cwLetGo; });
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    // Text that is no port number leaves "0", opens nothing, and leaves the CW keyer holding the
    // port.
    TypeAndLeave(f.Text10, "abc");
    EXPECT_EQ(f.Text10.Text(), "0");
    EXPECT_FALSE(VoiceKeyerEngine().PortOpen());
    EXPECT_EQ(cwLetGo, 0);
    // COM4 exists, so it opens, the CW keyer lets go exactly once and the voice keyer becomes the
    // holder.
    TypeAndLeave(f.Text10, "4");
    EXPECT_EQ(f.Text10.Text(), "4");
    EXPECT_TRUE(VoiceKeyerEngine().PortOpen());
    EXPECT_EQ(cwLetGo, 1);
    EXPECT_EQ(KeyingPortOwner().Holder(), KeyingPortUser::Voice);
    TypeAndLeave(f.Text10, "&H3"); // a number too: port 3, reopened
    EXPECT_TRUE(VoiceKeyerEngine().PortOpen());
    // COM3 and COM4 are mapped terminals, so neither opening raises the invalid-port box.
    EXPECT_TRUE(Fakes().dialogs.shown.isEmpty());
}

// "Test" plays F1 as the key does, repeat included; a change of line, port or address releases what is
// keyed at once, and the message plays on; unloading the window releases and stops it.
TEST_F(PhoneWindow, TestPlaysF1AndAChangedLineReleasesPushToTalk) {
    // A 5000-long fake wave, so the message is still playing when the line is changed 1000 later.
    dir.write("cq.wav", tylog::testing::FakeSound::Wave(5000));
    KeyerSettings.Voice.WaveFiles[0] = dir.file("cq.wav");
    KeyerSettings.Voice.SerialPort = "3";
    KeyerSettings.Voice.RepeatSeconds = "2";
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    // Test plays F1 ("cq"); with repeat seconds "2" it also arms the repeat, and the focus goes
    // back to Done.
    Click(f.Command11);
    EXPECT_EQ(tylog::testing::PlayedNames(), QStringList{"cq"});
    EXPECT_TRUE(Keyer.PhoneRepeatArmed);
    EXPECT_EQ(f.ActiveControl(), &f.Command1);
    Fakes().clock.Advance(1000);
    // Choosing DTR releases the RTS press after 1000, while the sound plays on.
    Click(f.Option2);
    EXPECT_EQ(presses("COM3", Signal::RTS), "0-1000");
    EXPECT_TRUE(VoiceKeyerEngine().Playing());

    Click(f.Command11);
    Fakes().clock.Advance(1000);
    // Changing the parallel address releases the DTR press in the same way.
    TypeAndLeave(f.Text11, "&h278");
    EXPECT_EQ(presses("COM3", Signal::DTR), "0-1000");

    Click(f.Option3);
    Click(f.Command11);
    Fakes().clock.Advance(1000);
    // The stop count is taken just before unloading, so the check below sees only the stop that
    // unloading causes.
    const int stops = Fakes().sound.stops;
    vb::Unload(f);
    // Unloading releases the parallel-port press, stops the sound once and closes the serial port.
    EXPECT_EQ(presses("COM3", Signal::RTS), "0-1000 2000-3000");
    EXPECT_EQ(presses("LPT2", Signal::ParallelControl), "0-1000");
    EXPECT_EQ(Fakes().sound.stops, stops + 1);
    EXPECT_FALSE(VoiceKeyerEngine().PortOpen());
    // Long past several repeat periods, only the three Test plays are counted.
    Fakes().clock.Advance(20000);
    EXPECT_EQ(tylog::testing::PlayedNames().size(), 3) << "the repeat ended with the window";
}

TEST_F(PhoneWindow, TestWithAMissingFileSaysOnceWhichFileAndKeysNothing) {
    KeyerSettings.Voice.WaveFiles[0] = dir.file("cq.wav"); // not recorded yet
    KeyerSettings.Voice.SerialPort = "3";
    PhoneFrmWindow& f = PhoneFrm();
    ShowActive(f);
    // Test is pressed twice, yet only one notice follows: the missing file is reported once.
    Click(f.Command11);
    Fakes().clock.Advance(100);
    Click(f.Command11);
    Fakes().clock.Advance(100);
    ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
    EXPECT_EQ(Fakes().dialogs.shown[0].kind, tylog::testing::ScriptedDialogs::Kind::Notice);
    EXPECT_EQ(Fakes().dialogs.shown[0].prompt, "The voice message of F1, " + dir.file("cq.wav") +
                                                   ", cannot be heard: there is no such file. Push-to-talk was not keyed.");
    // Nothing was keyed on COM3 and nothing played, and the focus still returned to Done.
    EXPECT_TRUE(Fakes().keyLines.Of("COM3", Signal::RTS).isEmpty());
    EXPECT_TRUE(tylog::testing::PlayedNames().isEmpty());
    EXPECT_EQ(f.ActiveControl(), &f.Command1);
}

// A port that cannot be opened: the box, then the hidden window shown modally until "Done" (loaded then
// when nothing had asked for it before); the message plays when it closes. A window on screen is not
// shown again.
TEST_F(PhoneWindow, AnInvalidPortShowsTheHiddenWindowModally) {
    ConnectVoiceWindow(); // as start-up connects it
    dir.write("cq.wav", tylog::testing::FakeSound::Wave(300));
    KeyerSettings.Voice.WaveFiles[0] = dir.file("cq.wav");
    KeyerSettings.Voice.SerialPort = "7";
    QStringList order;
    // Runs while the window is modal. It records the order, checks that nothing has played yet and
    // that the box shows port 7, then clicks Done, which ends the modal showing.
    platform().onModalShown = [&](vb::Form& shown) {
        order << QString("modal %1 after %2 boxes").arg(shown.Name).arg(Fakes().dialogs.shown.size());
        EXPECT_TRUE(tylog::testing::PlayedNames().isEmpty());
        EXPECT_EQ(PhoneFrm().Text10.Text(), "7");
        PhoneFrm().Command1_Click();
    };
    // The scripted OK answers the "Invalid port." box that comes before the modal window.
    Fakes().dialogs.AnswerMsgBox(vbOK);
    ASSERT_EQ(vb::IfLoaded<PhoneFrmWindow>(), nullptr);
    // 112 is the F1 key code, as the original comment says; the window is not loaded before this
    // call.
    VoiceKeyerEngine().FKeyPhone(112); // F1
    EXPECT_EQ(order, QStringList{"modal PhoneFrm after 1 boxes"});
    EXPECT_EQ(Fakes().dialogs.shown[0].title, "Invalid port.");
    // The message plays only once the modal window has closed.
    EXPECT_EQ(tylog::testing::PlayedNames(), QStringList{"cq"});
    PhoneFrmWindow& f = PhoneFrm();
    EXPECT_FALSE(f.isVisible());

    // With the window on screen, leaving the port box with another missing port shows the box
    // again but no second modal showing.
    ShowActive(f);
    Fakes().dialogs.AnswerMsgBox(vbOK);
    TypeAndLeave(f.Text10, "8");
    EXPECT_EQ(Fakes().dialogs.shown.size(), 2);
    EXPECT_EQ(order.size(), 1);
}

TEST_F(PhoneWindow, ScalesToTheScreen) {
    // The fake screen is twice the design size in each direction, so the window and its controls
    // double.
    Fakes().screen.width = 19200;
    Fakes().screen.height = 14400;
    Fakes().screen.workArea = QRectF(0, 0, 19200, 13680); // not used by this window
    PhoneFrmWindow design;
    PhoneFrmWindow& f = PhoneFrm();
    EXPECT_DOUBLE_EQ(f.Width(), design.Width() * 2);
    EXPECT_DOUBLE_EQ(f.Height(), design.Height() * 2);
    // The window is centred on the whole screen, not on the work area.
    EXPECT_DOUBLE_EQ(f.Left(), (19200 - f.Width()) / 2);
    EXPECT_DOUBLE_EQ(f.Top(), (14400 - f.Height()) / 2);
    EXPECT_DOUBLE_EQ(f.Option3.Top(), design.Option3.Top() * 2);
    EXPECT_DOUBLE_EQ(f.Command10.Width(), design.Command10.Width() * 2);
    // Fonts grow by 1.5, not by the factor of 2 used for sizes and positions.
    EXPECT_DOUBLE_EQ(f.Text1.FontSize(), design.Text1.FontSize() * 1.5);
}

TEST_F(PhoneWindow, ShowsTheSettingsAndKeepsThemCurrentWithoutDone) {
    KeyerSettings.Voice.WaveFiles[8] = "/home/op/test.wav";
    KeyerSettings.Voice.KeyingLine = 2;
    KeyerSettings.Voice.RepeatSeconds = "7";
    PhoneFrmWindow& f = PhoneFrm();
    EXPECT_EQ(f.Text9.Text(), "/home/op/test.wav");
    EXPECT_TRUE(f.Option3.Value());
    EXPECT_EQ(f.txtPHLoop.Text(), "7");

    ShowActive(f);
    Fakes().dialogs.AnswerOpen("/home/op/cq.wav");
    // Command2 browses for F1's file and puts the chosen path into the settings.
    Click(f.Command2);
    TypeAndLeave(f.Text10, "2");
    TypeAndLeave(f.Text11, "&h278");
    Click(f.Option1);
    const VoiceSettings& s = KeyerSettings.Voice;
    EXPECT_EQ(s.WaveFiles[0], "/home/op/cq.wav");
    EXPECT_EQ(s.SerialPort, "2");
    EXPECT_EQ(s.ParallelPort, "&H278");
    EXPECT_EQ(s.KeyingLine, 0);
    EXPECT_FALSE(dir.exists("wave2.txt")) << "only Done writes the file";
}
