/*
 * Drives the external keyer over a SerialLine through a phase machine: Open configures the port
 * and sends the echo test, pump reads replies into the ReplyReader and moves Echo to HostOpen to
 * Open, and step, on the engine timer, reports failures deferred from Open and times out
 * unanswered requests. finishOpen and lost close the port and emit OpenDone only while
 * awaitingOpen_ is set, so an Open yields at most one outcome. Once open, the setting operations
 * all go through send, which gives NotOpen or LineLost. Status merges the reader's status with
 * charBusy_ and asks again when a busy status goes stale.
 */
#include "keying/WinKeyDevice.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/VbError.h"

#include <utility>

namespace tylog {

using namespace winkey;

namespace {
// The step interval: a deferred open failure is told within about 10 ms, and an answer's timeout
// is checked at that grain.
constexpr int kStepMs = 10;
} // namespace

WinKeyDevice::WinKeyDevice() {
    step_.Tick = [this] { step(); };
    makePort();
}

// A fresh port each time, since closePort hands the old one to CloseWhenSent to drain; the new
// port's callbacks are wired back to this object.
void WinKeyDevice::makePort() {
    port_ = std::make_unique<SerialLine>();
    port_->ReadyRead = [this] { pump(); };
    port_->Error = [this](const VbError& e) { lost(e.Description); };
    port_->setUser(QStringLiteral("the external keyer"));
}

WinKeyDevice::~WinKeyDevice() { Close(); }

std::uint32_t WinKeyDevice::now() const { return platform().clock->TimeGetTime(); }

void WinKeyDevice::Open(int port) {
    if (phase_ != Phase::Closed) return; // open, or an open under way: its own outcome answers
    portNumber_ = port;
    awaitingOpen_ = true;
    reader_.Reset();
    charBusy_ = false;
    version_ = 0;
    // Cleared before the attempt, so a port that opens leaves it empty.
    openFailure_.clear();
    try {
        port_->setCommPort(port);
        port_->setSettings(QString::fromLatin1(kLineSettings));
        port_->setHandshaking(SerialLine::NoHandshaking);
        port_->Open();
        port_->Input(); // what a device said before we asked is no answer
    } catch (const VbError& e) {
        qCDebug(lcKeying) << "external keyer: the port does not open:" << e.Description;
        openFailure_ = e.Description;
        port_->Close();
        // An invalid or busy port becomes ComOpenFailed, an invalid setting SetComStateFailed, and
        // any other port error GetComStateFailed.
        switch (e.Number) {
        case SerialLine::InvalidPort:
        case SerialLine::PortInUse: pendingCode_ = ComOpenFailed; break;
        case SerialLine::InvalidSetting: pendingCode_ = SetComStateFailed; break;
        default: pendingCode_ = GetComStateFailed; break;
        }
        // Told from the first step, like every other outcome.
        phase_ = Phase::Opening;
        step_.Start(kStepMs);
        return;
    }
    step_.Start(kStepMs);
    ask(EchoTest(kEchoTestByte), Phase::Echo);
}

// Answers already queued are dropped so the next TakeAnswer belongs to this request, and asked_
// starts its timeout. An output failure leaves phase Opening with LineLost, which the next step
// reports through finishOpen.
void WinKeyDevice::ask(const QByteArray& request, Phase next) {
    reader_.DropAnswers();
    phase_ = next;
    asked_ = now();
    try {
        port_->Output(request);
    } catch (const VbError& e) {
        // Told from the next step: this may be inside Open.
        qCDebug(lcKeying) << "external keyer: the port failed:" << e.Description;
        port_->Close();
        pendingCode_ = LineLost;
        phase_ = Phase::Opening;
    }
}

void WinKeyDevice::step() {
    if (phase_ == Phase::Opening) {
        finishOpen(pendingCode_);
        return;
    }
    pump();
    // Both are 32-bit unsigned, so the difference survives the clock wrapping: asked_ 4294967000
    // and now 704 give 1000, a timeout.
    if ((phase_ == Phase::Echo || phase_ == Phase::HostOpen) && now() - asked_ >= kAnswerTimeoutMs)
        finishOpen(phase_ == Phase::Echo ? NoEchoResponse : NoOpenResponse);
}

void WinKeyDevice::pump() {
    if (!port_->PortOpen()) return;
    QByteArray in;
    try {
        in = port_->Input();
    } catch (const VbError& e) {
        lost(e.Description);
        return;
    }
    // Any new status byte, counted before and after Take, means the device has spoken: a character
    // handed over is no longer assumed busy.
    const int statusBytes = reader_.StatusBytes();
    reader_.Take(in);
    if (reader_.StatusBytes() != statusBytes) {
        charBusy_ = false;
        statusHeard_ = now();
    }

    if (phase_ == Phase::Echo) {
        if (const auto answer = reader_.TakeAnswer()) {
            // A matching echo goes on to host mode; any other byte ends the open.
            if (*answer == kEchoTestByte) ask(HostOpen(), Phase::HostOpen);
            else finishOpen(EchoMismatch);
        }
    } else if (phase_ == Phase::HostOpen) {
        if (const auto answer = reader_.TakeAnswer()) {
            if (*answer == 0) {
                finishOpen(NoOpenResponse); // no version: nothing that answers as the device does
                return;
            }
            version_ = *answer;
            phase_ = Phase::Open;
            statusHeard_ = now();
            step_.Stop();
            qCDebug(lcKeying) << "external keyer: open, version" << version_;
            // std::exchange makes the owed OpenDone go out once and marks it paid.
            if (std::exchange(awaitingOpen_, false)) emit OpenDone(Success, version_);
        }
    } else {
        reader_.DropAnswers(); // an echo of what was sent, or noise
    }
}

void WinKeyDevice::finishOpen(int code, int version) {
    // Once the host-open request has gone out, HostClose is sent as the port's last bytes; in the
    // echo phase nothing is.
    closePort(phase_ == Phase::HostOpen ? HostClose() : QByteArray());
    phase_ = Phase::Closed;
    step_.Stop();
    version_ = version;
    qCDebug(lcKeying) << "external keyer: the open failed with" << code;
    if (std::exchange(awaitingOpen_, false)) emit OpenDone(code, version);
}

void WinKeyDevice::closePort(const QByteArray& lastWords) {
    if (!port_->PortOpen()) return;
    try {
        if (!lastWords.isEmpty()) port_->Output(lastWords);
    } catch (const VbError& e) {
        qCDebug(lcKeying) << "external keyer: the last words did not go out:" << e.Description;
    }
    // The port closes once those bytes have gone out; the next open uses a port of its own.
    CloseWhenSent(std::exchange(port_, nullptr), kCloseDrainMs);
    makePort();
}

void WinKeyDevice::Close() {
    const bool hostMode = phase_ == Phase::HostOpen || phase_ == Phase::Open;
    // The device keys on its own: what it holds is dropped and it leaves host mode before the port goes.
    closePort(hostMode ? winkey::ClearBuffer() + HostClose() : QByteArray());
    phase_ = Phase::Closed;
    step_.Stop();
    // Dropping the owed outcome here is why a Close during an open never emits OpenDone.
    awaitingOpen_ = false;
    version_ = 0;
    charBusy_ = false;
    reader_.Reset();
}

// Told by the phase it was in: during Echo or HostOpen the owed OpenDone gets LineLost, an open
// device emits Lost, and in Closed or Opening nothing is emitted.
void WinKeyDevice::lost(const QString& why) {
    const Phase was = phase_;
    port_->Close();
    phase_ = Phase::Closed;
    step_.Stop();
    version_ = 0;
    charBusy_ = false;
    reader_.Reset();
    qCDebug(lcKeying) << "external keyer: the port failed:" << why;
    if (was == Phase::Echo || was == Phase::HostOpen) {
        if (std::exchange(awaitingOpen_, false)) emit OpenDone(LineLost, 0);
    } else if (was == Phase::Open) {
        emit Lost(why);
    }
}

int WinKeyDevice::send(const QByteArray& bytes) {
    // Every setting operation and SendChar pass through here; a write failure closes the device
    // through lost before LineLost is returned.
    if (phase_ != Phase::Open) return NotOpen;
    try {
        port_->Output(bytes);
    } catch (const VbError& e) {
        lost(e.Description);
        return LineLost;
    }
    return Success;
}

namespace {
// The settings are bytes; a value that is none goes out as its low byte, as a byte argument would.
std::uint8_t low(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
} // namespace

// A value beyond a byte keeps only its low byte: 300 goes out as 44.
int WinKeyDevice::SetSpeed(int wpm) { return send(SetWpm(low(wpm))); }
int WinKeyDevice::SetWeight(int weight) { return send(winkey::SetWeight(low(weight))); }
int WinKeyDevice::SetLeadTail(int lead, int tail) { return send(SetPttLeadTail(low(lead), low(tail))); }
int WinKeyDevice::SetRatio(int ratio) { return send(SetDitDahRatio(low(ratio))); }
int WinKeyDevice::SetPinConfig(int config) { return send(winkey::SetPinConfig(low(config))); }
int WinKeyDevice::SetMode(int mode) { return send(winkey::SetMode(low(mode))); }

int WinKeyDevice::SendChar(int code) {
    if (phase_ != Phase::Open) return NotOpen;
    const std::optional<std::uint8_t> b = CharacterByte(code);
    // A code with no byte is reported as Success without sending, and charBusy_ stays as it was.
    if (!b) return Success;
    const int result = send(QByteArray(1, static_cast<char>(*b)));
    if (result == Success) charBusy_ = true;
    return result;
}

int WinKeyDevice::Status() {
    if (phase_ != Phase::Open) return NotOpen;
    pump();
    // pump may have found the line lost and closed the device.
    if (phase_ != Phase::Open) return NotOpen;
    const int status = reader_.Status() | (charBusy_ ? kStatusBusy : 0);
    // The re-ask resets statusHeard_, so a status stuck at 5 or more is asked for at most every
    // 500 ms; the send's result is ignored, though a failure still closes the device.
    if (status >= 5 && now() - statusHeard_ >= kStatusAskMs) {
        statusHeard_ = now();
        send(RequestStatus());
    }
    return status;
}

int WinKeyDevice::ClearBuffer() {
    const int result = send(winkey::ClearBuffer());
    // The device's buffer is emptied, so nothing sent is pending any more.
    if (result == Success) charBusy_ = false;
    return result;
}

int WinKeyDevice::Backspace() { return send(winkey::Backspace()); }

} // namespace tylog
