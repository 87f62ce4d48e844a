/*
 * Runs the radio setup window: it lays out the controls, writes each choice straight into
 * RigSettings or Station.RigType, shows the stored settings at load, and hands Test, End Test and
 * tuning to the RadioEngine it owns. The engine's signals update the window's labels (polling
 * state, decoded frequency and mode, the raw reply) and, through ConnectToLoggingWindow, the
 * logging window. A serial choice, a new radio type or focus on a query box first ends polling, so
 * only the next Test uses the new values. RigControlLink lets the rest of the program tune or poll
 * through this window's engine. The close box only hides the window; Form_Unload, at the program's
 * end, unloads the engine.
 */
#include "rig/RigControlfrm.h"
#include "core/LoggingWindowLink.h"
#include "core/ProcessState.h"
#include "core/SaveReports.h"
#include "core/StationSettingsFile.h"
#include "platform/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Session.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "platform/vb/Design.h"
#include "platform/vb/FormScaling.h"
#include "rig/FrequencyTest.h"
#include "rig/RigHex.h"
#include "rig/RigSettingsFile.h"

namespace tylog {

namespace {

// Label10's text; it is shown when the chosen type's preset has addressNote, or addressNoteAtLoad
// when the settings are shown at load.
const char* const kIcomNote = "Icom radio users will have to replace the 64 in the string with the ID for your "
                              "particular radio.  Please check your Icom user's manual for details.";
// Label2's caption while polling; PollingStarts puts it back because PortLost replaces it.
const char* const kPollingRig = "Polling Rig";

// The poll rate's buttons and letters.
struct PollChoice {
    // A pointer to a member, so the same table serves wireEvents (the click handlers) and
    // ShowSettings (checking the stored rate) on this window.
    vb::OptionButton RigControlfrmWindow::*button;
    // Stored in RigSettings.RigPollRate and matched exactly in ShowSettings; a letter that matches
    // no entry leaves all four buttons unchecked.
    const char* letter;
};
constexpr PollChoice kPollRates[] = {
    {&RigControlfrmWindow::optPollFast, "F"},
    {&RigControlfrmWindow::optPollMed, "M"},
    {&RigControlfrmWindow::optPollSlow, "S"},
    {&RigControlfrmWindow::optReallySlow, "R"},
};

} // namespace

// Fixed five decimals, with the leading zero dropped only below 1 MHz: 0.475 gives "0.47500" and
// then ".47500", while 14.025 gives "14.02500".
QString RigFrequencyLabel(float mhz) {
    QString text = QString::number(static_cast<double>(mhz), 'f', 5);
    if (text.startsWith("0.")) text.remove(0, 1);
    return text;
}

// The serial_ tables link each button to the text stored in the settings; they are filled before
// wireEvents, which reads them to build the handlers.
RigControlfrmWindow::RigControlfrmWindow() : vb::Form("RigControlfrm") {
    // wireEvents pads these to five characters before storing them, so "1200" is stored as "1200
    // ".
    serial_.Baud = {{&optBaud12, "1200"},   {&optBaud24, "2400"},   {&optBaud48, "4800"},
                    {&optBaud96, "9600"},   {&optBaud144, "14400"}, {&optBaud192, "19200"},
                    {&optBaud288, "28800"}, {&optBaud384, "38400"}, {&optBaud560, "56000"}};
    serial_.Parity = {{&optParityOdd, "O"}, {&optParityNone, "N"}, {&optParityEven, "E"}};
    serial_.DataBits = {{&optData7, "7"}, {&optData8, "8"}};
    serial_.StopBits = {{&optStop1, "1"}, {&optStop2, "2"}};
    serial_.Power = {{&optPowerNone, "N"}, {&optPowerRTS, "R"}, {&optPowerDTR, "D"}};
    layOut();
    wireEvents();
    connectEngine();
}

// Removes only the connections whose receiver is this window; the logging-window connections,
// whose context is the engine, are untouched.
RigControlfrmWindow::~RigControlfrmWindow() { engine_.disconnect(this); }

void RigControlfrmWindow::connectEngine() {
    using W = RigControlfrmWindow;
    using E = RadioEngine;
    connect(&engine_, &E::PollingStarts, this, &W::PollingStarts);
    connect(&engine_, &E::PortOpenFailed, this, &W::PortOpenFailed);
    connect(&engine_, &E::PollingFailed, this, &W::PollingFailed);
    connect(&engine_, &E::PollingEnded, this, &W::PollingEnded);
    connect(&engine_, &E::ReplyRead, this, &W::ReplyRead);
    connect(&engine_, &E::PortLost, this, &W::PortLost);
    connect(&engine_, &E::NoResponse, this, &W::NoResponse);
    // Context is the engine itself, so these connections last as long as the engine does.
    ConnectToLoggingWindow(engine_);
}

void ConnectToLoggingWindow(RadioEngine& engine) {
    // loggingWindow() is looked up each time a signal arrives, not once at connection.
    QObject::connect(&engine, &RadioEngine::FrequencyRead, &engine, [](float mhz) { loggingWindow().BandFreqConversion(mhz); });
    QObject::connect(&engine, &RadioEngine::ModeRead, &engine, [](const QString& mode) { loggingWindow().ModeSelection(mode); });
    QObject::connect(&engine, &RadioEngine::Said, &engine, [](const QString& text) { loggingWindow().SetDialogCaption(text); });
    QObject::connect(&engine, &RadioEngine::CommandFailed, &engine,
                     [](const QString& text, const QString& title) { platform().dialogs->Notice(text, title); });
}

void RigControlfrmWindow::layOut() {
    // The ten port buttons are created inside fraComm before the design table; the loop after the
    // table positions them.
    for (int i = 0; i < 10; ++i) optComm.Add(*this, "optComm", i, &fraComm);
    const vb::ControlLook small{.FontSize = 7}, bold{.FontBold = true};
    std::vector<vb::ControlDesign> design = {
        // control      caption                 left  top   width height tab
        {Label1, "Select Rig:", 120, 120, 2280, 255},
        {List1, {}, 120, 390, 2280, 3135, 0},

        {fraComm, "Comm Port:", 2520, 60, 1455, 1695},
        {fraBaud, "Baud Rate (k):", 2520, 1830, 1455, 1695},
        {optBaud12, "1.2", 120, 270, 615, 255, 11},
        {optBaud24, "2.4", 120, 540, 615, 255, 12},
        {optBaud48, "4.8", 120, 810, 615, 255, 13},
        {optBaud96, "9.6", 120, 1080, 615, 255, 14},
        {optBaud144, "14.4", 120, 1350, 615, 255, 15},
        {optBaud192, "19.2", 780, 270, 615, 255, 16},
        {optBaud288, "28.8", 780, 540, 615, 255, 17},
        {optBaud384, "38.4", 780, 810, 615, 255, 18},
        {optBaud560, "56", 780, 1080, 615, 255, 19},

        {fraParity, "Parity:", 4095, 60, 1335, 1110},
        {optParityOdd, "Odd", 120, 270, 1095, 255, 20},
        {optParityNone, "None", 120, 540, 1095, 255, 21},
        {optParityEven, "Even", 120, 810, 1095, 255, 22},
        {fraData, "Data Bits:", 4095, 1230, 1335, 840},
        {optData7, "7", 120, 270, 1095, 255, 23},
        {optData8, "8", 120, 540, 1095, 255, 24},
        {fraStop, "Stop Bits:", 4095, 2130, 1335, 840},
        {optStop1, "1", 120, 270, 1095, 255, 25},
        {optStop2, "2", 120, 540, 1095, 255, 26},

        {fraPower, "Connection Power:", 5550, 60, 1695, 1110},
        {optPowerNone, "None", 120, 270, 1455, 255, 27},
        {optPowerRTS, "RTS", 120, 540, 1455, 255, 28},
        {optPowerDTR, "DTR", 120, 810, 1455, 255, 29},
        {fraPoll, "Radio Polling Rate:", 5550, 1230, 1695, 1380},
        {optPollFast, "100 ms", 120, 270, 1455, 255, 30},
        {optPollMed, "500 ms", 120, 540, 1455, 255, 31},
        {optPollSlow, "2 Sec", 120, 810, 1455, 255, 32},
        {optReallySlow, "10 Sec", 120, 1080, 1455, 255, 33},
        {Label2, kPollingRig, 5550, 2730, 3690, 255, {}, {.Visible = false, .ForeColor = 0x0000C0}},

        {fraModeBy, "Mode by:", 7365, 60, 1875, 1110},
        {OptRig, "Rig", 120, 270, 1635, 255, 34},
        {OptFreq, "Frequency", 120, 540, 1635, 255, 35},
        {OptDont, "Don't Use", 120, 810, 1635, 255, 36},
        {chkFrequency, "Use Frequency", 7365, 1290, 1875, 255, 37},
        {chkConvToHex, "Convert to Hex", 7365, 1590, 1875, 255, 38},
        {ChkConvHex, "Convert from Hex", 7365, 1890, 1875, 255, 39},
        {Command1, "Test", 7365, 2250, 900, 375, 40},
        {Command2, "End Test", 8340, 2250, 900, 375, 41},

        {Label3, "String to read frequency:", 2520, 3630, 2400, 255},
        {txtFreq, {}, 2520, 3900, 2400, 315, 42},
        {Label4, "String to read mode:", 5040, 3630, 2205, 255},
        {txtMode, {}, 5040, 3900, 2205, 315, 43},
        {cmdDone, "&Done", 7365, 3870, 1875, 375, 44},

        {Label5, "Frequency:", 2520, 4380, 1005, 255},
        {lblFreq, {}, 3540, 4380, 1380, 255, {}, bold},
        {Label6, "Mode:", 5040, 4380, 555, 255},
        {lblMode, {}, 5610, 4380, 1050, 255, {}, bold},
        {Label7, "Should be PH or CW", 5040, 4650, 2205, 255, {}, small},
        {Command3, "Change Frequency", 7365, 4350, 1875, 375, 45},
        {Label9, "Unprocessed data returned:", 2520, 4950, 4725, 255},
        {lblUnProcess, {}, 2520, 5220, 4725, 495},
        {Command4, "Copy unprocessed data to clipboard", 2520, 5805, 4725, 375, 46},

        {Label10, kIcomNote, 120, 3660, 2280, 1095, {}, {.FontSize = 7, .Visible = false}},
        {Label8,
         "Pick your rig in the list, then its port, power and polling rate, and click Test: the frequency and "
         "mode read from the rig show here, and the logging window follows them. Done saves the settings and "
         "hides this window; polling goes on.",
         120, 4860, 2280, 1815, {}, small},
        {Label11,
         "A rig not in the list may still work: choose Other, type its commands for frequency and mode and "
         "look at the unprocessed data it returns.",
         2520, 6270, 4725, 435, {}, small},
        {Label12, "While the rig is polled, a right click on a spot of the band map tunes the rig to it.", 7365,
         4830, 1875, 735, {}, small},
    };
    // Two columns of five: i=7 gives left 120+660=780, top 270+270*2=810, caption "8" and tab
    // index 8, so the ports come right after List1 (tab 0).
    for (int i = 0; i < 10; ++i)
        design.push_back({optComm[i], QString::number(i + 1), 120.0 + 660 * (i / 5), 270.0 + 270 * (i % 5), 615, 255,
                          1 + i});
    vb::ApplyDesign(*this, {.Caption = " Rig Interface Setup", .ClientWidth = 9360, .ClientHeight = 6720, .BorderStyle = 3},
                    design);
    lblUnProcess.setBorderStyle(1);

    // The window before any settings are read.
    optComm[0].setValue(true);
    // The Click handlers are only assigned later, in wireEvents, so these defaults write nothing
    // into RigSettings.
    optBaud560.setValue(true);
    optParityNone.setValue(true);
    optData8.setValue(true);
    optStop1.setValue(true);
    optPowerNone.setValue(true);
    optPollMed.setValue(true);
    OptRig.setValue(true);
    chkFrequency.setValue(1);
    // Enabled only for a type whose convertToHex is negative (see selectPreset and ShowSettings).
    chkConvToHex.setEnabled(false);
    // Enabled by PollingStarts; PollingFailed, PollingEnded and PortLost disable it again.
    Command2.setEnabled(false);
}

void RigControlfrmWindow::wireEvents() {
    // A serial choice is written into the settings at once and stops polling: it takes effect at the
    // next Test or Done.
    auto serial = [this](vb::OptionButton& button, std::function<void()> choose) {
        // The choice is stored first, then End Test runs, so polling never goes on with
        // half-applied settings.
        button.Click = [this, choose] {
            choose();
            Command2_Click();
        };
    };
    // Button index 0..9 is stored as port 1..10.
    for (int i = 0; i < 10; ++i) serial(optComm[i], [i] { RigSettings.RigPort = i + 1; });
    for (const vb::SerialChoice& b : serial_.Baud) {
        // leftJustified pads to five characters and cuts anything longer: "9600" becomes "9600 "
        // and "14400" stays as it is.
        const QString rate = QString(b.stands).leftJustified(5, ' ', true);
        serial(*b.button, [rate] { RigSettings.RigBaud = rate; });
    }
    // A pointer to a RigSettingsData member per group, so one loop wires parity, data bits, stop
    // bits and power line.
    const std::pair<const std::vector<vb::SerialChoice>*, QString RigSettingsData::*> letters[] = {
        {&serial_.Parity, &RigSettingsData::RigParity},
        {&serial_.DataBits, &RigSettingsData::RigDataBits},
        {&serial_.StopBits, &RigSettingsData::RigStopBits},
        {&serial_.Power, &RigSettingsData::RigPowerLine}};
    for (const auto& choices : letters)
        for (const vb::SerialChoice& c : *choices.first) {
            const QString letter = c.stands;
            // The member pointer and letter are captured by value because the handler runs after
            // this function has returned.
            serial(*c.button, [member = choices.second, letter] { RigSettings.*member = letter; });
        }
    for (const PollChoice& c : kPollRates) {
        const QString letter = c.letter;
        serial(this->*c.button, [letter] { RigSettings.RigPollRate = letter; });
    }
    // The mode source changes what the poll hands on from the next reply; polling goes on.
    const std::pair<vb::OptionButton*, int> sources[] = {{&OptRig, 1}, {&OptFreq, 2}, {&OptDont, 3}};
    // Sources 1, 2 and 3 are Rig, Frequency and Don't Use. Unlike the serial buttons, these do not
    // end polling; they only clear the engine's mode and the label.
    for (const auto& choice : sources)
        choice.first->Click = [this, source = choice.second] {
            RigSettings.RigModeSource = source;
            lblMode.setCaption("No Response");
            engine_.ClearMode();
        };

    List1.Click = [this] { List1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    cmdDone.Click = [this] { cmdDone_Click(); };
    // Marks Done as the window's cancel button.
    cmdDone.Cancel = true;
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    chkConvToHex.Click = [this] { chkConvToHex_Click(); };
    // Stored as a bool directly; no other step follows.
    chkFrequency.Click = [this] { RigSettings.UseFrequency = chkFrequency.Value() == 1; };
    txtFreq.Change = [this] { txtFreq_Change(); };
    txtMode.Change = [this] { txtMode_Change(); };
    // Editing a query stops polling, so half a query is never sent.
    txtFreq.GotFocus = [this] { Command2_Click(); };
    txtMode.GotFocus = [this] { Command2_Click(); };
    // A double quote could not be stored in RigCntrl.txt: it is refused as typed or pasted.
    auto noQuote = [](int& KeyAscii) {
        if (KeyAscii == '"') KeyAscii = 0;
    };
    txtFreq.KeyPress = noQuote;
    txtMode.KeyPress = noQuote;
}

void RigControlfrmWindow::Form_Load() {
    try {
        // The tool windows' scaling over the work area's size, centred from the screen's top left corner.
        Screen& screen = *platform().screen;
        // The work area's size is placed at the origin and scaled against the screen's width.
        ScaleToolWindow(*this, QRectF(QPointF(0, 0), screen.WorkArea().size()), screen.Width());
        // The list is filled in RadioTypes() order; ShowSettings later finds the stored type by
        // its text.
        for (const RadioType& type : RadioTypes()) List1.AddItem(type.name);
        // The start-up read the settings; the file's radio type is taken when the window loads.
        RigSettingsLoading = true;
        TakeRigTypeOfFile();
        // Without a settings file, the defaults from layOut stay.
        if (RigSettings.FileFound) ShowSettings();
        RigSettingsLoading = false;
        engine_.Decoded.RigVfo = 10;
    } catch (const VbError& e) {
        // Cleared on failure too, so later list clicks work.
        RigSettingsLoading = false;
        qCDebug(lcRig) << Q_FUNC_INFO << e.Description;
    }
    // Outside the try, so the band plan is loaded even when showing the settings failed.
    engine_.BandPlanExtra = LoadBandPlanExtra();
}

void RigControlfrmWindow::ShowSettings() {
    const RigSettingsData s = RigSettings; // the handlers write back what they show
    chkConvToHex.setValue(s.ConvertToHex ? 1 : 0);
    chkFrequency.setValue(s.UseFrequency ? 1 : 0);
    OptRig.setValue(s.RigModeSource == 1);
    OptFreq.setValue(s.RigModeSource == 2);
    OptDont.setValue(s.RigModeSource == 3);
    // The stored source is put back at once, in case the option setters ran the mode-source
    // handler.
    RigSettings.RigModeSource = s.RigModeSource;
    txtFreq.setText(s.RigFrequencyQuery);
    txtMode.setText(s.RigModeQuery);
    // Cleared first, so a name that matches no entry leaves nothing selected; if several match,
    // the last one wins.
    List1.setListIndex(-1);
    for (int i = 0; i < List1.ListCount(); ++i)
        if (List1.List(i) == Station.RigType) List1.setListIndex(i);
    const RadioType& type = RadioTypeNamed(Station.RigType);
    // Only enables; layOut has already disabled the box for all other types.
    if (type.convertToHex < 0) chkConvToHex.setEnabled(true);
    if (type.addressNoteAtLoad) Label10.setVisible(true);

    // A port outside 1..10 leaves whichever port button was already checked.
    if (s.RigPort >= 1 && s.RigPort <= 10) optComm[s.RigPort - 1].setValue(true);
    serial_.Show(s.RigBaud, s.RigParity, s.RigDataBits, s.RigStopBits, s.RigPowerLine, Qt::CaseSensitive);
    for (const PollChoice& c : kPollRates) (this->*c.button).setValue(s.RigPollRate == c.letter);
    RigSettings = s;
}

void RigControlfrmWindow::List1_Click() {
    // This guard is what makes ShowSettings' setListIndex harmless.
    if (RigSettingsLoading) return;
    // Polling stops before the type changes, so the old queries are never sent with the new type.
    Command2_Click();
    Station.RigType = List1.Text();
    // The old type's queries, hex choice and Icom note are cleared before the new preset is
    // applied.
    txtFreq.setText("");
    txtMode.setText("");
    chkConvToHex.setValue(0);
    chkConvToHex.setEnabled(false);
    Label10.setVisible(false);
    selectPreset(RadioTypeNamed(Station.RigType));
}

void RigControlfrmWindow::selectPreset(const RadioType& type) {
    const RadioType* preset = &type;
    // The baud, data bits, stop bits, then parity, as far as the preset sets them.
    const std::pair<const std::vector<vb::SerialChoice>*, const char*> choices[] = {
        {&serial_.Baud, preset->baud},
        {&serial_.DataBits, preset->dataBits},
        {&serial_.StopBits, preset->stopBits},
        {&serial_.Parity, preset->parity}};
    // A null preset field leaves that group's current choice; otherwise the button is picked by
    // its text.
    for (const auto& [group, value] : choices)
        if (value) vb::SerialOptions::Select(*group, QLatin1String(value));
    txtFreq.setText(preset->frequencyQuery);
    txtMode.setText(preset->modeQuery);
    if (preset->addressNote) Label10.setVisible(true);
    // A negative convertToHex enables the box for the operator, who starts from 0 as set in
    // List1_Click; any other value is set into the box, which stays disabled.
    if (preset->convertToHex < 0) chkConvToHex.setEnabled(true);
    else chkConvToHex.setValue(preset->convertToHex);
}

void RigControlfrmWindow::Command1_Click() { engine_.Test(); }

void RigControlfrmWindow::Command2_Click() { engine_.EndTest(); }

void RigControlfrmWindow::cmdDone_Click() {
    try {
        // "None" only saves; any other name (no type too) is tested, which rebuilds the settings string.
        if (Station.RigType != QLatin1String(NoRadioType().name)) Command1_Click();
        SaveStationSettings(); // its own failure is told by the save reporter
        // Looked up without regard to case; the path is used only for the success or failure
        // report.
        const QString path = FindNoCase(Folders.ProgramFolder, "RigCntrl.txt");
        try {
            SaveRigSettings();
            ReportSaveSuccess(path);
        } catch (const VbError& e) {
            // The old file stays whole; the window closes all the same, and the operator is told.
            ReportSaveFailure(path, e, "The rig settings");
        }
        // Reached even when the rig settings failed to save; hiding does not stop polling.
        Hide();
    } catch (const VbError& e) {
        // An error from Test or from the station save skips Hide, so the window stays open.
        qCDebug(lcRig) << Q_FUNC_INFO << e.Description;
    }
}

void RigControlfrmWindow::Command3_Click() {
    // A frequency change stops the poll only for its own length.
    if (engine_.Polling() || engine_.Tuning()) {
        showFrequencyTest();
        return;
    }
    // The box's text and title both tell the operator to start polling first.
    MsgBox("You must be polling your rig to test this function.  Please select your rig type and click the Test "
           "command button.",
           vbInformation, "You must be polling your rig to test this function.");
}

void RigControlfrmWindow::showFrequencyTest() {
    // Modal: this call returns only when the dialog closes, and the dialog is then unloaded if it
    // is still loaded, so the next opening starts fresh.
    frmFrequencyTest().Show(vb::vbModal);
    if (auto* test = vb::IfLoaded<frmFrequencyTestWindow>()) vb::Unload(*test);
}

void RigControlfrmWindow::Command4_Click() {
    Clipboard& clipboard = *platform().clipboard;
    // Cleared first, then set to the caption as shown, which is hex or text according to
    // ChkConvHex.
    clipboard.Clear();
    clipboard.SetText(lblUnProcess.Caption());
    cmdDone.SetFocus();
}

void RigControlfrmWindow::chkConvToHex_Click() {
    RigSettings.ConvertToHex = chkConvToHex.Value() == 1;
    // The display box follows this one; ChkConvHex can also be changed on its own without touching
    // the setting.
    ChkConvHex.setValue(chkConvToHex.Value());
}

// Every edit is written into the settings at once; polling already stopped when the box took
// focus.
void RigControlfrmWindow::txtFreq_Change() { RigSettings.RigFrequencyQuery = txtFreq.Text(); }

void RigControlfrmWindow::txtMode_Change() { RigSettings.RigModeQuery = txtMode.Text(); }

void RigControlfrmWindow::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box hides the window as Done does, without saving: the radio stays polled, and the
    // choices stay for the run. Only the program's end unloads it.
    if (UnloadMode != vb::vbFormControlMenu) return;
    // Cancelling the unload keeps the window and its engine alive; it is only hidden.
    Cancel = 1;
    Hide();
}

void RigControlfrmWindow::Form_Unload(int& Cancel) {
    (void)Cancel;
    // The engine ends with the window; this runs only at the program's end.
    engine_.Unload();
}

// ---- What the engine shows ----------------------------------------------------------------------

void RigControlfrmWindow::PollingStarts() {
    // Both labels read "No Response" until the first reply arrives.
    lblMode.setCaption("No Response");
    lblFreq.setCaption("No Response");
    Command2.setEnabled(true);
    // Restores the caption and clears the tooltip that PortLost may have left.
    Label2.setCaption(kPollingRig);
    Label2.setToolTipText({});
    Label2.setVisible(true);
}

void RigControlfrmWindow::PortOpenFailed(const QString& why) {
    // Beeps, then shows the message box.
    Beep();
    // The fixed message, and on the next line the device and why in the operator's words.
    MsgBox("The comm port that you selected for rig interface is either in use, invalid or the settings that you "
           "have selected are invalid.  Please select another combination or choose None for your rig selection." +
               QString(CrLf) + why,
           vbInformation, "Invalid Comm Settings.");
    // Shown so the operator can correct the settings; its own buttons work meanwhile, Done hides it.
    if (!isVisible()) Show(vb::vbModal);
}

void RigControlfrmWindow::PollingFailed() {
    // End Test is disabled and the polling label hidden; the frequency and mode labels keep their
    // text.
    Command2.setEnabled(false);
    Label2.setVisible(false);
}

void RigControlfrmWindow::PollingEnded() {
    // All three labels are cleared so stale values are not shown after polling stops.
    lblMode.setCaption("");
    lblFreq.setCaption("");
    lblUnProcess.setCaption("");
    Label2.setVisible(false);
    Command2.setEnabled(false);
}

void RigControlfrmWindow::ReplyRead(const RigDecoded& decoded, const QByteArray& reply) {
    if (!isVisible()) return; // labels are written only where they are seen
    // A frequency of 0 or below keeps the last shown value; the mode label is always overwritten,
    // even with empty text.
    if (decoded.RigFrequencyMHz > 0) lblFreq.setCaption(RigFrequencyLabel(decoded.RigFrequencyMHz));
    lblMode.setCaption(decoded.RigModeText);
    // Spaced hex bytes when "Convert from Hex" is checked, otherwise the reply read as ANSI text.
    lblUnProcess.setCaption(ChkConvHex.Value() == 1 ? BytesToHexSpaced(reply) : FromAnsi(reply));
}

void RigControlfrmWindow::NoResponse() {
    lblFreq.setCaption("No Response");
    lblMode.setCaption("No Response");
}

void RigControlfrmWindow::PortLost(const QString& why) {
    // Said here (and under tylog.rig) once, with no box: the window is usually hidden while polling.
    Label2.setCaption("The rig's port went away: polling stopped. Click Test to start again.");
    // The caption is generic; the reason given by the engine goes in the tooltip.
    Label2.setToolTipText(why);
    Label2.setVisible(true);
    Command2.setEnabled(false);
}

// ---- The link -----------------------------------------------------------------------------------

namespace {
// Lets the logging windows and the spot list reach this window's engine.
class RigControlLink : public RadioLink {
public:
    // Tuning loads the radio window, as every use of it does; a window just loaded is not polling.
    void ChangeFrequency(float qChangeFreq) override { RigControlfrm().Engine().ChangeFrequency(qChangeFreq); }
    // The frequency goes with the mode to the engine's ChangeMode.
    void ChangeMode(float qChangeFrequency, const QString& ModeToChangeTo) override {
        RigControlfrm().Engine().ChangeMode(qChangeFrequency, ModeToChangeTo);
    }
    // IfLoaded, so asking never loads the window; an unloaded window counts as not tuning.
    bool Tuning() const override {
        RigControlfrmWindow* w = vb::IfLoaded<RigControlfrmWindow>();
        return w && w->Engine().Tuning();
    }
    // Returns false when the window is not loaded, like Tuning.
    bool Polled() const override {
        RigControlfrmWindow* w = vb::IfLoaded<RigControlfrmWindow>();
        return w && w->Engine().Polled();
    }
    // RigControlfrm() loads the window if needed, then runs Test as the button does.
    void StartPolling() override { RigControlfrm().Command1_Click(); }
};
} // namespace

RadioLink& InstalledRadio() {
    // A function-local static: one link for the whole run, built on the first call.
    static RigControlLink link;
    return link;
}

} // namespace tylog
