/*
 * Builds the WinKey setup window and ties its controls to KeyerSettings.WinKey and to the external
 * keyer engine. Typing in a setting box writes the text straight into the settings. Leaving the
 * box asks the engine to send that one value. Clicking an option stores its code and, while a
 * device version is known, has the engine apply the settings. Open and Close go to the engine,
 * whose OpenFinished, DeviceClosed and SettingsRepaired signals come back to update the status and
 * version labels or redraw the boxes. Done writes the settings file and hides the window, and
 * unloading closes the device.
 */
#include "keying/WinKeySetup.h"
#include "core/ProcessState.h"
#include "core/SaveReports.h"
#include "keying/ExternalKeyer.h"
#include "keying/KeyerBoxes.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "keying/WinKeyProtocol.h"
#include "keying/WinKeySettings.h"
#include "platform/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/vb/FormScaling.h"
#include "platform/vb/KeyFilters.h"

namespace tylog {

frmWinKeyWindow::frmWinKeyWindow() : vb::Form("frmWinKey") {
    // The design is applied first so the controls exist. The defaults are set before wireEvents,
    // so setting them runs no Click handler and leaves KeyerSettings untouched.
    vb::ApplyDesign(*this, Design(), DesignTable());
    // The defaults before any file: "Tone" and "Iambic B" (codes 6 and 0).
    optTone.setValue(true);
    optIambicB.setValue(true);
    wireEvents();
}

vb::FormDesign frmWinKeyWindow::Design() {
    return {.Caption = " WinKey Setup", .ClientWidth = 7200, .ClientHeight = 5940, .BorderStyle = 3, .FontName = "Arial"};
}

// The text boxes' captions are only their first texts; Form_Load's ShowSettings replaces them with
// the settings. Labels carry no tab index, and the option rows sit at small offsets inside their
// frames.
std::vector<vb::ControlDesign> frmWinKeyWindow::DesignTable() {
    const vb::ControlLook bold{.FontBold = true};
    return {
        // control        caption            left  top   width height tab
        {lblComPort, "Com Port:", 120, 165, 975, 255},
        {txtWKComPort, "5", 1140, 120, 615, 315, 0},
        {cmdOpenWinkey, "Open", 1920, 90, 975, 375, 1},
        {cmdCloseWinkey, "Close", 3000, 90, 975, 375, 2},
        {lblStatusCaption, "WinKey Status:", 120, 600, 1335, 255},
        {lblOpenStatus, "Closed", 1500, 600, 2400, 255, {}, bold},
        {lblVersionCaption, "WinKey Version:", 120, 900, 1335, 255},
        {lblVersion, "Version #", 1500, 900, 2400, 255, {}, bold},

        {lblSettings, "Settings:", 120, 1320, 1335, 255, {}, bold},
        {lblWPM, "WPM:", 120, 1695, 855, 255},
        {txtWKWPM, "18", 1020, 1650, 615, 315, 3},
        {lblWPMHelp, "Up / down arrows from main form change speeds.", 1740, 1695, 5340, 255},
        {lblWeight, "Weight:", 120, 2115, 855, 255},
        {txtWeight, "50", 1020, 2070, 615, 315, 4},
        {lblWeightHelp, "Proportional amount added or subtracted (50 is standard).", 1740, 2115, 5340, 255},
        {lblLeadIn, "Lead In:", 120, 2535, 855, 255},
        {txtLeadIn, "0", 1020, 2490, 615, 315, 5},
        {lblLeadInHelp, "Lead in time for transmitter (10 ms increments).", 1740, 2535, 5340, 255},
        {lblTail, "Tail:", 120, 2955, 855, 255},
        {txtTail, "0", 1020, 2910, 615, 315, 6},
        {lblTailHelp, "Tail time after keying has stopped (10 ms increments).", 1740, 2955, 5340, 255},
        {lblRatio, "Ratio:", 120, 3375, 855, 255},
        {txtRatio, "50", 1020, 3330, 615, 315, 7},
        {lblRatioHelp, "Ratio of dits to dahs (Range: 33 - 66).", 1740, 3375, 5340, 255},

        {fraMode, "Keyer Mode", 120, 3840, 3375, 1335},
        {optIambicA, "Iambic A", 150, 270, 3000, 255, 8},
        {optIambicB, "Iambic B", 150, 525, 3000, 255, 9},
        {optUltimatic, "Ultimatic", 150, 780, 3000, 255, 10},
        {optBug, "Bug Keyer", 150, 1035, 3000, 255, 11},
        {fraPin, "Pin 5 Configuration", 3600, 3840, 3480, 1335},
        {optPTT, "PTT", 150, 270, 3180, 255, 12},
        {optTone, "Tone", 150, 525, 3180, 255, 13},
        {optKey5Off3Out, "P5 Off, P3 Key Out", 150, 780, 3180, 255, 14},
        {optKey5Out3Off, "P5 Key Out, P3 Off", 150, 1035, 3180, 255, 15},

        {Command3, "Test", 120, 5400, 1095, 375, 16},
        {cmdStop, "Stop", 1320, 5400, 1095, 375, 17},
        {cmdDone, "&Done", 5985, 5400, 1095, 375, 18},
    };
}

// The order must match kWinKeyPinCodes, because wireEvents and ShowSettings pair button i with
// code i.
std::array<vb::OptionButton*, 4> frmWinKeyWindow::pinOptions() {
    return {&optPTT, &optTone, &optKey5Off3Out, &optKey5Out3Off};
}

// The order must match kWinKeyModeCodes, for the same pairing by index.
std::array<vb::OptionButton*, 4> frmWinKeyWindow::modeOptions() {
    return {&optIambicA, &optIambicB, &optUltimatic, &optBug};
}

void frmWinKeyWindow::wireEvents() {
    // All six boxes, the port box included, accept only digits through KeyDigitsOnly.
    for (vb::TextBox* box : {&txtWKComPort, &txtWKWPM, &txtWeight, &txtLeadIn, &txtTail, &txtRatio})
        box->KeyPress = [](int& KeyAscii) { KeyDigitsOnly(KeyAscii); };
    // The texts are in force as typed; leaving a box applies its rule.
    txtWKWPM.Change = [this] { KeyerSettings.WinKey.Speed = txtWKWPM.Text(); };
    txtWeight.Change = [this] { KeyerSettings.WinKey.Weight = txtWeight.Text(); };
    txtLeadIn.Change = [this] { KeyerSettings.WinKey.LeadIn = txtLeadIn.Text(); };
    txtTail.Change = [this] { KeyerSettings.WinKey.Tail = txtTail.Text(); };
    txtRatio.Change = [this] { KeyerSettings.WinKey.Ratio = txtRatio.Text(); };
    // The port is taken only on leaving the box, where WinKeyPortBox may also rewrite the text.
    txtWKComPort.LostFocus = [this] { txtWKComPort_LostFocus(); };
    txtWKWPM.LostFocus = [] { ExternalKeyerEngine().SendSpeed(); };
    txtWeight.LostFocus = [] { ExternalKeyerEngine().SendWeight(); };
    txtLeadIn.LostFocus = [] { ExternalKeyerEngine().SendLeadIn(); };
    txtTail.LostFocus = [] { ExternalKeyerEngine().SendTail(); };
    txtRatio.LostFocus = [] { ExternalKeyerEngine().SendRatio(); };

    const std::array<vb::OptionButton*, 4> pins = pinOptions(), modes = modeOptions();
    // Pin i and mode i share one pass. Each lambda captures its own i by value, so every button
    // keeps its own code.
    for (size_t i = 0; i < 4; ++i) {
        vb::OptionButton* pin = pins[i];
        vb::OptionButton* mode = modes[i];
        pin->Click = [this, pin, i] { optionClicked(*pin, kWinKeyPinCodes[i], true); };
        mode->Click = [this, mode, i] { optionClicked(*mode, kWinKeyModeCodes[i], false); };
    }

    cmdOpenWinkey.Click = [this] { cmdOpenWinkey_Click(); };
    cmdCloseWinkey.Click = [this] { cmdCloseWinkey_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    cmdStop.Click = [this] { cmdStop_Click(); };
    cmdDone.Click = [this] { cmdDone_Click(); };
    // As a Cancel button, Done also answers the Escape key.
    cmdDone.Cancel = true;

    // With this window as the context object, Qt drops these connections when the window is
    // destroyed.
    ExternalKeyer& keyer = ExternalKeyerEngine();
    QObject::connect(&keyer, &ExternalKeyer::OpenFinished, this, [this](int code) { openFinished(code); });
    QObject::connect(&keyer, &ExternalKeyer::DeviceClosed, this, [this] { deviceClosed(); });
    QObject::connect(&keyer, &ExternalKeyer::SettingsRepaired, this, [this] { ShowSettings(); });
}

void frmWinKeyWindow::Form_Load() {
    // Scaled as the CW window it opens from is, so its text is the same size.
    Screen& screen = *platform().screen;
    ScaleToolWindow(*this, screen.WorkArea(), screen.Width());
    // The start-up read the settings; the speed is the CW speed of the moment the window loads.
    WinKeySettings& s = KeyerSettings.WinKey;
    // SpeedFollowsCW is set by a successful Done, so the next load takes the CW speed again.
    if (s.SpeedFollowsCW) s.Speed = KeyerSettings.CW.Speed;
    ShowSettings();
}

void frmWinKeyWindow::ShowSettings() {
    const WinKeySettings s = KeyerSettings.WinKey; // a copy: the boxes write back into it as they change
    // The port box shows the port that will be used ("07" may stay for 7).
    const WinKeyPortOutcome shown = WinKeyPortBox(txtWKComPort.Text());
    // The text is reset only when the box needs repair or names another port. If the settings hold
    // 7, a box reading "07" is left as typed.
    if (shown.repair || shown.port != s.ComPort) txtWKComPort.setText(QString::number(s.ComPort));
    const std::pair<vb::TextBox*, QString> boxes[] = {
        {&txtWKWPM, s.Speed}, {&txtWeight, s.Weight}, {&txtLeadIn, s.LeadIn}, {&txtTail, s.Tail}, {&txtRatio, s.Ratio}};
    // A box is only rewritten when its text differs, so no needless Change runs. Any Change that
    // does run writes into KeyerSettings, not into the copy s read here.
    for (const auto& [box, text] : boxes)
        if (box->Text() != text) box->setText(text);
    // A code no option has selects none anew: the option shown stays while the code is kept.
    const std::array<vb::OptionButton*, 4> pins = pinOptions(), modes = modeOptions();
    for (size_t i = 0; i < 4; ++i) {
        // Only an option not yet selected is set, and one whose code matches nothing leaves the
        // current selection as it is.
        if (kWinKeyPinCodes[i] == s.PinConfig && !pins[i]->Value()) pins[i]->setValue(true);
        if (kWinKeyModeCodes[i] == s.Mode && !modes[i]->Value()) modes[i]->setValue(true);
    }
}

void frmWinKeyWindow::optionClicked(vb::OptionButton& option, int code, bool pin) {
    // Ignores a Click on an option that is not selected, so only the chosen button writes its
    // code.
    if (!option.Value()) return;
    (pin ? KeyerSettings.WinKey.PinConfig : KeyerSettings.WinKey.Mode) = code;
    // A nonzero WinKeyVersion is the version openFinished shows. Without one, the code is only
    // stored.
    if (Keyer.WinKeyVersion != 0) ExternalKeyerEngine().ApplyWinKeySettings();
}

void frmWinKeyWindow::txtWKComPort_LostFocus() {
    const WinKeyPortOutcome o = WinKeyPortBox(txtWKComPort.Text());
    // The port is stored even when the text needs repair; the repair then replaces what the box
    // shows.
    KeyerSettings.WinKey.ComPort = o.port;
    if (o.repair) txtWKComPort.setText(*o.repair);
}

void frmWinKeyWindow::focusDone() {
    // openFinished and Close can run while the window is hidden, so focus moves to Done only while
    // it shows.
    if (isVisible()) cmdDone.SetFocus();
}

void frmWinKeyWindow::cmdOpenWinkey_Click() {
    try {
        // The outcome arrives later through OpenFinished; only a thrown VbError is reported here.
        ExternalKeyerEngine().OpenDevice();
    } catch (const VbError& e) {
        MsgBox(e.Description, vbOKOnly, QStringLiteral("Error!"));
    }
}

void frmWinKeyWindow::openFinished(int code) {
    // A code with no status text leaves the label as it was.
    if (const std::optional<QString> text = winkey::StatusText(code)) lblOpenStatus.setCaption(*text);
    // AlreadyOpen leaves the version label and the focus unchanged.
    if (code == winkey::AlreadyOpen) return;
    if (Keyer.WinKeyVersion > 0) lblVersion.setCaption(QStringLiteral("Version # ") + QString::number(Keyer.WinKeyVersion));
    focusDone();
}

void frmWinKeyWindow::cmdCloseWinkey_Click() {
    ExternalKeyerEngine().CloseDevice();
    focusDone();
}

void frmWinKeyWindow::deviceClosed() {
    lblOpenStatus.setCaption(QStringLiteral("Closed"));
    lblVersion.setCaption(QStringLiteral("Version #"));
}

void frmWinKeyWindow::Command3_Click() {
    const bool wasEmpty = Keyer.CWBuffer.isEmpty();
    Keyer.CWBuffer += QStringLiteral("VVV TEST DE ") + Station.OwnCall;
    // Text still waiting goes first; the test message follows it in the same hand-over.
    if (wasEmpty) ExternalKeyerEngine().Transmit();
    cmdDone.SetFocus();
}

void frmWinKeyWindow::cmdStop_Click() {
    // Clears the device's own buffer as well as the local one, so neither queued nor pending text
    // is sent.
    ExternalKeyerEngine().Device().ClearBuffer();
    Keyer.CWBuffer.clear();
    cmdDone.SetFocus();
}

void frmWinKeyWindow::cmdDone_Click() {
    // The path is worked out once, so the write and both reports name the same file.
    const QString path = WinKeySettingsPath();
    try {
        WriteWinKeySettings(path, KeyerSettings.WinKey);
        // Whole in the file now: the speed follows the CW speed at a later load, as a whole file's does.
        KeyerSettings.WinKey.SpeedFollowsCW = true;
        ReportSaveSuccess(path);
    } catch (const VbError& e) {
        // The old file stays whole; the window closes all the same, and the operator is told.
        ReportSaveFailure(path, e, QStringLiteral("The external keyer's settings"));
    }
    Hide();
}

void frmWinKeyWindow::Form_Unload(int& Cancel) {
    (void)Cancel;
    // The device closes with the window; the next text sent opens it again.
    if (ExternalKeyer* keyer = ExternalKeyerIfMade()) keyer->CloseDevice();
}

} // namespace tylog
