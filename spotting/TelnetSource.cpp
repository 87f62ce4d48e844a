/*
 * Connects to SpottingSettings' Telnet host and port over a TcpLink, and relays the link's
 * callbacks as SpotSource signals. The constructor wires DataArrival, Error and Closed. Open
 * checks the host and port and connects; Send writes only while the link is connected. Poll uses
 * arrivedSinceTick_ to spot a tick with nothing received. Available and Read hand the link's bytes
 * straight to the engine.
 */
#include "spotting/TelnetSource.h"
#include "platform/Diagnostics.h"
#include "platform/TcpLink.h"
#include "platform/TextFile.h"
#include "platform/ValueFile.h"
#include "platform/VbError.h"
#include "spotting/SpotFraming.h"
#include "spotting/SpotSettings.h"

#include <cmath>

namespace tylog {

namespace {

// The Telnet port box's text as a whole number (halves to even), as the port takes it.
long PortNumber(const QString& text) {
    double v = 0;
    if (!ParseNumber(text, &v)) throw VbError(VbError::TypeMismatch, "Type mismatch");
    // Halves round to even, so "80.5" gives 80 and "81.5" gives 82. Values beyond the 32-bit range
    // throw Overflow.
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0) throw VbError(VbError::Overflow, "Overflow");
    return static_cast<long>(r);
}

} // namespace

TelnetSource::TelnetSource() : link_(std::make_unique<TcpLink>()) {
    link_->DataArrival = [this](qint64) {
        arrivedSinceTick_ = true;
        emit Arrived();
    };
    // The link is closed before the beep and Failed, so the port is down when the window hears of
    // it.
    link_->Error = [this](int number, const QString&) {
        link_->Close();
        emit BeepAsked();
        emit Failed(SocketErrorText(number));
    };
    link_->Closed = [this] { emit Ended(); };
}

TelnetSource::~TelnetSource() = default;

void TelnetSource::Open() {
    link_->Close();
    const QString host = SpottingSettings.TelnetHost;
    long port = 0;
    try {
        // A port text that does not parse leaves port at 0, which the range check below then
        // refuses.
        port = PortNumber(SpottingSettings.TelnetPort);
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
    // Nothing to connect to: said at once, rather than "Listening" to no one.
    if (host.trimmed().isEmpty() || port < 1 || port > 65535) {
        refuse();
        return;
    }
    try {
        link_->Connect(host, static_cast<int>(port));
        // The banner and Listening follow as soon as Connect returns, before the link is
        // connected; Send checks the state itself.
        emit Banner(QStringLiteral("Attempting connection to: %1:%2\r\n\r\n").arg(host).arg(port));
        emit Listening();
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
        refuse();
    }
}

void TelnetSource::refuse() {
    emit BeepAsked();
    emit MessageAsked("Please enter the DX cluster's host name or address in Telnet Host and its port, a number from 1 "
                      "to 65535, in Telnet Port, then click Open Port.",
                      QStringLiteral("Telnet Host and Port Required"));
    emit Failed(QStringLiteral("** Unable to connect: Telnet host or port missing **\r\n\r\n"));
}

void TelnetSource::Close() { link_->Close(); }

void TelnetSource::Unload() { link_->Close(); }

void TelnetSource::Send(const QString& text) {
    try {
        if (link_->State() == TcpLink::LinkState::Connected) {
            // CR LF is appended before the text is converted with ToAnsi.
            link_->SendData(ToAnsi(text + QLatin1String("\r\n")));
        } else {
            emit Said(QStringLiteral("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n"));
        }
    } catch (const VbError& e) {
        qCDebug(lcSpotting) << Q_FUNC_INFO << e.Description;
    }
}

void TelnetSource::Poll() {
    // A cluster's prompt ends without a line end and waits for the operator: shown once the cluster
    // has said nothing for a tick.
    if (!arrivedSinceTick_ && link_->BytesAvailable() == 0) emit Quiet();
    arrivedSinceTick_ = false;
}

qint64 TelnetSource::Available() const { return link_->BytesAvailable(); }

QByteArray TelnetSource::Read(qint64 maxBytes) { return link_->GetData(maxBytes); }

} // namespace tylog
