#include "keying/VoiceKeyer.h"
#include "core/LoggingWindowLink.h"
#include "keying/KeyerBoxes.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "platform/Diagnostics.h"
#include "platform/KeyLines.h"
#include "platform/Platform.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace tylog {

namespace {

constexpr int F1 = 112;

// The number in a box, each time it is used; a text that is no number is an error of the operation.
double boxNumber(const QString& text) {
    double v = 0;
    if (!BoxNumber(text, &v)) throw VbError(VbError::TypeMismatch, "Type mismatch: \"" + text + '"');
    return v;
}

// A number as a 16-bit integer (nearest, halves to even), as ports and I/O addresses are passed.
int integer16(double v) {
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) throw VbError(VbError::Overflow, QStringLiteral("Overflow: %1 is out of range").arg(v));
    return static_cast<int>(r);
}

} // namespace

VoiceKeyer::VoiceKeyer() {
    endCheck_.Tick = [this] { endCheck(); };
    repeat_.setSingleShot(true);
    repeat_.Tick = [this] { repeatTick(); };
    port_.Error = [this](const VbError& e) { portLost(e); };
    port_.setUser(QStringLiteral("the voice keyer's push-to-talk"));
    unkey_ = RegisterUnkey([this] { keyed_.ReleaseAll(); });
}

VoiceKeyer::~VoiceKeyer() { Unload(); }

void VoiceKeyer::FKeyPhone(int KeyCode) {
    if (KeyCode <= 111 || KeyCode >= 121) return;
    const VoiceSettings& s = KeyerSettings.Voice; // read where used: the window may change it meanwhile
    bool keying = false;
    try {
        player_.DeviceType = "WaveAudio";
        player_.Command("Close"); // cuts a message that plays; its push-to-talk stays keyed
        const int box = KeyCode - 111;
        if (KeyCode == F1 && boxNumber(s.RepeatSeconds) > 0) Keyer.PhoneRepeatArmed = true;
        player_.FileName = s.WaveFiles[static_cast<size_t>(box - 1)];
        if (player_.FileName.trimmed().isEmpty()) return;
        // The sound is made ready before push-to-talk keys: a file that cannot be played keys nothing
        // (and one that could block, a named pipe, is never waited on with the transmitter keyed).
        bool ready = true;
        try {
            player_.Command("Open");
            told_.remove(player_.FileName);
        } catch (const VbError& e) {
            ready = false;
            tellUnplayable(KeyCode, player_.FileName, e.Description);
        }
        if (ready) {
            keying = true;
            keyPushToTalk();
            try {
                player_.Command("Play");
            } catch (const VbError& e) {
                // It never plays: the first end check releases push-to-talk.
                qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
            }
        }
        // Also after a file that did not open: the end check starts an armed F1's pause as ever.
        scheduleEndCheck();
    } catch (const VbError& e) {
        // Nothing is told; what this message keyed does not stay keyed.
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
        if (keying) keyed_.ReleaseAll();
    }
}

// Said once a file and reason, until the file plays: an F1 repeat or a second press says no more.
void VoiceKeyer::tellUnplayable(int KeyCode, const QString& file, const QString& why) {
    qCWarning(lcKeying).noquote() << "voice message" << file << "cannot be played:" << why;
    if (told_.value(file) == why) return;
    told_.insert(file, why);
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    emit CannotPlay(QStringLiteral("The voice message of F%1, %2, cannot be heard: %3. Push-to-talk was not keyed.")
                        .arg(KeyCode - 111)
                        .arg(path, why));
}

void VoiceKeyer::keyPushToTalk() {
    const VoiceSettings& s = KeyerSettings.Voice;
    if (boxNumber(s.SerialPort) > 0) {
        if (!port_.PortOpen()) OpenPhonePort();
        // A port that could not be opened keys nothing; the message still plays.
        if (port_.PortOpen()) {
            const ModemLine line = s.KeyingLine == 1 ? ModemLine::DTR : ModemLine::RTS;
            keyed_.Keyed(port_, line);
            if (line == ModemLine::DTR) port_.setDTREnable(true);
            else port_.setRTSEnable(true);
        }
    }
    if (s.KeyingLine == 2) {
        const int control = integer16(boxNumber(s.ParallelPort) + 2);
        keyed_.KeyedParallel(control, 2);
        Out32(control, 3);
    }
}

// Every 40 ms, or at the sound's end when that comes first: push-to-talk is released as the sound ends,
// not up to a check's interval later.
void VoiceKeyer::scheduleEndCheck() {
    const int left = static_cast<int>(player_.RemainingMs());
    endCheck_.Start(left > 0 && left < EndCheckMs ? left : EndCheckMs);
}

void VoiceKeyer::endCheck() {
    if (player_.Mode() == MediaControl::ModePlaying) {
        if (player_.RemainingMs() < static_cast<std::uint32_t>(EndCheckMs)) scheduleEndCheck();
        return;
    }
    endCheck_.setEnabled(false);
    // What was keyed, whatever the settings say now.
    keyed_.ReleaseAll();
    if (Keyer.PhoneRepeatArmed) {
        int ms = 0;
        RepeatIntervalMs(KeyerSettings.Voice.RepeatSeconds, &ms);
        repeat_.Start(ms); // 0 never fires
    }
}

void VoiceKeyer::repeatTick() { FKeyPhone(F1); }

bool VoiceKeyer::Playing() const { return player_.Mode() == MediaControl::ModePlaying; }

void VoiceKeyer::Stop() {
    try {
        player_.Command("Stop");
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
    }
}

void VoiceKeyer::DisableRepeat() { repeat_.Stop(); }

void VoiceKeyer::OpenPhonePort() {
    try {
        const double port = boxNumber(KeyerSettings.Voice.SerialPort);
        if (port <= 0) return; // a port that is open stays open
        // The CW port and the external keyer let go first (KeyingPort.h).
        KeyingPortOwner().Take(KeyingPortUser::Voice, [this] { closePort(); });
        if (port_.PortOpen()) closePort();
        port_.setCommPort(integer16(port));
        port_.setDTREnable(false);
        port_.setRTSEnable(false);
        port_.Open();
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
        if (!port_.PortOpen()) KeyingPortOwner().Give(KeyingPortUser::Voice);
        emit PortRefused(e.Description);
    }
}

void VoiceKeyer::KeyingChanged() { keyed_.ReleaseAll(); }

void VoiceKeyer::closePort() {
    keyed_.ReleaseAll();
    port_.Close();
}

void VoiceKeyer::portLost(const VbError& e) {
    // The port closed itself. Said once, here: the next F-key finds the port closed and tries to open it.
    keyed_.ReleaseAll();
    KeyingPortOwner().Give(KeyingPortUser::Voice);
    qCWarning(lcKeying).noquote() << "the push-to-talk port was lost:" << e.Description;
    loggingWindow().SetDialogCaption("Phone keying port " + port_.PortName() + " lost: push-to-talk released.");
}

void VoiceKeyer::Unload() {
    endCheck_.Stop();
    repeat_.Stop();
    player_.Close();
    closePort();
    KeyingPortOwner().Give(KeyingPortUser::Voice);
}

} // namespace tylog
