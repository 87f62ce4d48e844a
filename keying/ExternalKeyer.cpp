/*
 * Drives the external keyer device: it opens the device on the keying port, feeds Keyer.CWBuffer
 * to it one character per timer step, closes it and sends its settings. Transmit on a closed
 * device goes through openOperation, whose outcome comes back in openDone, which calls Transmit
 * again when a send was waiting. feedStep then moves one character per step until the buffer
 * empties, the device closes or it takes nothing for too long. closed and lost both stop the feed,
 * and they emit TransmitEnded only when a send was under way.
 */
#include "keying/ExternalKeyer.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "keying/KeyingPort.h"
#include "keying/WinKeySettings.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"

#include <utility>

namespace tylog {

using namespace winkey;

namespace {
// Unsigned milliseconds, so now() - lastProgress_ still gives the right gap when the counter
// wraps.
std::uint32_t now() { return platform().clock->TimeGetTime(); }
} // namespace

ExternalKeyer::ExternalKeyer() {
    feed_.Tick = [this] { feedStep(); };
    connect(&device_, &WinKeyDevice::Lost, this, [this](const QString& why) { lost(why); });
    connect(&device_, &WinKeyDevice::OpenDone, this, [this](int code, int version) { openDone(code, version); });
    // Whatever ends the run, the device stops sending what it holds.
    unkey_ = RegisterUnkey([this] {
        feed_.Stop();
        device_.Close();
        Keyer.WinKeyVersion = 0;
    });
}

ExternalKeyer::~ExternalKeyer() {
    // Dropped first, so the run's unkey step no longer refers to this object while it is torn
    // down.
    unkey_.Reset();
    feed_.Stop();
    device_.Close();
    Keyer.WinKeyVersion = 0;
    KeyingPortOwner().Give(KeyingPortUser::ExternalKeyer);
}

// ---- Open and close -----------------------------------------------------------------------------

void ExternalKeyer::OpenDevice() { openOperation(false); }

void ExternalKeyer::openOperation(bool forTransmit) {
    // The port is taken even when the device is already open. The callback lets another port user
    // close the device through letGo, which does not give the port back.
    KeyingPortOwner().Take(KeyingPortUser::ExternalKeyer, [this] { letGo(); });
    if (device_.IsOpen()) {
        emit OpenFinished(AlreadyOpen);
        return;
    }
    // Only ever set here, never cleared, so an OpenDevice that arrives while a send waits does not
    // cancel that send.
    if (forTransmit) openForTransmit_ = true;
    if (device_.Opening()) return; // its outcome answers this request too
    device_.Open(KeyerSettings.WinKey.ComPort);
}

void ExternalKeyer::openDone(int code, int version) {
    // Read and cleared in one step, so a later open does not inherit this transmit request.
    const bool forTransmit = std::exchange(openForTransmit_, false);
    // A positive version means the device answered. Otherwise the port is given back at once.
    if (version > 0) Keyer.WinKeyVersion = version;
    else KeyingPortOwner().Give(KeyingPortUser::ExternalKeyer);
    ApplyWinKeySettings(); // whatever the outcome: a box without a number is repaired all the same
    emit OpenFinished(code);
    if (version > 0) {
        if (!forTransmit) return;
        // The port can fail while the settings go out, so IsOpen is checked again before the feed
        // starts.
        if (device_.IsOpen()) Transmit();
        else emit TransmitEnded(); // the port failed as the settings went out: lost() told it
        return;
    }
    if (forTransmit) {
        // The waiting text is dropped, not kept for a later try.
        Keyer.CWBuffer.clear();
        // A repeat would bring the box back every interval and hold the logging window.
        if (Keyer.CWRepeatArmed) {
            Keyer.CWRepeatArmed = false;
            emit RepeatDropped();
        }
        emit TransmitEnded();
    }
    // Reached only when no version came back, whether the open was for OpenDevice or for a send.
    emit NotConnected(device_.Port(), device_.OpenFailure());
}

void ExternalKeyer::CloseDevice() { closed(true); }

void ExternalKeyer::letGo() { closed(false); }

void ExternalKeyer::closed(bool givePort) {
    device_.Close();
    if (givePort) KeyingPortOwner().Give(KeyingPortUser::ExternalKeyer);
    Keyer.WinKeyVersion = 0;
    Keyer.WinKeyStatus = 0;
    // Read before the feed stops: both a running feed and an open awaited for a send count as a
    // send that must end.
    const bool wasSending = feed_.Enabled() || openForTransmit_;
    feed_.Stop();
    openForTransmit_ = false;
    emit DeviceClosed();
    if (wasSending) emit TransmitEnded();
}

void ExternalKeyer::lost(const QString& why) {
    KeyingPortOwner().Give(KeyingPortUser::ExternalKeyer);
    Keyer.WinKeyVersion = 0;
    Keyer.WinKeyStatus = 0;
    // Unlike Close, a lost device also drops the text still queued, as the Told message says.
    Keyer.CWBuffer.clear();
    const bool wasSending = feed_.Enabled();
    feed_.Stop();
    emit DeviceClosed();
    if (wasSending) emit TransmitEnded();
    emit Told(QStringLiteral("The external keyer on com port %1 went away (%2). The text still to send was dropped; "
                             "the next text sent opens the keyer again.")
                  .arg(device_.Port())
                  .arg(why));
}

// ---- Sending ------------------------------------------------------------------------------------

void ExternalKeyer::Transmit() {
    if (!device_.IsOpen()) {
        openOperation(true);
        return;
    }
    if (feed_.Enabled()) return; // the hand-over under way takes what was added
    if (Keyer.CWBuffer.isEmpty()) {
        emit TransmitEnded();
        return;
    }
    // The stall clock starts here, so the 10 s limit counts from the start of this hand-over and
    // not from an older character.
    lastProgress_ = now();
    feed_.Start(kFeedStepMs);
}

void ExternalKeyer::feedStep() {
    if (!device_.IsOpen() || Keyer.CWBuffer.isEmpty()) {
        endFeed();
        return;
    }
    Keyer.WinKeyStatus = device_.Status();
    if (!device_.IsOpen()) return; // the port failed: lost() ended it
    // At status 5 or above no character is sent. The text is given up only after kNoProgressMs:
    // with lastProgress_ at 1000, the drop comes at now() = 11000.
    if (Keyer.WinKeyStatus >= 5) {
        if (now() - lastProgress_ < kNoProgressMs) return;
        Keyer.CWBuffer.clear();
        endFeed();
        emit Told(QStringLiteral("The external keyer took no character for 10 seconds, so the text still to send "
                                 "was dropped."));
        return;
    }
    const QChar c = Keyer.CWBuffer.front();
    device_.SendChar(c.unicode());
    // The port failed during the send: lost() has already ended the feed and emptied the buffer.
    if (!device_.IsOpen()) return;
    // Removed only after the send went through, so CharacterHandedOver follows the device taking
    // the character.
    Keyer.CWBuffer.remove(0, 1);
    lastProgress_ = now();
    emit CharacterHandedOver(c);
}

void ExternalKeyer::endFeed() {
    // Only a running feed is ended, so repeated calls emit TransmitEnded at most once.
    if (!feed_.Enabled()) return;
    feed_.Stop();
    emit TransmitEnded();
}

// ---- Settings -----------------------------------------------------------------------------------

void ExternalKeyer::ApplyWinKeySettings() {
    // Speed, weight, lead-in/tail and ratio go through the boxes' rules, which may repair the
    // settings text. The pin configuration and the mode are sent as stored.
    SendSpeed();
    SendWeight();
    SendLeadIn();
    SendRatio();
    device_.SetPinConfig(KeyerSettings.WinKey.PinConfig);
    device_.SetMode(KeyerSettings.WinKey.Mode);
}

namespace {
// Repairs the box's text when the rule says so; true when it did.
bool repair(QString& text, const std::optional<QString>& repaired) {
    // With no repair, or one equal to the text, nothing changes and the result is false, so
    // SettingsRepaired is emitted only for a real change.
    if (!repaired || *repaired == text) return false;
    text = *repaired;
    return true;
}
} // namespace

void ExternalKeyer::SendSpeed() {
    const WinKeyBoxOutcome o = WinKeySpeedBox(KeyerSettings.WinKey.Speed);
    // Nothing is sent when the rule gives no value.
    if (o.send) device_.SetSpeed(*o.send);
    if (repair(KeyerSettings.WinKey.Speed, o.repair)) emit SettingsRepaired();
}

void ExternalKeyer::SendWeight() {
    const WinKeyBoxOutcome o = WinKeyWeightBox(KeyerSettings.WinKey.Weight);
    if (o.send) device_.SetWeight(*o.send);
    if (repair(KeyerSettings.WinKey.Weight, o.repair)) emit SettingsRepaired();
}

void ExternalKeyer::SendRatio() {
    const WinKeyBoxOutcome o = WinKeyRatioBox(KeyerSettings.WinKey.Ratio);
    if (o.send) device_.SetRatio(*o.send);
    if (repair(KeyerSettings.WinKey.Ratio, o.repair)) emit SettingsRepaired();
}

void ExternalKeyer::SendLeadIn() { sendLeadTail(true); }

void ExternalKeyer::SendTail() { sendLeadTail(false); }

void ExternalKeyer::sendLeadTail(bool leadInChanged) {
    WinKeySettings& s = KeyerSettings.WinKey;
    const WinKeyLeadTailOutcome o = WinKeyLeadTailBoxes(s.LeadIn, s.Tail);
    if (o.send) device_.SetLeadTail(o.send->first, o.send->second);
    // When the rule asks, the box being left is reset to "0": LeadIn from SendLeadIn, Tail from
    // SendTail. ApplyWinKeySettings goes through SendLeadIn.
    if (o.repairLeft && repair(leadInChanged ? s.LeadIn : s.Tail, QStringLiteral("0"))) emit SettingsRepaired();
}

} // namespace tylog
