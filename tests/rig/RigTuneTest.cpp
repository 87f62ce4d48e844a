// The tuning keypad, driven with keys and clicks inside its modal show: what it hands the radio link
// (recorded by the link's double; the engine's side is RadioCommandsTest), its entry filters, presets,
// steps and scan on the fake clock.
#include "platform/vb/Design.h"
#include "rig/RigTune.h"
#include "tests/logging/OutfrmFixture.h"
#include "tests/support/LinkDoubles.h"

#include <QRadioButton>
#include <functional>

using namespace tylog;
using namespace tylog::testing;

namespace {

// RecordingRadio stands in for the radio link: it records each frequency and mode the keypad hands
// over, and its polled and tuning flags steer what the keypad may send.
class RigTuneTest : public OutfrmFixture {
protected:
    void SetUp() override {
        OutfrmFixture::SetUp();
        // A radio type is set so that sends reach the link; later steps set "None" or "" to check
        // that nothing is sent without one.
        Station.RigType = "Kenwood";
    }

    // Runs `act` inside the keypad's modal show (opened by `open`), closes it with Done unless `act`
    // closed it, and expects it unloaded once the show returns.
    static void inKeypad(const std::function<void()>& open, const std::function<void(frmRigTuneWindow&)>& act) {
        bool shown = false;
        // The hook runs once the modal show has begun, so `act` works on the live keypad while
        // `open()` is still blocked in the show.
        platform().onModalShown = [&](vb::Form& f) {
            auto* keypad = dynamic_cast<frmRigTuneWindow*>(&f);
            // An ASSERT here only returns from the hook, so `shown` stays false and the check
            // after `open()` fails as well.
            ASSERT_NE(keypad, nullptr) << f.Name.toStdString();
            shown = true;
            // Activating the keypad and pumping events lets `keys()` reach its focused control.
            QApplication::setActiveWindow(keypad);
            Pump();
            act(*keypad);
            // Done is clicked only when `act` left the keypad loaded and shown, so a test that
            // closed it itself does not click a window already gone.
            if (vb::IfLoaded<frmRigTuneWindow>() && keypad->isVisible()) click(keypad->cmdDone);
        };
        open();
        // The hook is cleared so that a later modal show in the same test does not run this `act`
        // again.
        platform().onModalShown = nullptr;
        EXPECT_TRUE(shown);
        EXPECT_EQ(vb::IfLoaded<frmRigTuneWindow>(), nullptr) << "unloaded once its modal show returned";
    }
    static void inKeypad(const std::function<void(frmRigTuneWindow&)>& act) { inKeypad(ShowTuningKeypad, act); }

    static void click(vb::Control& c) { QTest::mouseClick(c.widget(), Qt::LeftButton); }
    static void type(vb::TextBox& box, const QString& text) {
        box.SetFocus();
        // The caret goes to the end so typed keys append: "1.8" with "x2" typed becomes "1.82"
        // once the filter drops the x.
        box.setSelStart(static_cast<int>(box.Text().size()));
        keys(text);
    }

    RecordingRadio radio;
};

} // namespace

TEST_F(RigTuneTest, IsLaidOutAsDesigned) {
    // Left unloaded, the form still holds its design values in twips, before the load scales them.
    frmRigTuneWindow k; // unloaded: the design before the load scales it
    std::vector<vb::ControlDesign> rows{
        {.control = k.cmdCW, .Caption = "&CW", .Top = 1200},       {.control = k.cmdUSB, .Caption = "&USB", .Top = 1200},
        {.control = k.cmdLSB, .Caption = "&LSB", .Top = 1200},     {.control = k.cmdAM, .Caption = "&AM", .Top = 1200},
        {.control = k.cmdFM, .Caption = "&FM", .Top = 1200},       {.control = k.cmdRTTY, .Caption = "&RTTY", .Top = 1200},
        {.control = k.txtFreq, .Caption = "", .Top = 1800, .TabIndex = 0},
        {.control = k.Command1, .Caption = "&Go", .Top = 1800},    {.control = k.Label2, .Caption = " UP", .Top = 2460},
        {.control = k.Label3, .Caption = " Down", .Top = 2940},    {.control = k.chkScan, .Caption = "Scan", .Top = 3600},
        {.control = k.txtFrom, .Caption = "1.8", .Top = 3600},     {.control = k.txtTo, .Caption = "54", .Top = 3600},
        {.control = k.Frame1, .Caption = "Scan Steps", .Top = 3960}, {.control = k.Option5, .Caption = "2.5 KHz"},
        {.control = k.Option1, .Caption = "500 Hz"},               {.control = k.Option2, .Caption = "100 Hz"},
        {.control = k.Option3, .Caption = "30 Hz"},                {.control = k.Option4, .Caption = "10 Hz"},
        {.control = k.cmdDone, .Caption = "&Done", .Top = 4560},
    };
    const char* bands = "160 80 60 40 30 20 17 15 12 10 6 2 1.25 70 33 23";
    const QStringList bandCaptions = QString(bands).split(' ');
    // Bands 160 to 10 form the top row at 120, bands 6 to 23 the second row at 600.
    for (int i = 0; i < 16; ++i) rows.push_back({.control = k.cmdBand[i], .Caption = bandCaptions[i], .Top = i < 8 ? 120.0 : 600.0});
    const char* steps[] = {"10 Hz", "10 Hz", "1 MHz", "1 MHz", "5 KHz", "5 KHz", "1 KHz", "1 KHz", "100 Hz", "100 Hz"};
    // Even indices sit on the up row at 2400 and odd indices on the down row at 2880; each pair
    // shares a caption.
    for (int i = 0; i < 10; ++i) rows.push_back({.control = k.cmdTune[i], .Caption = steps[i], .Top = i % 2 ? 2880.0 : 2400.0});
    // The differences are joined into one string and compared to "", so a failure prints every
    // mismatch at once.
    EXPECT_EQ(vb::DesignDifferences(k, {.Caption = " Change Frequency and Mode (Ctrl G (Go))", .ClientWidth = 4905, .ClientHeight = 5010}, rows)
                  .join('\n')
                  .toStdString(),
              "");
    // The up row reads 1 MHz to 10 Hz from the left, the down row under it the same.
    for (int i = 0; i < 5; ++i) {
        // Up-row indices in left-to-right order: 1 MHz, 5 KHz, 1 KHz, 100 Hz, 10 Hz; each partner
        // one index higher sits directly below.
        const int up[] = {2, 4, 6, 8, 0};
        EXPECT_EQ(k.cmdTune[up[i]].Left(), k.cmdTune[up[i] + 1].Left());
        if (i > 0) {
            EXPECT_GT(k.cmdTune[up[i]].Left(), k.cmdTune[up[i - 1]].Left());
        }
    }
}

TEST_F(RigTuneTest, CtrlGOpensItFreshEachTimeWithTheEntryFocused) {
    OutfrmWindow& w = open();
    // A second opening shows the keypad starts fresh: the "7.1" typed in the first opening is
    // gone.
    for (int opening = 0; opening < 2; ++opening) {
        QApplication::setActiveWindow(&w);
        w.txtCall.SetFocus();
        inKeypad([] { key(Qt::Key_G, Qt::ControlModifier); }, [](frmRigTuneWindow& k) {
            EXPECT_TRUE(k.ShownModal());
            EXPECT_EQ(k.Caption(), " Change Frequency and Mode (Ctrl G (Go))");
            EXPECT_TRUE(k.txtFreq.HasFocus()) << (k.ActiveControl() ? k.ActiveControl()->Name.toStdString() : "none");
            EXPECT_EQ(k.txtFreq.Text(), "");
            // An empty entry is no number, so every step button starts disabled.
            for (auto& [i, b] : k.cmdTune) EXPECT_FALSE(b->Enabled()) << i;
            EXPECT_EQ(k.chkScan.Value(), 0);
            EXPECT_EQ(k.txtFrom.Text(), "1.8");
            EXPECT_EQ(k.txtTo.Text(), "54");
            EXPECT_TRUE(k.Option4.Value());
            // Every scan tick below advances the fake clock by multiples of this 299 ms interval.
            EXPECT_EQ(k.Timer1.Interval(), 299);
            keys("7.1");
        });
    }
    // Ctrl+G only opened the keypad; the call box afterwards still takes keys, with "k" shown as
    // "K".
    EXPECT_EQ(w.txtCall.Text(), "") << "Ctrl+G typed nothing";
    QApplication::setActiveWindow(&w);
    w.txtCall.SetFocus();
    keys("k");
    EXPECT_EQ(w.txtCall.Text(), "K");
}

TEST_F(RigTuneTest, TheEntryTakesDigitsAndPointsAndEnterSendsIt) {
    inKeypad([&](frmRigTuneWindow& k) {
        // Letters are filtered out, so "14a.0x25" leaves "14.025", which is a number and enables
        // the steps.
        keys("14a.0x25");
        EXPECT_EQ(k.txtFreq.Text(), "14.025");
        for (auto& [i, b] : k.cmdTune) EXPECT_TRUE(b->Enabled()) << i;
        keys("\r");
        EXPECT_EQ(radio.tuned, std::vector<float>{14.025f});
        EXPECT_TRUE(k.txtFreq.HasFocus());
        // After the send the caret stays at the end of the six-character entry.
        EXPECT_EQ(k.txtFreq.SelStart(), 6);

        // "/" is taken, and makes the entry no number: no steps, Go sends nothing.
        keys("/");
        EXPECT_EQ(k.txtFreq.Text(), "14.025/");
        for (auto& [i, b] : k.cmdTune) EXPECT_FALSE(b->Enabled()) << i;
        click(k.Command1);
        keys("\r");
        // Neither the Go click nor Enter sent "14.025/", so the count is still the first send.
        EXPECT_EQ(radio.tuned.size(), 1u);

        // The scan limits filter alike; Enter there does nothing.
        type(k.txtFrom, "x2\r");
        EXPECT_EQ(k.txtFrom.Text(), "1.82");
        // Two backspaces clear "54", then "9/" is taken as typed.
        type(k.txtTo, "\b\b9/");
        EXPECT_EQ(k.txtTo.Text(), "9/");
        EXPECT_EQ(radio.tuned.size(), 1u);
    });
}

TEST_F(RigTuneTest, PresetsAndStepsWriteTheEntryAndSendIt) {
    inKeypad([&](frmRigTuneWindow& k) {
        // Button 10 is the 6 m preset; each preset click both writes the entry and sends it.
        click(k.cmdBand[10]);
        EXPECT_EQ(k.txtFreq.Text(), "52");
        click(k.cmdBand[0]);
        EXPECT_EQ(k.txtFreq.Text(), "1.9");
        click(k.cmdBand[15]);
        EXPECT_EQ(k.txtFreq.Text(), "1270");
        EXPECT_EQ(radio.tuned, (std::vector<float>{52, 1.9f, 1270}));

        k.txtFreq.setText("14.175");
        click(k.cmdTune[0]);
        // Button 0 is up 10 Hz: 14.175 + 0.00001 = 14.17501, and focus moves to Done.
        EXPECT_EQ(k.txtFreq.Text(), "14.17501");
        EXPECT_TRUE(k.cmdDone.HasFocus());
        k.txtFreq.setText("0.5");
        click(k.cmdTune[3]);
        // Down 1 MHz from 0.5 gives -0.5; the steps do not stop at zero.
        EXPECT_EQ(k.txtFreq.Text(), "-0.5");
        click(k.cmdTune[5]);
        // Button 5 is down 5 KHz: -0.5 - 0.005 = -0.505.
        EXPECT_EQ(k.txtFreq.Text(), "-0.505");
        EXPECT_EQ(radio.tuned, (std::vector<float>{52, 1.9f, 1270, 14.17501f, -0.5f, -0.505f}));

        // The mode buttons hand over the name alone, with or without a radio.
        click(k.cmdUSB);
        Station.RigType = "None";
        click(k.cmdRTTY);
        // Each mode is recorded with a frequency of 0, and RTTY is sent even with the type "None".
        EXPECT_EQ(radio.modes, (std::vector<std::pair<float, QString>>{{0.f, "USB"}, {0.f, "RTTY"}}));
        EXPECT_TRUE(k.cmdDone.HasFocus());

        // Without a radio the entry still works and nothing is sent.
        click(k.cmdBand[5]);
        click(k.cmdTune[6]);
        // The 20 m preset plus 1 KHz gives 14.176, yet with the type "None" neither is recorded.
        EXPECT_EQ(k.txtFreq.Text(), "14.176");
        Station.RigType = "";
        k.txtFreq.SetFocus();
        keys("\r");
        // Six sends in all: an empty radio type stops the Enter send as well.
        EXPECT_EQ(radio.tuned.size(), 6u);
    });
}

TEST_F(RigTuneTest, ScanClimbsByItsStepFromFromToToAndWrapsOnTheFakeClock) {
    inKeypad([&](frmRigTuneWindow& k) {
        // Three intervals pass with Scan unticked and nothing is sent.
        Fakes().clock.Advance(299 * 3);
        EXPECT_TRUE(radio.tuned.empty()) << "the timer works only while Scan is ticked";

        click(k.chkScan);
        EXPECT_EQ(k.txtFreq.Text(), "1.8");
        EXPECT_TRUE(k.Command1.HasFocus());
        Fakes().clock.Advance(299);
        // Ticking Scan writes From into the entry; one tick adds the 10 Hz step: 1.8 + 0.00001 =
        // 1.80001.
        EXPECT_EQ(k.txtFreq.Text(), "1.80001");
        EXPECT_EQ(radio.tuned, std::vector<float>{1.80001f});

        struct Case {
            vb::OptionButton& step;
            const char* from;
            const char* to;
            const char* start;
            std::vector<const char*> ticks;
        } cases[] = {
            {k.Option5, "1.8", "54", "53.999", {"1.8", "1.8025"}},
            {k.Option5, "1.8", "54", "53.9975", {"54.", "1.8"}}, // To itself takes one more step
            {k.Option1, "60", "54", "54", {"60.", "60."}},        // From above To
            {k.Option4, "1.8", "1300", "1270", {"1270.", "1270."}},  // below a single's resolution
            {k.Option3, "1.8", "1300", "1270", {"1270.", "1270."}},
            {k.Option2, "1.8", "1300", "1270", {"1270.00012", "1270.00024"}},
        };
        // Cases run in order on the same scan: 53.999 + 0.0025 passes 54 and wraps to From; from
        // 54, a 500 Hz step passes To, so From 60 is held; at 1270, 10 Hz and 30 Hz are lost to
        // float rounding, while 100 Hz rounds to 1270.00012 a tick.
        for (Case& c : cases) {
            c.step.setValue(true);
            k.txtFrom.setText(c.from);
            k.txtTo.setText(c.to);
            k.txtFreq.setText(c.start);
            for (const char* t : c.ticks) {
                Fakes().clock.Advance(299);
                EXPECT_EQ(k.txtFreq.Text(), t) << c.start << " to " << c.to;
            }
        }
        // One tick before the cases plus two ticks for each of the six cases gives 13 sends.
        EXPECT_EQ(radio.tuned.size(), 13u);

        // While the last step is still on its way to the radio the scan waits for it.
        radio.tuning = true;
        // While `radio.tuning` is set, ticks pass without stepping or sending.
        Fakes().clock.Advance(299 * 2);
        EXPECT_EQ(k.txtFreq.Text(), "1270.00024");
        radio.tuning = false;
        Fakes().clock.Advance(299);
        // Once clear, the next tick steps again by about 0.00012 and makes the 14th send.
        EXPECT_EQ(k.txtFreq.Text(), "1270.00037");
        EXPECT_EQ(radio.tuned.size(), 14u);

        // Any key stops it, and still reaches its box; the scan does not start again.
        type(k.txtFrom, "5");
        // The key unticks Scan and still lands in From, giving "1.85"; focus moves to Go.
        EXPECT_EQ(k.chkScan.Value(), 0);
        EXPECT_EQ(k.txtFrom.Text(), "1.85");
        EXPECT_TRUE(k.Command1.HasFocus());
        Fakes().clock.Advance(299 * 3);
        // With Scan off, three more intervals send nothing.
        EXPECT_EQ(radio.tuned.size(), 14u);
    });
}

TEST_F(RigTuneTest, GoWithNoRadioPolledSaysSoOnceAnOpening) {
    radio.polled = false;
    for (int opening = 0; opening < 2; ++opening)
        inKeypad([&](frmRigTuneWindow& k) {
            // With no radio polled, Enter and a preset in the same opening bring one notice
            // between them, so two openings give two.
            type(k.txtFreq, "14.025\r");
            click(k.cmdBand[5]);
        });
    EXPECT_TRUE(radio.tuned.empty());
    ASSERT_EQ(Fakes().dialogs.shown.size(), 2u);
    for (const auto& told : Fakes().dialogs.shown) {
        EXPECT_EQ(told.kind, ScriptedDialogs::Kind::Notice);
        EXPECT_EQ(told.title, "No radio is polled");
        EXPECT_EQ(told.prompt, "No radio is polled, so Go tunes nothing. Options > Rig Interface (Ctrl+R), Test "
                               "starts polling.");
    }

    // A polled radio is tuned, and nothing is said.
    radio.polled = true;
    // The dialog record is cleared so the polled run can show that it says nothing.
    Fakes().dialogs.shown.clear();
    inKeypad([&](frmRigTuneWindow& k) { type(k.txtFreq, "14.025\r"); });
    EXPECT_EQ(radio.tuned, std::vector<float>{14.025f});
    EXPECT_TRUE(Fakes().dialogs.shown.empty());
}
