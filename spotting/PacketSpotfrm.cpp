/*
 * Builds and runs the DX spotting setup window. It lays the controls out from a design table,
 * mirrors each edit into SpottingSettings, and hands opening, closing and sending to the
 * ClusterEngine. The engine's signals in turn drive the terminal box, the Listening label and the
 * caption. The transport chosen in List1 decides which controls are enabled and what the send
 * prompt says. loading_ is raised while Form_Load shows saved settings, so the clicks those
 * changes cause neither close the port nor apply the TNC defaults; the serial options reach
 * SpottingSettings only when a TNC port is opened.
 */
#include "spotting/PacketSpotfrm.h"
#include "core/LoggingWindowLink.h"
#include "core/ProcessState.h"
#include "core/SaveReports.h"
#include "core/StationSettingsFile.h"
#include "logstore/ContactLog.h"
#include "platform/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/VbError.h"
#include "platform/vb/FormScaling.h"
#include "spotting/ClusterEngine.h"
#include "spotting/SpotFraming.h"
#include "spotting/SpotSettings.h"

namespace tylog {

namespace {
// Send prompt for the TNC transport, set by List1_Click.
const char* const TncPrompt = "Send text  (Ctrl C or Esc for TNC Command mode):";
} // namespace

PacketSpotfrmWindow::PacketSpotfrmWindow() : vb::Form("PacketSpotfrm"), engine_(std::make_unique<ClusterEngine>()) {
    // Ten port buttons, indices 0 to 9 for ports 1 to 10, all inside fraPort; they exist before
    // layOut so the design rows can place them.
    for (int i = 0; i <= 9; ++i) optComm.Add(*this, "optComm", i, &fraPort);
    // Each table pairs a button with the setting text it stands for, so serial_ can both show a
    // saved value and read the chosen one back.
    serial_.Baud = {{&optBaud12, "1200"}, {&optBaud24, "2400"},   {&optBaud48, "4800"},
                    {&optBaud96, "9600"}, {&optBaud144, "14400"}, {&optBaud192, "19200"}};
    serial_.Parity = {{&optParityOdd, "O"}, {&optParityNone, "N"}, {&optParityEven, "E"}};
    serial_.DataBits = {{&optData7, "7"}, {&optData8, "8"}};
    serial_.StopBits = {{&optStop1, "1"}, {&optStop2, "2"}};
    serial_.Power = {{&optPowerNone, "N"}, {&optPowerRTS, "R"}, {&optPowerDTR, "D"}};
    // Layout comes before wiring, so the default values layOut sets run with no handlers attached
    // yet.
    layOut();
    wireEvents();
}

PacketSpotfrmWindow::~PacketSpotfrmWindow() = default;

vb::FormDesign PacketSpotfrmWindow::Design() {
    return {.Caption = " DX Spotting Setup", .ClientWidth = 9000, .ClientHeight = 6600, .BorderStyle = 1};
}

std::vector<vb::ControlDesign> PacketSpotfrmWindow::DesignRows() {
    const vb::ControlLook bold{.FontBold = true};
    // Positions inside a frame are relative to that frame, as the option buttons at top 240 show;
    // the last number is the tab index, and rows given {} there take none.
    std::vector<vb::ControlDesign> rows = {
        // The transport and what the logging window shows.
        // control        caption                     left  top   width height tab
        {Label1, "Select Option:", 120, 120, 1800, 255, {}, bold},
        {List1, {}, 120, 390, 2200, 900, 0},
        {Frame2, "Main Form Display", 120, 1380, 2200, 600},
        {OptBand, "Band Map", 120, 240, 900, 255, 1},
        {OptList, "List", 1100, 240, 900, 255, 2},
        {chkDX, "List DX Only (also controls main form)", 120, 2070, 3000, 255, 3},
        {Label7, "Telnet Host:", 120, 2430, 1100, 255},
        {txtTelnetHost, "", 1260, 2400, 1860, 285, 4},
        {Label3, "Telnet Port:", 120, 2790, 1100, 255},
        {txtTelnetPort, "", 1260, 2760, 700, 285, 5},
        {Label2, "TNC cmd mode hex character:", 120, 3150, 2400, 255},
        {txtHex, "", 2580, 3120, 540, 285, 6},

        // The TNC's serial port.
        {fraBaud, "Baud Rate of Com Port to TNC (not necessarily transmitted baud rate)", 3300, 120, 5580, 560},
        {optBaud12, "1.2k", 120, 240, 850, 255, 7},
        {optBaud24, "2.4k", 1020, 240, 850, 255, 8},
        {optBaud48, "4.8k", 1920, 240, 850, 255, 9},
        {optBaud96, "9.6k", 2820, 240, 850, 255, 10},
        {optBaud144, "14.4k", 3720, 240, 850, 255, 11},
        {optBaud192, "19.2k", 4620, 240, 850, 255, 12},
        {fraParity, "Parity", 3300, 780, 2400, 560},
        {optParityOdd, "Odd", 120, 240, 700, 255, 13},
        {optParityNone, "None", 840, 240, 700, 255, 14},
        {optParityEven, "Even", 1560, 240, 700, 255, 15},
        {fraData, "Data Bits", 5820, 780, 1440, 560},
        {optData7, "7", 120, 240, 600, 255, 16},
        {optData8, "8", 780, 240, 600, 255, 17},
        {fraStop, "Stop Bits", 7380, 780, 1500, 560},
        {optStop1, "1", 120, 240, 600, 255, 18},
        {optStop2, "2", 780, 240, 600, 255, 19},
        {fraPort, "Comm Port", 3300, 1440, 5580, 560},
        {fraPower, "Connection Power", 3300, 2100, 2700, 560},
        {optPowerNone, "None", 120, 240, 800, 255, 30},
        {optPowerRTS, "RTS", 960, 240, 800, 255, 31},
        {optPowerDTR, "DTR", 1800, 240, 800, 255, 32},
        {Frame1, "Handshaking", 6120, 2100, 2760, 820},
        {Option1, "None", 120, 240, 1200, 255, 33},
        {Option2, "Xon Xoff", 1380, 240, 1300, 255, 34},
        {Option3, "RTS", 120, 520, 1200, 255, 35},
        {Option4, "RTS OnOff", 1380, 520, 1300, 255, 36},

        // Open, close, spot, done.
        {Command1, "Open Port", 3300, 3060, 1300, 375, 37},
        {Command2, "Close Port", 4700, 3060, 1300, 375, 38},
        {Command3, "&Spot Last", 6100, 3060, 1300, 375, 39},
        {cmdDone, "&Done", 7500, 3060, 1380, 375, 40, bold},
        {Label4, "Listening", 120, 3480, 1300, 255, {}, {.Visible = false, .ForeColor = 0xFFFFFF, .BackColor = 0xFF0000}},
        {chkConvToHex, "Convert to Hex", 1500, 3480, 1500, 255, {}, {.Visible = false}},

        // The terminal and the send box.
        {txtUnProcessed, "", 120, 3840, 8760, 1980, 41,
         {.FontName = "Courier New", .FontSize = 9, .ForeColor = 0xFFFFFF, .BackColor = 0x800000}},
        {Label6, "Send text  (Ctrl  C or Esc for TNC Command mode):", 120, 5900, 6000, 255},
        {txtSent, "", 120, 6180, 8760, 315, 42},
    };
    // One port button per 540 across fraPort, captioned 1 to 10 with tab indices 20 to 29; for
    // example, index 9 sits at left 120 + 4860 = 4980 and reads 10.
    for (int i = 0; i <= 9; ++i)
        rows.push_back({optComm[i], QString::number(i + 1), 120.0 + 540 * i, 240, 500, 255, 20 + i});
    return rows;
}

void PacketSpotfrmWindow::layOut() {
    vb::ApplyDesign(*this, Design(), DesignRows());
    // KeyPreview lets Form_KeyDown see Esc and Ctrl+C before the focused control does.
    KeyPreview = true;
    txtTelnetPort.setMaxLength(5);
    txtHex.setMaxLength(2);
    txtUnProcessed.setLocked(true); // a display: what it holds is what the repeat filter searches
    chkConvToHex.setEnabled(false);
    // Defaults before any settings are shown: 19200 baud, no parity, 8 data bits, 1 stop bit, port
    // 1, no power line, no handshaking, band map display.
    optBaud192.setValue(true);
    optParityNone.setValue(true);
    optData8.setValue(true);
    optStop1.setValue(true);
    optComm[0].setValue(true);
    optPowerNone.setValue(true);
    Option1.setValue(true);
    OptBand.setValue(true);
}

void PacketSpotfrmWindow::wireEvents() {
    ClusterEngine* engine = engine_.get();
    QObject::connect(engine, &ClusterEngine::TerminalChanged, this, [this] { showTerminal(); });
    // The Listening label simply follows IsOpen on every change the engine reports.
    QObject::connect(engine, &ClusterEngine::OpenChanged, this, [this] { Label4.setVisible(engine_->IsOpen()); });
    QObject::connect(engine, &ClusterEngine::CaptionChanged, this, [this](const QString& caption) { setCaption(caption); });
    QObject::connect(engine, &ClusterEngine::ShowWindow, this, [this] {
        if (!Visible()) Show();
    });
    QObject::connect(engine, &ClusterEngine::BeepAsked, this, [] { Beep(); });
    QObject::connect(engine, &ClusterEngine::MessageAsked, this,
                     [](const QString& prompt, const QString& title) { MsgBox(prompt, vbOKOnly, title); });

    List1.Click = [this] { List1_Click(); };
    // ListDXOnly is stored as 1 or 0; the packet engine's display filter tests it against 0.
    chkDX.Click = [this] { SpottingSettings.ListDXOnly = chkDX.Value() == 1 ? 1 : 0; };
    chkConvToHex.Click = [this] { SpottingSettings.ConvertToHex = chkConvToHex.Value(); };
    OptList.Click = [this] { SpottingSettings.OptList = OptList.Value(); };
    // Both display buttons store OptList's state, so choosing Band Map stores OptList as
    // unselected.
    OptBand.Click = [this] { SpottingSettings.OptList = OptList.Value(); };
    // Text settings are stored as typed, on every change, without checking.
    txtHex.Change = [this] { SpottingSettings.TncHex = txtHex.Text(); };
    txtTelnetPort.Change = [this] { SpottingSettings.TelnetPort = txtTelnetPort.Text(); };
    txtTelnetHost.Change = [this] { SpottingSettings.TelnetHost = txtTelnetHost.Text(); };

    for (vb::OptionButton* o : {&optBaud12, &optBaud24, &optBaud48, &optBaud96, &optBaud144, &optBaud192, &optParityOdd,
                                &optParityNone, &optParityEven, &optData7, &optData8, &optStop1, &optStop2,
                                &optPowerNone, &optPowerRTS, &optPowerDTR, &Option1, &Option2, &Option3, &Option4})
        o->Click = [this] { serialOptionClick(); };
    for (auto& [i, o] : optComm) o->Click = [this] { serialOptionClick(); };

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    cmdDone.Click = [this] { cmdDone_Click(); };
    txtSent.KeyPress = [this](int& KeyAscii) { txtSent_KeyPress(KeyAscii); };
    txtSent.Change = [this] { txtSent_Change(); };
}

bool PacketSpotfrmWindow::transportIs(SpotTransport transport) const { return SpottingSettings.Transport.Is(transport); }

void PacketSpotfrmWindow::showTerminal() {
    const QString& text = engine_->Terminal();
    // The box is rewritten only when its text differs from the engine's.
    if (txtUnProcessed.Text() != text) txtUnProcessed.setText(text);
    // The view follows the newest text; a hidden window's is put there when it shows (Form_Activate),
    // since placing the caret lays the whole text out.
    if (text.size() > 2 && Visible()) txtUnProcessed.setSelStart(static_cast<int>(text.size()) - 1);
}

// ---- Load, activation, unload -------------------------------------------------------------------

void PacketSpotfrmWindow::scaleToScreen() {
    Screen& screen = *platform().screen;
    const double sw = screen.Width(), sh = screen.Height();
    // Size scales by the actual screen over the design screen; for example, a window 800 wide on a
    // design screen 1000 wide becomes 1600 on a screen 2000 wide, at left (2000 - 1600) / 2 = 200.
    const double w = Width() / DesignScreenWidth * sw, h = Height() / DesignScreenHeight * sh;
    // Centred across the screen, at its top.
    Move((sw - w) / 2, 2, w, h);
    setFontSize(FontSize() * w / DesignScreenWidth);
    using K = vb::Kind;
    // Only the listed control kinds are rescaled, and the last factor, the screen width ratio, is
    // capped at 1.5.
    ScaleControlsOfKinds(*this,
                         {K::Label, K::TextBox, K::CommandButton, K::OptionButton, K::CheckBox, K::Frame, K::ListBox,
                          K::ComboBox, K::Line},
                         {sw, DesignScreenWidth}, {sh, DesignScreenHeight}, {std::min(sw / DesignScreenWidth, 1.5)});
}

void PacketSpotfrmWindow::Form_Load() {
    try {
        scaleToScreen();
        // List1 holds each transport name in SpotTransports order; ShowSettings matches the saved
        // transport against these items.
        for (const SpotTransportRow& row : SpotTransports) List1.AddItem(row.name);
        DisableTransportControls();
        // loading_ is raised only after the list is filled and the controls are disabled; it is
        // lowered again after the settings whatever happens, including an error.
        loading_ = true;
        // The start-up read the settings; only a whole file's are shown.
        if (SpottingSettings.ReadWhole) ShowSettings();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    loading_ = false;
}

void PacketSpotfrmWindow::ShowSettings() {
    try {
        const SpotSettings v = SpottingSettings; // a copy: the boxes write back into it as they change
        chkConvToHex.setValue(v.ConvertToHex);
        OptList.setValue(v.OptList);
        SpottingSettings.OptList = OptList.Value();
        txtHex.setText(v.TncHex);
        txtTelnetPort.setText(v.TelnetPort);
        txtTelnetHost.setText(v.TelnetHost);

        // Each item whose transport matches the saved one is selected; if that runs List1_Click,
        // loading_ keeps it from closing the port or applying the TNC defaults.
        for (int i = 0; i < List1.ListCount(); ++i)
            if (SpotTransportOf(List1.List(i)) == v.Transport.Transport()) List1.setListIndex(i);

        // The thrown error is caught below, so the serial options and handshake keep the values
        // layOut gave them and no transport is opened.
        if (v.TncCommPort < 1 || v.TncCommPort > 10) throw VbError(9, "Subscript out of range");
        optComm[v.TncCommPort - 1].setValue(true);

        serial_.Show(v.TncBaud, v.TncParity, v.TncDataBits, v.TncStopBits, v.TncPowerLine, Qt::CaseInsensitive);
        vb::OptionButton* const handshakes[] = {&Option1, &Option2, &Option3, &Option4};
        // A handshake outside 1 to 4 leaves the current choice.
        if (v.TncHandshake >= 1 && v.TncHandshake <= 4) handshakes[v.TncHandshake - 1]->setValue(true);

        // loading_ drops before opening, so later option clicks close the port again. The chosen
        // transport's controls are enabled, and unless it is None the port opens as Open Port
        // would.
        loading_ = false;
        if (transportIs(SpotTransport::Tnc)) EnableTncControls();
        else if (transportIs(SpotTransport::Telnet)) EnableTelnetControls();
        else if (transportIs(SpotTransport::PacketEngine)) EnableAgwControls();
        if (!transportIs(SpotTransport::None)) Command1_Click();
    } catch (const VbError& e) {
        // What was shown or applied before the failure stays.
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

void PacketSpotfrmWindow::Form_Activate() {
    // With no transport the help text stays in place and nothing takes focus.
    if (transportIs(SpotTransport::None)) return;
    // Moves the caret to the newest text, which showTerminal skips while the window is hidden.
    showTerminal();
    if (txtSent.Enabled()) txtSent.SetFocus();
}

void PacketSpotfrmWindow::Form_Unload(int& Cancel) {
    (void)Cancel;
    try {
        // Cancel is never set, so unloading always goes ahead; an engine error is only logged.
        engine_->Unload();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

// ---- The transport list and the enabling sets ---------------------------------------------------

void PacketSpotfrmWindow::List1_Click() {
    // Every transport change clears List DX Only, even while loading.
    chkDX.setValue(0);
    if (!loading_) {
        // Outside loading, a new choice first closes the current port and disables everything,
        // then is stored as the transport.
        Command2_Click();
        DisableTransportControls();
        SpottingSettings.Transport = List1.Text();
        if (transportIs(SpotTransport::Tnc)) {
            // Each choice runs its handler, which finds the port closed already.
            optBaud96.setValue(true);
            optParityNone.setValue(true);
            optData8.setValue(true);
            optStop1.setValue(true);
            // TNC defaults: 9600 baud, no parity, 8 data bits, 1 stop bit, RTS handshaking,
            // command character hex 03.
            Option3.setValue(true);
            txtHex.setText("03");
            EnableTncControls();
        }
    }
    // The help text for the transport now chosen replaces the terminal, even while loading.
    ShowSpotHelp();
    // Telnet and packet engine controls are enabled here even while loading; TNC controls only in
    // the branch above or by ShowSettings.
    if (transportIs(SpotTransport::Telnet)) EnableTelnetControls();
    else if (transportIs(SpotTransport::PacketEngine)) EnableAgwControls();
    // With None chosen the prompt keeps its last caption.
    if (transportIs(SpotTransport::Tnc)) Label6.setCaption(TncPrompt);
    else if (transportIs(SpotTransport::PacketEngine)) Label6.setCaption("Send text (use : to send cmds such as :C Q7BZW or :D)");
    else if (transportIs(SpotTransport::Telnet)) Label6.setCaption("Type text to send and press enter:");
}

namespace {
void enableAll(std::initializer_list<vb::Control*> controls, bool on) {
    for (vb::Control* c : controls) c->setEnabled(on);
}
} // namespace

void PacketSpotfrmWindow::DisableTransportControls() {
    // Label1, List1, Label4, the terminal, Spot Last and Done are left out, so they stay usable
    // with every transport off.
    enableAll({&Frame2, &OptBand, &OptList, &chkDX, &Label6, &txtSent, &Command1, &Command2, &Label2, &txtHex, &Frame1,
                &Option1, &Option2, &Option3, &Option4, &fraBaud, &optBaud12, &optBaud24, &optBaud48, &optBaud96,
                &optBaud144, &optBaud192, &fraParity, &optParityOdd, &optParityNone, &optParityEven, &fraData, &optData7,
                &optData8, &fraStop, &optStop1, &optStop2, &fraPort, &fraPower, &optPowerNone, &optPowerRTS, &optPowerDTR,
                &Label7, &Label3, &txtTelnetHost, &txtTelnetPort, &chkConvToHex},
               false);
    for (auto& [i, o] : optComm) o->setEnabled(false);
}

void PacketSpotfrmWindow::EnableTncControls() {
    // The same set as the disabled one minus the telnet fields and chkConvToHex, plus Label4 and
    // Label1.
    enableAll({&Frame2, &OptBand, &OptList, &chkDX, &Label6, &txtSent, &Command1, &Command2, &Label2, &txtHex, &Frame1,
                &Option1, &Option2, &Option3, &Option4, &fraBaud, &optBaud12, &optBaud24, &optBaud48, &optBaud96,
                &optBaud144, &optBaud192, &fraParity, &optParityOdd, &optParityNone, &optParityEven, &fraData, &optData7,
                &optData8, &fraStop, &optStop1, &optStop2, &fraPort, &fraPower, &optPowerNone, &optPowerRTS, &optPowerDTR,
                &Label4, &Label1},
               true);
    for (auto& [i, o] : optComm) o->setEnabled(true);
}

void PacketSpotfrmWindow::EnableTelnetControls() {
    enableAll({&Frame2, &OptBand, &OptList, &chkDX, &Label6, &txtSent, &Command1, &Command2, &Label7, &Label3,
                &txtTelnetHost, &txtTelnetPort},
               true);
}

void PacketSpotfrmWindow::EnableAgwControls() {
    enableAll({&Frame2, &OptBand, &OptList, &chkDX, &Label6, &txtSent, &Command1, &Command2}, true);
}

void PacketSpotfrmWindow::ShowSpotHelp() {
    engine_->ReplaceTerminal(SpotHelpText(SpotTransportOf(List1.Text())));
    // Caret at the start so the help reads from its top.
    txtUnProcessed.setSelStart(0);
}

// ---- Serial options -----------------------------------------------------------------------------

void PacketSpotfrmWindow::serialOptionClick() {
    // A changed setting takes effect at the next opening.
    if (!loading_) Command2_Click();
}

void PacketSpotfrmWindow::ApplySerialOptions() {
    SpotSettings& v = SpottingSettings;
    for (auto& [i, o] : optComm)
        if (o->Value()) v.TncCommPort = i + 1;
    serial_.Read(v.TncBaud, v.TncParity, v.TncDataBits, v.TncStopBits, v.TncPowerLine);
    const vb::OptionButton* const handshakes[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i)
        if (handshakes[i]->Value()) v.TncHandshake = i + 1;
}

// ---- Buttons ------------------------------------------------------------------------------------

void PacketSpotfrmWindow::Command1_Click() {
    // Only the TNC needs its serial options copied into the settings before opening.
    if (transportIs(SpotTransport::Tnc)) ApplySerialOptions();
    engine_->OpenPort();
    if (!transportIs(SpotTransport::None) && Visible() && txtSent.Enabled()) txtSent.SetFocus();
}

void PacketSpotfrmWindow::Command2_Click() { engine_->ClosePort(); }

void PacketSpotfrmWindow::Command3_Click() {
    // With an empty log the call is left blank.
    const QString call = ContactLog.Count > 0 ? ContactLog.Rec[static_cast<size_t>(ContactLog.Count)].Call : QString();
    txtSent.setText(QStringLiteral("DX Frequency in kHz ") + call);
    if (txtSent.Enabled() && Visible()) txtSent.SetFocus();
    // The placeholder is selected, so the frequency typed replaces it.
    txtSent.setSelStart(3);
    // Characters 3 to 18 are exactly 'Frequency in kHz', after 'DX '.
    txtSent.setSelLength(16);
}

void PacketSpotfrmWindow::cmdDone_Click() {
    // Done opens a chosen transport that is closed, so spotting keeps running after the window
    // hides.
    if (!transportIs(SpotTransport::None) && !engine_->IsOpen()) Command1_Click();
    SaveStationSettings();
    const QString path = SpotSettingsPath();
    try {
        WriteSpotSettings(path, SpottingSettings);
        ReportSaveSuccess(path);
    } catch (const VbError& e) {
        // The old file stays whole; the window closes all the same, and the operator is told.
        ReportSaveFailure(path, e, "The DX spotting settings");
    }
    // The logging window resizes its packet area, and this window is hidden, not unloaded.
    loggingWindow().PacketResize();
    Hide();
}

// ---- Keys ---------------------------------------------------------------------------------------

void PacketSpotfrmWindow::txtSent_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        // Enter opens the port when needed, sends the whole box, then clears it.
        if (!engine_->IsOpen()) Command1_Click();
        engine_->SendText(txtSent.Text());
        txtSent.setText({});
    }
    // On the packet engine Esc types ':' to start a command; Enter, and Esc on other transports,
    // are swallowed so the box gets no character.
    if (transportIs(SpotTransport::PacketEngine) && KeyAscii == 27) KeyAscii = ':';
    if (KeyAscii == 13 || KeyAscii == 27) KeyAscii = 0;
}

void PacketSpotfrmWindow::txtSent_Change() {
    // Runs only for the packet engine while its receive timer runs; autoSending_ keeps the setText
    // calls below from re-entering.
    if (autoSending_ || !transportIs(SpotTransport::PacketEngine) || !engine_->ReceiveTimerEnabled()) return;
    const QString text = txtSent.Text();
    // For example, 71 characters ending in a blank send the first 70 and clear the box; at 70 or
    // fewer, or with no trailing blank, nothing is sent.
    if (text.size() <= 70 || !text.endsWith(' ')) return;
    // A long message goes out in pieces, each cut at the first blank typed after the 70th character.
    autoSending_ = true;
    txtSent.setText(text.left(text.size() - 1));
    engine_->SendAgwText(txtSent.Text());
    txtSent.setText({});
    autoSending_ = false;
}

void PacketSpotfrmWindow::Form_KeyDown(int& KeyCode, int Shift) {
    // Only Esc (27) or Ctrl+C (67 with Shift 2) act here; other keys pass untouched.
    if (!(KeyCode == 27 || (KeyCode == 67 && Shift == 2))) return;
    chkDX.setValue(0);
    if (!engine_->IsOpen()) Command1_Click();
    try {
        // When the command character went out, the key is consumed and focus returns to the send
        // box.
        if (engine_->SendCommandCharacter()) {
            KeyCode = 0;
            txtSent.SetFocus();
        }
    } catch (const VbError& e) {
        // Digits that are no character: nothing is sent, and the key goes on as it was.
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        return;
    }
    // Otherwise focus moves to the send box only when it is empty and enabled.
    if (txtSent.Text().isEmpty() && txtSent.Enabled()) txtSent.SetFocus();
}

} // namespace tylog
