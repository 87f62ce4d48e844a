#include "spotting/ClusterEngine.h"
#include "core/LoggingWindowLink.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/EngineTimer.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "spotting/PacketEngineSource.h"
#include "spotting/SpotRules.h"
#include "spotting/SpotSettings.h"
#include "spotting/TelnetSource.h"
#include "spotting/TncSource.h"

#include <functional>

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

} // namespace

#define ENGINE_SCOPE Scope scope_(depth_, [this] { report(); })

ClusterEngine::ClusterEngine()
    : telnet_(std::make_unique<TelnetSource>()), tnc_(std::make_unique<TncSource>()),
      packet_(std::make_unique<PacketEngineSource>()),
      timer_(std::make_unique<EngineTimer>("ClusterEngine.receive")),
      more_(std::make_unique<EngineTimer>("ClusterEngine.more")) {
    timer_->setInterval(ReceiveIntervalMs);
    timer_->Tick = [this] { tick(); };
    more_->setSingleShot(true);
    more_->Tick = [this] { continuePass(); };
    for (SpotSource* source : sources()) listenTo(*source);
}

ClusterEngine::~ClusterEngine() {
    // The window that listened is going away with its engine.
    disconnect(this, nullptr, nullptr, nullptr);
    try {
        Unload();
    } catch (...) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << "unload failed";
    }
    for (SpotSource* source : sources()) source->disconnect(this);
}

// Every event of a source that changes the terminal or "Listening" runs as a handler of the engine; the
// beeps, boxes and caption it asks for go to the window as they come.
void ClusterEngine::listenTo(SpotSource& source) {
    connect(&source, &SpotSource::Said, this, [this](const QString& text) {
        ENGINE_SCOPE;
        append(text);
    });
    connect(&source, &SpotSource::Banner, this, [this](const QString& text) {
        ENGINE_SCOPE;
        terminal_ = text;
        changed();
    });
    connect(&source, &SpotSource::Listening, this, [this] { timer_->Start(ReceiveIntervalMs); });
    connect(&source, &SpotSource::Arrived, this, [this] {
        ENGINE_SCOPE;
        arrived();
    });
    connect(&source, &SpotSource::Quiet, this, [this] {
        ENGINE_SCOPE;
        if (more_->Enabled()) return;
        if (const std::optional<QString> prompt = framer_.TakePrompt()) handleLine(*prompt);
    });
    connect(&source, &SpotSource::SpotLine, this, [this](const QString& line, qsizetype dxAt) {
        ENGINE_SCOPE;
        showSpot(line, dxAt);
    });
    connect(&source, &SpotSource::Ended, this, [this] {
        ENGINE_SCOPE;
        linkEnded();
    });
    connect(&source, &SpotSource::Failed, this, [this](const QString& said) {
        ENGINE_SCOPE;
        append(said);
        ClosePort();
    });
    connect(&source, &SpotSource::Unavailable, this, [this](const QString& said) {
        ENGINE_SCOPE;
        setOpen(false);
        append(said);
        emit ShowWindow();
        timer_->Stop();
    });
    connect(&source, &SpotSource::CaptionChanged, this, &ClusterEngine::CaptionChanged);
    connect(&source, &SpotSource::BeepAsked, this, &ClusterEngine::BeepAsked);
    connect(&source, &SpotSource::MessageAsked, this, &ClusterEngine::MessageAsked);
}

SpotSource* ClusterEngine::sourceFor(SpotTransport transport) const {
    switch (transport) {
    case SpotTransport::Telnet: return telnet_.get();
    case SpotTransport::Tnc: return tnc_.get();
    case SpotTransport::PacketEngine: return packet_.get();
    case SpotTransport::None:
    case SpotTransport::Unchosen: return nullptr;
    }
    return nullptr;
}

std::array<SpotSource*, 3> ClusterEngine::sources() const { return {telnet_.get(), tnc_.get(), packet_.get()}; }

bool ClusterEngine::ReceiveTimerEnabled() const { return timer_->Enabled(); }
const QString& ClusterEngine::AgwConnectedCall() const { return packet_->ConnectedCall(); }
TcpLink& ClusterEngine::Telnet() { return telnet_->Link(); }
SerialLine& ClusterEngine::Tnc() { return tnc_->Port(); }
PacketEngineClient& ClusterEngine::PacketEngine() { return packet_->Client(); }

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
    const SpotTransport transport = SpottingSettings.Transport.Transport();
    SpotSource* const chosen = sourceFor(transport);
    // Only the source picked here is open from now on.
    if (source_ && source_ != chosen) source_->Unload();
    source_ = chosen;
    if (transport != SpotTransport::None) setOpen(true);
    if (source_) source_->Open();
}

void ClusterEngine::ClosePort() {
    ENGINE_SCOPE;
    if (!open_) return;
    setOpen(false);
    append(QStringLiteral("\r\n\r\n") + PortClosed);
    if (source_) source_->Close();
    timer_->Stop();
    dropReceived();
}

void ClusterEngine::Unload() {
    ENGINE_SCOPE;
    packet_->Unload();
    tnc_->Unload();
    telnet_->Unload();
    timer_->Stop();
    more_->Stop();
}

// ---- Sending ------------------------------------------------------------------------------------

void ClusterEngine::SendText(const QString& text) {
    ENGINE_SCOPE;
    if (source_) source_->Send(text);
}

void ClusterEngine::SendAgwText(const QString& text) {
    ENGINE_SCOPE;
    packet_->SendTyped(text);
}

bool ClusterEngine::SendCommandCharacter() {
    ENGINE_SCOPE;
    return source_ && source_->SendCommandCharacter();
}

// ---- The receive timer and passes ---------------------------------------------------------------

void ClusterEngine::tick() {
    ENGINE_SCOPE;
    if (source_) source_->Poll();
    if (++labelUpdateTimeCounter_ > RedrawTicks) {
        labelUpdateTimeCounter_ = 0;
        if (loggingWindow().BandMapShown()) loggingWindow().DisplayBandMapLabels();
    }
}

void ClusterEngine::continuePass() {
    ENGINE_SCOPE;
    if (!framePass() && ending_) ClosePort();
}

void ClusterEngine::arrived() {
    if (!more_->Enabled()) framePass();
}

bool ClusterEngine::takeShare() {
    if (!source_ || source_->Available() == 0) return false;
    const QByteArray share = source_->Read(BytesPerPass);
    if (share.isEmpty()) return false;
    framer_.Append(FromAnsi(share));
    takenIn_ += share.size();
    return true;
}

bool ClusterEngine::passIsOver(std::int64_t startMicros, int items) const {
    return items >= ItemsPerPass || platform().clock->SteadyMicros() - startMicros >= PassMicros;
}

bool ClusterEngine::processReceived() {
    if (!source_) return false;
    const std::int64_t start = platform().clock->SteadyMicros();
    int n = 0;
    bool over = false;
    bool shareTaken = false;
    for (;;) {
        // Lines of the framer (Telnet's and the TNC's text), or the packet engine's frames.
        for (; !(over = passIsOver(start, n)); ++n) {
            if (const std::optional<QString> line = framer_.Take()) {
                handleLine(*line);
                if (framer_.LastCut() && !cutSaid_) {
                    cutSaid_ = true;
                    qCWarning(lcSpotting) << "a received line of more than" << MaxLineLength << "characters was cut";
                    append(QStringLiteral("\r\n** A line longer than %1 characters was cut **\r\n").arg(MaxLineLength));
                }
            } else if (!source_->TakeFrame()) {
                break;
            }
        }
        // The next share of what arrived joins the buffer only once the lines before it are taken,
        // so the buffer never holds more than one share and a partial line, however short the lines.
        if (over || shareTaken || !takeShare()) break;
        shareTaken = true;
    }
    framer_.Compact();
    const bool more = source_->Available() > 0;
    // Everything that came is taken: a partial line left now waits for the peer (a prompt).
    if (!over && !more) framer_.Waiting();
    return over || more;
}

void ClusterEngine::dropReceived() {
    more_->Stop();
    ending_ = false;
    framer_.Clear();
}

bool ClusterEngine::framePass() {
    const bool more = processReceived();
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
    if (BeginsWithDX(line)) showSpot(line, 0);
    else if (SpottingSettings.ListDXOnly == 0 && !RepeatsRecentText(terminal_, line)) append(line);
}

void ClusterEngine::showSpot(const QString& line, qsizetype dxAt) {
    if (RepeatsRecentText(terminal_, line)) return;
    append(line);
    forwardSpot(SpotLineFields(line, dxAt));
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

} // namespace tylog
