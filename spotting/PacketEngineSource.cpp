/*
 * Drives the packet engine client for DX spotting. Open registers the own call, and the client's
 * StartPollDone signal comes back into started, which either marks the source as listening or
 * reports the failure. Poll only checks whether data is waiting and emits Arrived; TakeFrame then
 * pulls one frame and hands it to show, which picks out spot lines and terminal text and tracks
 * the connected station. connectedCall_ is the only record of a connection: a 'c' frame sets it
 * while it is empty, and a 'd' frame from that station, Close or Unload clears it. Send passes
 * typed text on only while listening_ holds.
 */
#include "spotting/PacketEngineSource.h"
#include "core/ProcessState.h"
#include "platform/Diagnostics.h"
#include "platform/VbError.h"
#include "spotting/PacketEngineClient.h"
#include "spotting/PacketFrame.h"
#include "spotting/SpotFraming.h"
#include "spotting/SpotSettings.h"

namespace tylog {

namespace {
// Caption put back whenever the link to a station ends; show appends the connected call to the
// same words.
const char* const SetupCaption = "DX Spotting Setup";
} // namespace

PacketEngineSource::PacketEngineSource() : client_(std::make_unique<PacketEngineClient>()) {
    // The registration result comes back later through this signal, not as a return from
    // AGWStartPoll.
    connect(client_.get(), &PacketEngineClient::StartPollDone, this, [this](bool accepted) { started(accepted); });
    connect(client_.get(), &PacketEngineClient::Lost, this, [this] { emit Ended(); });
}

PacketEngineSource::~PacketEngineSource() = default;

void PacketEngineSource::Open() {
    const QString call = TrimBlanks(Station.OwnCall);
    // A blank or all-space own call registers nothing and leaves listening_ as it was.
    if (call.isEmpty()) {
        emit BeepAsked();
        emit MessageAsked("Please enter your call sign on the setup form to transmit!",
                          QStringLiteral("Call Sign Required!"));
        return;
    }
    // The application's name at registration: the dispatcher window's caption, which never changes.
    const QString name = QStringLiteral("Form1");
    try {
        // Only a thrown error is handled here, and it is treated as an immediate refusal.
        client_->AGWStartPoll(call, name);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        started(false);
    }
}

void PacketEngineSource::started(bool accepted) {
    if (accepted) {
        listening_ = true;
        emit Listening();
        emit Said(QStringLiteral("\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n"));
        return;
    }
    // A refusal clears listening_, so Send drops text until a later successful start.
    listening_ = false;
    emit MessageAsked(PacketEngineFailureMessage(), QStringLiteral("Unable to connect to the AGW Packet Engine."));
    emit Unavailable(PacketEngineFailureTerminalText());
}

void PacketEngineSource::Close() {
    listening_ = false;
    if (!connectedCall_.isEmpty()) {
        // A 'd' frame with no data asks the engine to drop the station before the registration
        // ends.
        client_->AGWPutData(connectedCall_, {}, 'd', 0, 0);
        emit CaptionChanged(QString::fromLatin1(SetupCaption));
        connectedCall_.clear();
    }
    client_->AGWClose();
}

// Unlike Close, a failing disconnect is only logged; the call is cleared and the client closed
// regardless, and no caption change is emitted.
void PacketEngineSource::Unload() {
    listening_ = false;
    try {
        if (!connectedCall_.isEmpty()) client_->AGWPutData(connectedCall_, {}, 'd', 0, 0);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    connectedCall_.clear();
    client_->AGWClose();
}

void PacketEngineSource::Send(const QString& text) {
    if (listening_) SendTyped(text);
}

void PacketEngineSource::Poll() {
    if (client_->Pending()) emit Arrived();
}

bool PacketEngineSource::TakeFrame() {
    QString from, data;
    int kind = 0;
    long length = 0;
    try {
        // A zero return means no frame was waiting, and nothing is shown.
        if (client_->AGWGetData(&from, &data, &kind, &length) == 0) return false;
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        return false;
    }
    show(kind, from, data);
    return true;
}

void PacketEngineSource::show(int kind, const QString& from, const QString& rawData) {
    const bool connected = !connectedCall_.isEmpty();
    // A frame counts as the station's only while one is connected and its sender matches that
    // call, ignoring case.
    const bool fromStation = connected && from.compare(connectedCall_, Qt::CaseInsensitive) == 0;
    const PacketView view = ViewPacketFrame(kind, from, rawData, connected);
    const QString& data = view.data;
    const qsizetype dxAt = PacketSpotStart(data);
    // A spot found in the frame is emitted with its start position whatever the ListDXOnly
    // setting.
    if (dxAt >= 0) emit SpotLine(data, dxAt);
    const bool showAll = SpottingSettings.ListDXOnly == 0;
    if (fromStation && showAll && !BeginsWithDX(data)) emit Said(data);
    // While unconnected the monitor line is shown unless it or the data mentions DX. While
    // connected, frames from other senders are not shown at all.
    if (!connected && showAll && !view.monitorLine.contains(QLatin1String("DX "), Qt::CaseInsensitive) &&
        !BeginsWithDX(data))
        emit Said(view.monitorLine);

    // Both tests use the state from before this frame: 'd' counts only from the connected station,
    // and 'c' only when none is connected, so a second connect frame never replaces the first.
    if (kind == 'd' && fromStation) {
        emit BeepAsked();
        emit BeepAsked();
        emit Said(QStringLiteral("\r\n** Disconnected from ") + connectedCall_ + QStringLiteral(" **\r\n"));
        emit CaptionChanged(QString::fromLatin1(SetupCaption));
        connectedCall_.clear();
    } else if (kind == 'c' && !connected) {
        connectedCall_ = from;
        emit Said(QStringLiteral("** Connected to ") + from + QStringLiteral(" **"));
        emit CaptionChanged(QStringLiteral("DX Spotting Setup - Connected to ") + from);
        emit BeepAsked();
    }
}

void PacketEngineSource::SendTyped(const QString& text) {
    try {
        // A command is ':' plus one letter, case ignored, plus an argument; for example ':c xyz'
        // connects to XYZ. Other letters are dropped silently.
        if (text.startsWith(':')) {
            const QString letter = text.mid(1, 1).toUpper();
            const QString argument = TrimBlanks(text.mid(2));
            if (letter == QLatin1String("D")) {
                if (!connectedCall_.isEmpty()) client_->AGWPutData(connectedCall_, {}, 'd', 0, 0);
            } else if (letter == QLatin1String("C")) {
                const QString station = argument.toUpper();
                if (station.isEmpty()) {
                    emit MessageAsked("You must enter a call sign to connect to such as :C Q7BZW",
                                      QStringLiteral("Call sign Required"));
                } else {
                    client_->AGWPutData(station, {}, 'c', 0, 0);
                    client_->AGWPutData(station, {}, 'P', 0, 0);
                }
            }
        } else if (!connectedCall_.isEmpty()) {
            // Plain text goes only to a connected station, with a carriage return appended and
            // counted in the length; otherwise it is dropped.
            const QString data = text + '\r';
            client_->AGWPutData(connectedCall_, data, 'D', static_cast<long>(data.size()), 0);
        }
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

} // namespace tylog
