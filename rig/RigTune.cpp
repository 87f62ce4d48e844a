/*
 * A tuning keypad: an MHz entry whose value Go sends to the radio link, band buttons that fill in
 * a preset, step buttons that add or take away a step, and mode buttons. Every frequency change,
 * and every scan tick, goes through Command1_Click. It parses the entry as a single and sends it
 * only while a configured radio is polled; otherwise it gives one notice. The scan runs on Timer1,
 * moving the entry by the chosen step and wrapping from To back to From. ShowTuningKeypad shows
 * the window modally and unloads it once it closes.
 */
#include "rig/RigTune.h"
#include "core/ProcessState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/ValueFile.h"
#include "platform/vb/Design.h"
#include "platform/vb/FormScaling.h"
#include "rig/RadioLink.h"
#include "rig/RadioTypes.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tylog {

namespace {

// The band presets, as the entry shows them.
constexpr const char* kBandCaptions[16] = {"160", "80", "60", "40", "30", "20", "17", "15",
                                           "12",  "10", "6",  "2",  "1.25", "70", "33", "23"};
// Same index as kBandCaptions: button 3 shows "40" and puts "7.15" in the entry.
constexpr const char* kBandPresets[16] = {"1.9", "3.75", "5.368", "7.15", "10.13", "14.175", "18.118", "21.225",
                                          "24.94", "28.5", "52", "146", "223.5", "435", "915", "1270"};
// The steps by button index: even up, odd down.
constexpr const char* kTuneCaptions[10] = {"10 Hz", "10 Hz", "1 MHz", "1 MHz", "5 KHz",
                                           "5 KHz", "1 KHz", "1 KHz", "100 Hz", "100 Hz"};
// Steps in MHz, in the same index order as kTuneCaptions: 0.00001 is 10 Hz and 0.005 is 5 kHz.
constexpr double kTuneSteps[10] = {0.00001, -0.00001, 1, -1, 0.005, -0.005, 0.001, -0.001, 0.0001, -0.0001};

std::optional<double> number(const QString& text) {
    double v = 0;
    if (!ParseNumber(text, &v)) return std::nullopt;
    return v;
}

// A number a single can hold, as Go and the scan take it.
std::optional<float> single(const QString& text) {
    const auto v = number(text);
    // Larger magnitudes give no value, so a text such as 1e39 makes Go and the scan do nothing.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

bool radioConfigured() { return RigTypeWantsLink(Station.RigType); }

} // namespace

// Fifteen significant digits hide the binary error of a sum: 14.175 + 0.001 shows as 14.176.
// toUpper turns an exponent's 'e' into 'E'.
QString KeypadStepText(double mhz) { return QString::number(mhz, 'g', 15).toUpper(); }

// Five decimals, trailing zeros dropped and a leading zero removed: 14.17 gives "14.17", 0.5 gives
// ".5" and 54 gives "54." with its point kept.
QString KeypadScanText(float mhz) {
    const double v = static_cast<double>(mhz);
    QString digits = QString::number(std::fabs(v), 'f', 5);
    while (digits.endsWith('0')) digits.chop(1);
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
    // A value that rounds to nothing, such as -0.000001, becomes "." with no minus sign.
    return v < 0 && digits != QLatin1String(".") ? '-' + digits : digits;
}

frmRigTuneWindow::frmRigTuneWindow() : vb::Form("frmRigTune") {
    for (int i = 0; i < 16; ++i) cmdBand.Add(*this, "cmdBand", i);
    // Made in the order the rows show them: the up row, then the down row.
    for (int i : {2, 4, 6, 8, 0, 3, 5, 7, 9, 1}) cmdTune.Add(*this, "cmdTune", i);

    std::vector<vb::ControlDesign> rows{
        // control  caption  left  top   width height tab
        {Label1, "Frequency in MHz:", 120, 1845, 1455, 255},
        {txtFreq, "", 1680, 1800, 1575, 315, 0},
        {Command1, "&Go", 3540, 1800, 1215, 375, 1},
        {Label2, " UP", 120, 2460, 615, 255},
        {Label3, " Down", 120, 2940, 615, 255},
        {chkScan, "Scan", 120, 3600, 855, 255},
        {Label4, "From:", 1080, 3600, 555, 255},
        {txtFrom, "1.8", 1680, 3600, 855, 285},
        {Label5, "To:", 2640, 3600, 375, 255},
        {txtTo, "54", 3120, 3600, 855, 285},
        {Frame1, "Scan Steps", 120, 3960, 4635, 495},
        {Option5, "2.5 KHz", 60, 200, 855, 255},
        {Option1, "500 Hz", 960, 200, 855, 255},
        {Option2, "100 Hz", 1860, 200, 855, 255},
        {Option3, "30 Hz", 2760, 200, 855, 255},
        {Option4, "10 Hz", 3660, 200, 855, 255},
        {cmdDone, "&Done", 1845, 4560, 1215, 375, 2},
        {Line1, {}, 120, 1080, 4785, 1080},
        {Line2, {}, 120, 1680, 4785, 1680},
        {Line3, {}, 120, 2280, 4785, 2280},
        {Line4, {}, 120, 3360, 4785, 3360},
    };
    for (int i = 0; i < 16; ++i)
        rows.push_back({cmdBand[i], kBandCaptions[i], 120.0 + 585 * (i % 8), i < 8 ? 120.0 : 600.0, 540, 375});
    vb::CommandButton* modes[] = {&cmdCW, &cmdUSB, &cmdLSB, &cmdAM, &cmdFM, &cmdRTTY};
    const char* modeCaptions[] = {"&CW", "&USB", "&LSB", "&AM", "&FM", "&RTTY"};
    for (int i = 0; i < 6; ++i) rows.push_back({*modes[i], modeCaptions[i], 120.0 + 780 * i, 1200, 735, 375});
    // Column i holds up[i] over down[i], so each step's up and down buttons are stacked.
    const int up[] = {2, 4, 6, 8, 0}, down[] = {3, 5, 7, 9, 1};
    for (int i = 0; i < 5; ++i) {
        rows.push_back({cmdTune[up[i]], kTuneCaptions[up[i]], 840.0 + 795 * i, 2400, 735, 375});
        rows.push_back({cmdTune[down[i]], kTuneCaptions[down[i]], 840.0 + 795 * i, 2880, 735, 375});
    }
    vb::ApplyDesign(*this,
                    {.Caption = " Change Frequency and Mode (Ctrl G (Go))", .ClientWidth = 4905, .ClientHeight = 5010,
                     .BorderStyle = 3},
                    rows);
    // Keys reach Form_KeyPress before the control, which lets any key stop the scan.
    KeyPreview = true;
    Option4.setValue(true);
    // The step buttons stay off until txtFreq_Change finds a number in the entry.
    for (auto& [i, b] : cmdTune) b->setEnabled(false);

    for (auto& [index, b] : cmdBand) {
        // The index is copied so each lambda captures its own value.
        const int i = index;
        b->Click = [this, i] { cmdBand_Click(i); };
    }
    for (auto& [index, b] : cmdTune) {
        const int i = index;
        b->Click = [this, i] { cmdTune_Click(i); };
    }
    cmdCW.Click = [this] { ChangeMode("CW"); };
    cmdUSB.Click = [this] { ChangeMode("USB"); };
    cmdLSB.Click = [this] { ChangeMode("LSB"); };
    cmdAM.Click = [this] { ChangeMode("AM"); };
    cmdFM.Click = [this] { ChangeMode("FM"); };
    cmdRTTY.Click = [this] { ChangeMode("RTTY"); };
    Command1.Click = [this] { Command1_Click(); };
    cmdDone.Click = [this] { Hide(); };
    // Escape presses Done, which hides the window.
    cmdDone.Cancel = true;
    txtFreq.Change = [this] { txtFreq_Change(); };
    txtFreq.KeyPress = [this](int& k) { txtFreq_KeyPress(k); };
    // The scan limits take what the entry takes, and Enter there does nothing.
    auto limits = [](int& k) {
        // Backspace (8) and character codes 46 to 57 pass; any other key is set to 0 and dropped.
        if (k != 8 && (k < 46 || k > 57)) k = 0;
    };
    txtFrom.KeyPress = limits;
    txtTo.KeyPress = limits;
    chkScan.Click = [this] { chkScan_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmRigTuneWindow::Form_Load() {
    Screen& screen = *platform().screen;
    ScaleToolWindow(*this, QRectF(0, 0, screen.Width(), screen.Height()), screen.Width());
}

// Any key while scanning stops the scan, and still reaches the control.
void frmRigTuneWindow::Form_KeyPress(int& KeyAscii) {
    (void)KeyAscii;
    // KeyAscii is left as it is, so the key still reaches the focused control.
    if (chkScan.Value() == 1) chkScan.setValue(0);
}

void frmRigTuneWindow::Command1_Click() {
    const auto mhz = single(txtFreq.Text());
    if (!mhz) return;
    // Both checks must pass: a radio type that wants a link and a link that is polling.
    if (radioConfigured() && radioLink().Polled()) {
        radioLink().ChangeFrequency(*mhz);
        return;
    }
    // Said once an opening: the keypad still works as a calculator, and the scan goes on.
    if (notPolledTold_) return;
    notPolledTold_ = true;
    platform().dialogs->Notice("No radio is polled, so Go tunes nothing. Options > Rig Interface (Ctrl+R), Test "
                               "starts polling.",
                               "No radio is polled");
}

void frmRigTuneWindow::cmdBand_Click(int Index) {
    // The preset goes in as text and is sent at once through Go.
    txtFreq.setText(kBandPresets[Index]);
    Command1_Click();
}

void frmRigTuneWindow::cmdTune_Click(int Index) {
    const auto mhz = number(txtFreq.Text());
    if (!mhz) return;
    // The step is added to the entry parsed as a double, not as a single; Go then narrows the
    // result.
    txtFreq.setText(KeypadStepText(*mhz + kTuneSteps[Index]));
    Command1_Click();
    cmdDone.SetFocus();
}

void frmRigTuneWindow::ChangeMode(const char* mode) {
    radioLink().ChangeMode(0, mode);
    cmdDone.SetFocus();
}

void frmRigTuneWindow::txtFreq_Change() {
    // Any text that parses as a number enables all ten step buttons; anything else disables them.
    const bool numeric = number(txtFreq.Text()).has_value();
    for (auto& [i, b] : cmdTune) b->setEnabled(numeric);
}

void frmRigTuneWindow::txtFreq_KeyPress(int& KeyAscii) {
    // Enter is swallowed and runs Go. Focus then returns to the entry with the caret at its end,
    // so typing can go on.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        Command1_Click();
        txtFreq.SetFocus();
        txtFreq.setSelStart(static_cast<int>(txtFreq.Text().size()));
        return;
    }
    if (KeyAscii != 8 && (KeyAscii < 46 || KeyAscii > 57)) KeyAscii = 0;
}

void frmRigTuneWindow::chkScan_Click() {
    // When a scan starts from a non-numeric entry, it starts at From.
    if (chkScan.Value() == 1 && !number(txtFreq.Text())) txtFreq.setText(txtFrom.Text());
    Command1.SetFocus();
}

double frmRigTuneWindow::scanStep() const {
    if (Option5.Value()) return 0.0025;
    if (Option1.Value()) return 0.0005;
    if (Option2.Value()) return 0.0001;
    if (Option3.Value()) return 0.00003;
    // Option4 (10 Hz) is the choice the constructor selects; with no option set this is also the
    // fallback.
    return 0.00001;
}

void frmRigTuneWindow::Timer1_Timer() {
    if (chkScan.Value() != 1) return;
    const auto from = single(txtFrom.Text()), to = single(txtTo.Text()), now = single(txtFreq.Text());
    // A non-numeric From, To or entry pauses the scan until all three parse; the box stays
    // checked.
    if (!from || !to || !now) return;
    // The radio takes one step at a time: while the last one is still on its way the scan waits, as
    // it would while a command held the window.
    if (radioConfigured() && radioLink().Tuning()) return;
    float next = *now + static_cast<float>(scanStep());
    // Past To, the scan wraps: with To 54 and a 2.5 kHz step, 53.999 becomes 54.0015, which is
    // past 54, so the entry goes back to From.
    if (next > *to) next = *from;
    // A non-finite sum leaves the text unchanged, but Go is still called with the current entry.
    if (std::isfinite(next)) txtFreq.setText(KeypadScanText(next));
    Command1_Click();
}

void ShowTuningKeypad() {
    frmRigTune().Show(vb::vbModal);
    // The window is unloaded only if it is still loaded after the modal show returns.
    if (auto* keypad = vb::IfLoaded<frmRigTuneWindow>()) vb::Unload(*keypad);
}

} // namespace tylog
