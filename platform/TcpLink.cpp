/*
 * Wraps a QTcpSocket as a link that connects, sends and receives, with the attempt bounded by an
 * engine timer. Socket signals update state_ and reach the handlers (Connected, DataArrival,
 * Closed, Error) only through later(), which queues them and drops any from an earlier generation.
 * Bytes still in the socket when it disconnects or fails move to kept_, so GetData and
 * BytesAvailable return them after the link has gone. Close and the timeout bump generation_ and
 * abort the socket, and Connect starts with Close.
 */
#include "platform/TcpLink.h"
#include "platform/Diagnostics.h"
#include "platform/EngineTimer.h"
#include "platform/vb/ErrorGuard.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace tylog {

// Turns a socket error into the number passed to Error. Each listed error has its own number, and
// any other error gets 10053.
int SocketErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::OperationError: return 10036;
    default: return 10053; // any other failure aborts the connection
    }
}

// Once state_ is Closed or Failed, the stateChanged handler ignores the socket's own transitions.
// This way the aborts in Close, the timeout and the error path cannot move the link back to
// Closing or Connected.
TcpLink::TcpLink() : socket_(std::make_unique<QTcpSocket>()), connectTimer_(std::make_unique<EngineTimer>("TcpLink.connect")) {
    QTcpSocket* s = socket_.get();
    s->setReadBufferSize(ReadBufferBytes);
    connectTimer_->setSingleShot(true);
    connectTimer_->Tick = [this] { connectTimedOut(); };
    QObject::connect(s, &QAbstractSocket::stateChanged, s, [this](QAbstractSocket::SocketState st) {
        if (state_ == LinkState::Closed || state_ == LinkState::Failed) return;
        switch (st) {
        case QAbstractSocket::HostLookupState: state_ = LinkState::Resolving; break;
        case QAbstractSocket::ConnectingState: state_ = LinkState::Connecting; break;
        case QAbstractSocket::ConnectedState: state_ = LinkState::Connected; break;
        case QAbstractSocket::ClosingState: state_ = LinkState::Closing; break;
        default: break;
        }
    });
    // A successful connect stops the timeout before anything else, so connectTimedOut cannot give
    // up a link that has already connected.
    QObject::connect(s, &QAbstractSocket::connected, s, [this] {
        connectTimer_->Stop();
        keepAlive();
        later("Connected", [this] {
            if (const std::function<void()> handler = Connected) handler();
        });
    });
    QObject::connect(s, &QIODevice::readyRead, s, [this] {
        // The count is read when the queued event runs, not when the signal fires. If GetData
        // already took the bytes, n is 0 and the handler is skipped.
        later("DataArrival", [this] {
            const qint64 n = BytesAvailable();
            if (const std::function<void(qint64)> handler = DataArrival; handler && n > 0) handler(n);
        });
    });
    QObject::connect(s, &QAbstractSocket::disconnected, s, [this] {
        if (state_ == LinkState::Closed || state_ == LinkState::Failed) return; // our own Close, or an error
        // The unread bytes are saved before the state becomes Closed, so a later GetData still
        // returns what the peer sent last.
        kept_ += socket_->readAll();
        state_ = LinkState::Closed;
        later("Closed", [this] {
            if (const std::function<void()> handler = Closed) handler();
        });
    });
    QObject::connect(s, &QAbstractSocket::errorOccurred, s, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) return; // disconnected follows
        if (state_ == LinkState::Closed) return;                 // our own Close or a timeout came first
        connectTimer_->Stop();
        const int number = SocketErrorNumber(e);
        const QString description = socket_->errorString();
        kept_ += socket_->readAll();
        // Failed takes effect at once, so SendData refuses. The abort and the move to Closed wait
        // for the queued event. Example: a refused connection reaches Error as 10061 with Qt's
        // description.
        state_ = LinkState::Failed;
        later("Error", [this, number, description] {
            socket_->abort();
            state_ = LinkState::Closed;
            if (const std::function<void(int, const QString&)> handler = Error) handler(number, description);
        });
    });
}

void TcpLink::connectTimedOut() {
    // Only an attempt still in progress is given up. Once connected, closed or failed, the tick
    // does nothing.
    if (state_ != LinkState::Resolving && state_ != LinkState::Connecting) return;
    qCDebug(lcPlatform).noquote() << host_ << port_ << "no answer within" << connectTimeoutMs_ << "ms";
    ++generation_; // whatever the socket still reports belongs to the attempt given up
    state_ = LinkState::Closed;
    socket_->abort();
    later("Error", [this] {
        if (const std::function<void(int, const QString&)> handler = Error)
            handler(SocketErrorNumber(QAbstractSocket::SocketTimeoutError), QStringLiteral("Connection timed out"));
    });
}

void TcpLink::keepAlive() {
    // A cluster link sits idle for long stretches; a peer that vanished is found in about two minutes
    // instead of the system's two hours.
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // With no descriptor (-1), only Qt's keep-alive flag is set. With one, probing starts after 60
    // s idle and gives up after 6 probes 10 s apart: 60 + 6 × 10 = 120 s.
    const qintptr fd = socket_->socketDescriptor();
    if (fd < 0) return;
    const int idle = 60, interval = 10, count = 6;
    ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

// What the socket reports while it goes reaches nobody.
TcpLink::~TcpLink() {
    socket_->disconnect();
    socket_->abort();
}

void TcpLink::later(const char* name, std::function<void()> event) {
    // Events reach the handlers after the socket's own handling is done, so a handler may close the
    // link, reconnect it or drop it; an event of a connection that was closed meanwhile is dropped.
    // Each runs through the guard: a handler that fails on what the peer sent must not end the program.
    const int generation = generation_;
    QMetaObject::invokeMethod(socket_.get(), [this, name, generation, event = std::move(event)] {
        if (generation == generation_) vb::RunHandler(socket_.get(), name, event);
    }, Qt::QueuedConnection);
}

void TcpLink::Connect(const QString& host, int port) {
    // The port is checked before Close, so a bad port throws 380 and leaves the current link as it
    // was.
    if (port < 0 || port > 65535) throw VbError(380, QStringLiteral("Invalid port %1").arg(port));
    Close();
    host_ = host;
    port_ = port;
    state_ = LinkState::Connecting;
    socket_->setObjectName(QStringLiteral("TcpLink(%1:%2)").arg(host).arg(port));
    connectTimer_->Start(connectTimeoutMs_);
    socket_->connectToHost(host, static_cast<quint16>(port));
}

void TcpLink::Close() {
    ++generation_;
    connectTimer_->Stop();
    state_ = LinkState::Closed;
    socket_->abort();
    // Bytes kept from the previous connection are dropped, so they cannot show up as input of the
    // next one.
    kept_.clear();
}

void TcpLink::SendData(const QByteArray& bytes) {
    // The Failed state also throws here, even while the socket is not yet aborted. A short write
    // throws DeviceIO with the socket's message.
    if (state_ != LinkState::Connected)
        throw VbError(NotConnected, QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
    qCDebug(lcPlatform).noquote() << RemoteHost() << ">" << bytes.toHex(' ');
    if (socket_->write(bytes) != bytes.size()) throw VbError(VbError::DeviceIO, socket_->errorString());
    socket_->flush();
}

QByteArray TcpLink::GetData() {
    // Kept bytes come first because they arrived first. Once the socket has closed, they are all
    // that is left.
    QByteArray data = kept_;
    kept_.clear();
    if (socket_->isOpen()) data += socket_->readAll();
    if (!data.isEmpty()) qCDebug(lcPlatform).noquote() << RemoteHost() << "<" << data.toHex(' ');
    return data;
}

QByteArray TcpLink::GetData(qint64 maxBytes) {
    // Reads from kept_ first, then tops up from the socket. Example: with 5 bytes kept and
    // maxBytes 8, it returns those 5 plus up to 3 read from the socket.
    QByteArray data = kept_.left(maxBytes);
    kept_.remove(0, data.size());
    if (data.size() < maxBytes && socket_->isOpen()) data += socket_->read(maxBytes - data.size());
    return data;
}

qint64 TcpLink::BytesAvailable() const {
    // Counts kept bytes plus unread socket bytes. This is the same sum GetData would return.
    return kept_.size() + (socket_->isOpen() ? socket_->bytesAvailable() : 0);
}

} // namespace tylog
