#include "spotting/ClusterEngine.h"
#include "core/LoggingWindowLink.h"
#include "core/ProcessState.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/EngineTimer.h"
#include "platform/Platform.h"
#include "platform/PowerLine.h"
#include "platform/SerialLine.h"
#include "platform/TcpLink.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "spotting/PacketEngineClient.h"
#include "spotting/PacketFrame.h"
#include "spotting/SpotFraming.h"
#include "spotting/SpotRules.h"
#include "spotting/SpotSettings.h"

#include <cmath>

namespace tylog {

namespace {

const char* const PortClosed = "** Port Closed **";

// A handler of the engine: the window hears of what changed once the outermost one ends.
class Scope {
public:
    Scope(int& depth, std::function<void()> done) : depth_(depth), done_(std::move(done)) { ++depth_; }
    ~Scope() {
        if (--depth_ == 0) done_();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    int& depth_;
    std::function<void()> done_;
};

// The Telnet port box's text as a whole number (halves to even), as the port takes it.
long PortNumber(const QString& text) {
    double v = 0;
    if (!ParseNumber(text, &v)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0) throw VbError(VbError::Overflow, "Overflow");
    return static_cast<long>(r);
}

// The command-mode character: two hexadecimal digits at most, 0 to 255.
char CommandCharacter(const QString& hex) {
    bool ok = false;
    const uint v = hex.trimmed().toUInt(&ok, 16);
    if (!ok || hex.trimmed().isEmpty() || v > 255) throw VbError(VbError::TypeMismatch, "Type mismatch");
    return static_cast<char>(v);
}

} // namespace

#define ENGINE_SCOPE Scope scope_(depth_, [this] { report(); })

ClusterEngine::ClusterEngine()
    : telnet_(std::make_unique<TcpLink>()), tnc_(std::make_unique<SerialLine>()),
      agw_(std::make_unique<PacketEngineClient>()), timer_(std::make_unique<EngineTimer>("ClusterEngine.receive")),
      more_(std::make_unique<EngineTimer>("ClusterEngine.more")) {
    tnc_->setLineUse(SerialLine::LineUse::Power);
    tnc_->setUser(QStringLiteral("the TNC"));
    timer_->setInterval(ReceiveIntervalMs);
    timer_->Tick = [this] { tick(); };
    more_->setSingleShot(true);
    more_->Tick = [this] { continuePass(); };

    telnet_->DataArrival = [this](qint64) { telnetData(); };
    telnet_->Error = [this](int number, const QString&) { telnetError(number); };
    telnet_->Closed = [this] { telnetClosed(); };
    tnc_->Error = [this](const VbError&) { tncError(); };
    connect(agw_.get(), &PacketEngineClient::StartPollDone, this, [this](bool accepted) { agwStarted(accepted); });
    connect(agw_.get(), &PacketEngineClient::Lost, this, [this] {
        ENGINE_SCOPE;
        if (transportIs(SpotTransport::PacketEngine)) ClosePort();
    });
}

ClusterEngine::~ClusterEngine() {
    // The window that listened is going away with its engine.
    disconnect(this, nullptr, nullptr, nullptr);
    try {
        Unload();
    } catch (...) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << "unload failed";
    }
}

bool ClusterEngine::ReceiveTimerEnabled() const { return timer_->Enabled(); }

bool ClusterEngine::transportIs(SpotTransport transport) const { return SpottingSettings.Transport.Is(transport); }

void ClusterEngine::append(const QString& text) {
    terminal_ += text;
    TrimTerminal(terminal_);
    changed();
}

void ClusterEngine::report() {
    if (openChanged_) {
        openChanged_ = false;
        emit OpenChanged();
    }
    if (terminalChanged_) {
        terminalChanged_ = false;
        emit TerminalChanged();
    }
}

void ClusterEngine::setOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    openChanged_ = true;
}

void ClusterEngine::setCaption(const QString& caption) {
    emit CaptionChanged(caption);
}

void ClusterEngine::ReplaceTerminal(const QString& text) {
    ENGINE_SCOPE;
    terminal_ = text;
    changed();
}

// ---- Open and close -----------------------------------------------------------------------------

void ClusterEngine::OpenPort() {
    ENGINE_SCOPE;
    terminal_ = QStringLiteral("** Attempting to Open Port **\r\n\r\n");
    changed();
    // Every connection starts with an empty buffer: a half line of the last one would swallow the
    // first line of this one.
    dropReceived();
    takenIn_ = 0;
    cutSaid_ = false;
    if (tnc_->PortOpen()) closeTncPort();
    if (!transportIs(SpotTransport::None)) setOpen(true);
    if (transportIs(SpotTransport::Tnc)) openTncPort();
    else if (transportIs(SpotTransport::PacketEngine)) startAgwEngine();
    else if (transportIs(SpotTransport::Telnet)) connectTelnet();
}

void ClusterEngine::ClosePort() {
    ENGINE_SCOPE;
    if (!open_) return;
    setOpen(false);
    append(QStringLiteral("\r\n\r\n") + PortClosed);
    if (tnc_->PortOpen()) closeTncPort();
    telnet_->Close();
    if (transportIs(SpotTransport::PacketEngine)) {
        if (!agwConnectedCall_.isEmpty()) {
            agw_->AGWPutData(agwConnectedCall_, {}, 'd', 0, 0);
            setCaption(QStringLiteral("DX Spotting Setup"));
            agwConnectedCall_.clear();
        }
        agw_->AGWClose();
    }
    timer_->Stop();
    dropReceived();
}

void ClusterEngine::Unload() {
    ENGINE_SCOPE;
    try {
        if (!agwConnectedCall_.isEmpty()) agw_->AGWPutData(agwConnectedCall_, {}, 'd', 0, 0);
        agwConnectedCall_.clear();
        if (transportIs(SpotTransport::PacketEngine)) agw_->AGWClose();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    closeTncPort();
    telnet_->Close();
    agw_->AGWClose();
    timer_->Stop();
    more_->Stop();
}

// ---- Sending ------------------------------------------------------------------------------------

void ClusterEngine::SendText(const QString& text) {
    ENGINE_SCOPE;
    try {
        if (transportIs(SpotTransport::Tnc) && tnc_->PortOpen()) tnc_->Output(ToAnsi(text + '\r'));
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    if (transportIs(SpotTransport::Telnet)) sendTelnetText(text);
    if (transportIs(SpotTransport::PacketEngine) && timer_->Enabled()) SendAgwText(text);
}

bool ClusterEngine::SendCommandCharacter() {
    ENGINE_SCOPE;
    if (!tnc_->PortOpen() || !transportIs(SpotTransport::Tnc)) return false;
    tnc_->Output(QByteArray(1, CommandCharacter(SpottingSettings.TncHex)));
    return true;
}

// ---- The receive timer and framing --------------------------------------------------------------

void ClusterEngine::tick() {
    ENGINE_SCOPE;
    if (transportIs(SpotTransport::Tnc)) pollTncInput();
    else if (transportIs(SpotTransport::PacketEngine)) pollAgwEngine();
    else if (transportIs(SpotTransport::Telnet) && !receivedSinceTick_ && !more_->Enabled() && received_.isEmpty() &&
             telnet_->BytesAvailable() == 0) {
        // A cluster's prompt ends without a line end and waits for the operator: shown once the
        // cluster has said nothing for a tick.
        if (const std::optional<QString> prompt = framer_.TakePrompt()) handleLine(*prompt);
    }
    receivedSinceTick_ = false;
    if (++labelUpdateTimeCounter_ > RedrawTicks) {
        labelUpdateTimeCounter_ = 0;
        if (loggingWindow().BandMapShown()) loggingWindow().DisplayBandMapLabels();
    }
}

void ClusterEngine::continuePass() {
    ENGINE_SCOPE;
    if (transportIs(SpotTransport::PacketEngine)) pollAgwEngine();
    else if (!framePass() && ending_) ClosePort();
}

void ClusterEngine::receive(const QByteArray& bytes) {
    received_ += bytes;
    if (!more_->Enabled()) framePass();
}

bool ClusterEngine::takeShare() {
    if (received_.isEmpty() && telnet_->BytesAvailable() > 0) received_ = telnet_->GetData(BytesPerPass);
    if (received_.isEmpty()) return false;
    const qsizetype n = std::min<qsizetype>(received_.size(), BytesPerPass);
    framer_.Append(FromAnsi(received_.left(n)));
    received_.remove(0, n);
    takenIn_ += n;
    return true;
}

bool ClusterEngine::passIsOver(std::int64_t startMicros, int items) const {
    return items >= ItemsPerPass || platform().clock->SteadyMicros() - startMicros >= PassMicros;
}

bool ClusterEngine::processReceiveBuffer() {
    const std::int64_t start = platform().clock->SteadyMicros();
    int n = 0;
    bool over = false;
    bool shareTaken = false;
    for (;;) {
        for (; !(over = passIsOver(start, n)); ++n) {
            const std::optional<QString> line = framer_.Take();
            if (!line) break;
            handleLine(*line);
            if (framer_.LastCut() && !cutSaid_) {
                cutSaid_ = true;
                qCWarning(lcSpotting) << "a received line of more than" << MaxLineLength << "characters was cut";
                append(QStringLiteral("\r\n** A line longer than %1 characters was cut **\r\n").arg(MaxLineLength));
            }
        }
        // The next share of what arrived joins the buffer only once the lines before it are taken,
        // so the buffer never holds more than one share and a partial line, however short the lines.
        if (over || shareTaken || !takeShare()) break;
        shareTaken = true;
    }
    framer_.Compact();
    const bool more = !received_.isEmpty() || telnet_->BytesAvailable() > 0;
    // Everything that came is taken: a partial line left now waits for the peer (a prompt).
    if (!over && !more) framer_.Waiting();
    return over || more;
}

void ClusterEngine::dropReceived() {
    more_->Stop();
    ending_ = false;
    received_.clear();
    framer_.Clear();
}

bool ClusterEngine::framePass() {
    const bool more = processReceiveBuffer();
    if (more) more_->Start(1);
    return more;
}

void ClusterEngine::linkEnded() {
    // What came before the end is still framed, a pass at a time like any burst; then the link is
    // said to be gone, once.
    if (ending_) return;
    more_->Stop();
    if (framePass()) ending_ = true;
    else ClosePort();
}

void ClusterEngine::handleLine(const QString& line) {
    if (RepeatsRecentText(terminal_, line)) return;
    if (BeginsWithDX(line)) {
        append(line);
        forwardSpot(SpotLineFields(line));
    } else if (SpottingSettings.ListDXOnly == 0) {
        append(line);
    }
}

void ClusterEngine::forwardSpot(const SpotFields& fields) {
    labelUpdateTimeCounter_ = 0;
    // A spot that fails the rule of what a spot must hold is lost.
    const std::optional<Spot> spot = ParseSpot(fields.call, fields.frequency, fields.record);
    if (!spot) return;
    try {
        loggingWindow().BandMapSpots(*spot);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

// ---- Telnet -------------------------------------------------------------------------------------

void ClusterEngine::connectTelnet() {
    telnet_->Close();
    const QString host = SpottingSettings.TelnetHost;
    long port = 0;
    try {
        port = PortNumber(SpottingSettings.TelnetPort);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    // Nothing to connect to: said at once, rather than "Listening" to no one.
    if (host.trimmed().isEmpty() || port < 1 || port > 65535) {
        refuseTelnet();
        return;
    }
    try {
        telnet_->Connect(host, static_cast<int>(port));
        terminal_ = QStringLiteral("Attempting connection to: %1:%2\r\n\r\n").arg(host).arg(port);
        changed();
        timer_->Start(ReceiveIntervalMs);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        refuseTelnet();
    }
}

void ClusterEngine::refuseTelnet() {
    emit BeepAsked();
    append(QStringLiteral("** Unable to connect: Telnet host or port missing **\r\n\r\n"));
    emit MessageAsked("Please enter the DX cluster's host name or address in Telnet Host and its port, a number from 1 to "
           "65535, in Telnet Port, then click Open Port.", QStringLiteral("Telnet Host and Port Required"));
    ClosePort();
}

void ClusterEngine::sendTelnetText(const QString& text) {
    try {
        if (telnet_->State() == TcpLink::LinkState::Connected) {
            telnet_->SendData(ToAnsi(text + QLatin1String("\r\n")));
        } else {
            append(QStringLiteral("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n"));
        }
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

void ClusterEngine::telnetData() {
    ENGINE_SCOPE;
    receivedSinceTick_ = true;
    if (!more_->Enabled()) framePass();
}

void ClusterEngine::telnetError(int number) {
    ENGINE_SCOPE;
    telnet_->Close();
    append(SocketErrorText(number));
    ClosePort();
    emit BeepAsked();
}

void ClusterEngine::telnetClosed() {
    ENGINE_SCOPE;
    linkEnded();
}

// ---- The serial TNC -----------------------------------------------------------------------------

void ClusterEngine::openTncPort() {
    const SpotSettings& s = SpottingSettings;
    try {
        if (tnc_->PortOpen()) closeTncPort();
        tnc_->setCommPort(s.TncCommPort);
        tnc_->setSettings(TncSettingsText(s));
        tnc_->setDTREnable(false);
        tnc_->setRTSEnable(false);
        tnc_->setHandshaking(s.TncHandshake - 1);
        if (s.TncHandshake == 3 || s.TncHandshake == 4) tnc_->setRTSEnable(true);
        tnc_->Open();
        powerRelease_ = RegisterUnkey([this] { closeTncPort(); });
        SwitchPowerOn(*tnc_, s.TncPowerLine);
        if (tnc_->PortOpen()) timer_->Start(ReceiveIntervalMs);
        append(QStringLiteral("** TNC Serial Port Open **\r\n\r\n"));
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        emit BeepAsked();
        append(QStringLiteral("** Unable to open TNC Serial Port **\r\n\r\n"));
        emit MessageAsked("The comm port that you selected for DX Spotting is either in use, invalid or the settings that you "
               "have selected are invalid.  Please select another combination or choose None for your DX Spot "
               "selection." + QString(CrLf) + e.Description, QStringLiteral("Invalid Comm Settings."));
        ClosePort();
        timer_->Stop();
    }
}

void ClusterEngine::closeTncPort() {
    // Closing drops RTS and DTR, and with them the TNC's power.
    tnc_->Close();
    powerRelease_.Reset();
}

void ClusterEngine::pollTncInput() {
    try {
        const QByteArray read = tnc_->Input();
        if (read.isEmpty()) return;
        receive(read);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        // A port that went away while being read is said once; other read errors wait for the next tick.
        if (!tnc_->PortOpen()) tncError();
    }
}

void ClusterEngine::tncError() {
    ENGINE_SCOPE;
    if (ending_) return;
    // What the TNC sent before it went away is still framed.
    try {
        received_ += tnc_->Input();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    linkEnded();
}

// ---- The packet engine --------------------------------------------------------------------------

void ClusterEngine::startAgwEngine() {
    const QString call = TrimBlanks(Station.OwnCall);
    if (call.isEmpty()) {
        emit BeepAsked();
        emit MessageAsked("Please enter your call sign on the setup form to transmit!", QStringLiteral("Call Sign Required!"));
        return;
    }
    // The application's name at registration: the dispatcher window's caption, which never changes.
    const QString name = QStringLiteral("Form1");
    try {
        agw_->AGWStartPoll(call, name);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        agwStarted(false);
    }
}

void ClusterEngine::agwStarted(bool accepted) {
    ENGINE_SCOPE;
    if (accepted) {
        timer_->Start(ReceiveIntervalMs);
        append(QStringLiteral("\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n"));
        return;
    }
    emit MessageAsked(PacketEngineFailureMessage(), QStringLiteral("Unable to connect to the AGW Packet Engine."));
    setOpen(false);
    append(PacketEngineFailureTerminalText());
    emit ShowWindow();
    timer_->Stop();
}

void ClusterEngine::pollAgwEngine() {
    const std::int64_t start = platform().clock->SteadyMicros();
    for (int n = 0; !passIsOver(start, n); ++n) {
        QString from, data;
        int kind = 0;
        long length = 0;
        try {
            if (agw_->AGWGetData(&from, &data, &kind, &length) == 0) return;
        } catch (const VbError& e) {
            qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
            return;
        }
        handleAgwFrame(kind, from, data);
    }
    // Every frame waiting is taken, a pass at a time.
    more_->Start(1);
}

void ClusterEngine::handleAgwFrame(int kind, const QString& from, const QString& rawData) {
    const bool connected = !agwConnectedCall_.isEmpty();
    const PacketView view = ViewPacketFrame(kind, from, rawData, connected);
    const QString& data = view.data;
    const bool repeated = RepeatsRecentText(terminal_, data);
    const qsizetype dxAt = PacketSpotStart(data);
    if (!repeated && dxAt >= 0) {
        append(data);
        forwardSpot(SpotLineFields(data, dxAt));
    }
    const bool showAll = SpottingSettings.ListDXOnly == 0;
    if (connected && showAll && from.compare(agwConnectedCall_, Qt::CaseInsensitive) == 0 && !BeginsWithDX(data))
        append(data);
    if (!connected && showAll && !view.monitorLine.contains(QLatin1String("DX "), Qt::CaseInsensitive) &&
        !BeginsWithDX(data))
        append(view.monitorLine);

    if (kind == 'd' && connected && from.compare(agwConnectedCall_, Qt::CaseInsensitive) == 0) {
        emit BeepAsked();
        emit BeepAsked();
        append(QStringLiteral("\r\n** Disconnected from ") + agwConnectedCall_ + QStringLiteral(" **\r\n"));
        setCaption(QStringLiteral("DX Spotting Setup"));
        agwConnectedCall_.clear();
    } else if (kind == 'c' && !connected) {
        agwConnectedCall_ = from;
        append(QStringLiteral("** Connected to ") + from + QStringLiteral(" **"));
        setCaption(QStringLiteral("DX Spotting Setup - Connected to ") + from);
        emit BeepAsked();
    }
}

void ClusterEngine::SendAgwText(const QString& text) {
    ENGINE_SCOPE;
    try {
        if (text.startsWith(':')) {
            const QString letter = text.mid(1, 1).toUpper();
            const QString argument = TrimBlanks(text.mid(2));
            if (letter == QLatin1String("D")) {
                if (!agwConnectedCall_.isEmpty()) agw_->AGWPutData(agwConnectedCall_, {}, 'd', 0, 0);
            } else if (letter == QLatin1String("C")) {
                const QString station = argument.toUpper();
                if (station.isEmpty()) {
                    emit MessageAsked("You must enter a call sign to connect to such as :C Q7BZW", QStringLiteral("Call sign Required"));
                } else {
                    agw_->AGWPutData(station, {}, 'c', 0, 0);
                    agw_->AGWPutData(station, {}, 'P', 0, 0);
                }
            }
        } else if (!agwConnectedCall_.isEmpty()) {
            const QString data = text + '\r';
            agw_->AGWPutData(agwConnectedCall_, data, 'D', static_cast<long>(data.size()), 0);
        }
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

} // namespace tylog
