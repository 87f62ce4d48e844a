/*
 * Drives a TNC over a serial line. Open sets the port, settings, handshaking and power line from
 * SpottingSettings. Poll moves the port's input into received_, which Read hands out in shares.
 * closePort both closes the port and drops the unkey registration made on opening. ended gathers
 * the last bytes before emitting Ended.
 */
#include "spotting/TncSource.h"
#include "platform/Diagnostics.h"
#include "platform/PowerLine.h"
#include "platform/SerialLine.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "spotting/SpotSettings.h"

namespace tylog {

namespace {

// The command-mode character: two hexadecimal digits at most, 0 to 255.
char CommandCharacter(const QString& hex) {
    bool ok = false;
    // For example, "1B" gives 27 and "3" gives 3. "100" gives 256 and is rejected, and an empty
    // text is rejected.
    const uint v = hex.trimmed().toUInt(&ok, 16);
    if (!ok || hex.trimmed().isEmpty() || v > 255) throw VbError(VbError::TypeMismatch, "Type mismatch");
    return static_cast<char>(v);
}

} // namespace

TncSource::TncSource() : port_(std::make_unique<SerialLine>()) {
    port_->setLineUse(SerialLine::LineUse::Power);
    port_->setUser(QStringLiteral("the TNC"));
    // Any port error ends the link through ended, so its last input is still framed.
    port_->Error = [this](const VbError&) { ended(); };
}

TncSource::~TncSource() = default;

void TncSource::Open() {
    const SpotSettings& s = SpottingSettings;
    received_.clear();
    try {
        // Reopening closes first, which also releases the previous unkey registration.
        if (port_->PortOpen()) closePort();
        port_->setCommPort(s.TncCommPort);
        port_->setSettings(TncSettingsText(s));
        // Both lines go low first; RTS is raised again only for handshake choices 3 and 4.
        port_->setDTREnable(false);
        port_->setRTSEnable(false);
        // Choices 1–4 map to 0–3; an unset 0 gives -1.
        port_->setHandshaking(s.TncHandshake - 1);
        if (s.TncHandshake == 3 || s.TncHandshake == 4) port_->setRTSEnable(true);
        port_->Open();
        // The close is registered with RegisterUnkey and held in powerRelease_ until closePort
        // resets it.
        powerRelease_ = RegisterUnkey([this] { closePort(); });
        SwitchPowerOn(*port_, s.TncPowerLine);
        // Listening needs the port still open after the power line is switched, but the open
        // message is said either way.
        if (port_->PortOpen()) emit Listening();
        emit Said(QStringLiteral("** TNC Serial Port Open **\r\n\r\n"));
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        emit BeepAsked();
        emit MessageAsked("The comm port that you selected for DX Spotting is either in use, invalid or the settings "
                          "that you have selected are invalid.  Please select another combination or choose None for "
                          "your DX Spot selection." +
                              QString(CrLf) + e.Description,
                          QStringLiteral("Invalid Comm Settings."));
        emit Failed(QStringLiteral("** Unable to open TNC Serial Port **\r\n\r\n"));
    }
}

void TncSource::Close() {
    if (port_->PortOpen()) closePort();
    // Clearing after the close keeps stale bytes out of the next opening.
    received_.clear();
}

void TncSource::Unload() { closePort(); }

void TncSource::closePort() {
    // Closing drops RTS and DTR, and with them the TNC's power.
    port_->Close();
    powerRelease_.Reset();
}

void TncSource::Send(const QString& text) {
    try {
        if (port_->PortOpen()) port_->Output(ToAnsi(text + '\r'));
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

bool TncSource::SendCommandCharacter() {
    if (!port_->PortOpen()) return false;
    // A bad TncHex throws VbError from CommandCharacter; this method does not catch it.
    port_->Output(QByteArray(1, CommandCharacter(SpottingSettings.TncHex)));
    return true;
}

void TncSource::Poll() {
    try {
        const QByteArray read = port_->Input();
        // An empty read emits nothing.
        if (read.isEmpty()) return;
        received_ += read;
        emit Arrived();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        // A port that went away while being read is said once; other read errors wait for the next tick.
        if (!port_->PortOpen()) ended();
    }
}

void TncSource::ended() {
    // What the TNC sent before it went away is still framed.
    try {
        received_ += port_->Input();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    emit Ended();
}

QByteArray TncSource::Read(qint64 maxBytes) {
    // A maxBytes over the buffer's size takes all of it, and exactly the bytes taken are removed.
    QByteArray share = received_.left(maxBytes);
    received_.remove(0, share.size());
    return share;
}

} // namespace tylog
