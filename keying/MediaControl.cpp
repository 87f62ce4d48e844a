/*
 * Runs the media control's command words on the platform's wave player. Open loads FileName and
 * remembers it, Play starts only a file that was opened, and Stop and Close stop the sound, Close
 * also forgetting the file.
 */
#include "keying/MediaControl.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/VbError.h"

namespace tylog {

namespace {
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
} // namespace

MediaControl::MediaControl() : player_(platform().sound->NewPlayer()) {}

void MediaControl::Command(const QString& command) {
    if (is(command, "Open")) {
        QString why;
        if (!player_->Open(FileName, &why)) throw VbError(VbError::FileNotFound, why);
        // Set only after the player accepted the file, so an Open that throws leaves opened_ as it
        // was.
        opened_ = FileName;
    } else if (is(command, "Play")) {
        if (opened_.isEmpty()) return;
        if (!player_->Start()) throw VbError(VbError::DeviceIO, "Cannot play " + opened_);
    } else if (is(command, "Stop")) {
        player_->Stop();
    } else if (is(command, "Close")) {
        player_->Stop();
        opened_.clear();
    }
}

void MediaControl::Close() noexcept {
    try {
        Command(QStringLiteral("Close"));
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
    }
}

int MediaControl::Mode() const {
    // An empty opened_ means no Open has succeeded since the last Close, whatever the player says.
    if (opened_.isEmpty()) return ModeNotOpen;
    return player_->Playing() ? ModePlaying : ModeStopped;
}

std::uint32_t MediaControl::RemainingMs() const { return player_->RemainingMs(); }

} // namespace tylog
