/*
 * Gives tests the far ends of devices. PtyPeer serves a pseudo-terminal synchronously: each Serve
 * reads what the port wrote, matches it against a responder function or a table of exact requests,
 * shapes the replies with the misbehaviour knobs and writes them back. LineServer is a localhost
 * TCP server that keeps one client and is driven by running the Qt event loop. SilentHost fills a
 * listener's accept queue and never accepts. HeldCall blocks one thread until the test releases
 * it. Pulses turns one recorded signal's changes into down/up pairs, which PulseText prints
 * relative to the first press.
 */
#include "tests/support/DevicePeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tylog::testing {

// ---- PtyPeer ---------------------------------------------------------------------------------------

namespace {
// Waits until the port end of the pseudo-terminal holds at least `count` bytes to read: the kernel
// hands written bytes across a little later. Looked at through a second descriptor of the port end,
// which sees the same input queue without taking from it.
void waitUntilReadable(const QString& portPath, int count) {
    // If the port cannot be opened again, the wait falls back to a fixed 5 ms sleep.
    const int fd = ::open(portPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ::usleep(5000); // an exclusive port (not ours to open twice): give the kernel a moment
        return;
    }
    QElapsedTimer t;
    t.start();
    int n = 0;
    while (t.elapsed() < 1000 && ::ioctl(fd, FIONREAD, &n) == 0 && n < count) ::usleep(100);
    ::close(fd);
}
} // namespace

void PtyPeer::Answer(const QByteArray& request, const QByteArray& reply) {
    // A linear search, so a replaced entry keeps its first position in the table.
    for (auto& entry : table_)
        if (entry.first == request) {
            entry.second = reply;
            return;
        }
    table_.append({request, reply});
}

void PtyPeer::write(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (!awaitPort) {
        pty_.Write(bytes);
        return;
    }
    // The wait target counts bytes already queued at the port. For example, 3 waiting plus 5
    // written means it waits for 8. If the open fails, before stays 0.
    int before = 0;
    const int fd = ::open(Path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::ioctl(fd, FIONREAD, &before);
        ::close(fd);
    }
    pty_.Write(bytes);
    waitUntilReadable(Path(), before + static_cast<int>(bytes.size()));
}

void PtyPeer::Send(const QByteArray& bytes) { write(bytes); }

QByteArray PtyPeer::Serve(int waitMs) {
    // Waits up to waitMs for a first byte, then drains in 64 KiB reads with 5 ms waits until one
    // comes back empty.
    QByteArray in = pty_.Read(1, waitMs);
    if (!in.isEmpty())
        for (QByteArray more = pty_.Read(1 << 16, 5); !more.isEmpty(); more = pty_.Read(1 << 16, 5)) in += more;
    received += in;
    pending_ += in;

    QByteArray out;
    // Sends only one queued splitInto piece per Serve call.
    if (!queued_.isEmpty()) out += queued_.takeFirst();
    auto sendCut = [&] {
        while (!cut_.isEmpty() && cut_.front().serves <= 0) out += cut_.takeFirst().bytes;
    };
    // Each Serve counts down the front cut piece. With restAfter 1, the rest is appended with
    // serves 1, survives the sendCut that follows the split, and goes out at the next Serve.
    if (!cut_.isEmpty()) --cut_.front().serves;
    sendCut();
    for (;;) {
        std::optional<QByteArray> reply;
        if (responder_) reply = responder_(pending_);
        if (!reply) {
            qsizetype longest = -1;
            bool partial = false;
            for (qsizetype i = 0; i < table_.size(); ++i) {
                const QByteArray& request = table_[i].first;
                // The longest table request that pending starts with wins. If pending is a prefix
                // of some request, it is only partial and more bytes must arrive.
                if (pending_.startsWith(request) && (longest < 0 || request.size() > table_[longest].first.size())) longest = i;
                else if (request.startsWith(pending_) && !pending_.isEmpty()) partial = true;
            }
            if (longest >= 0) {
                pending_.remove(0, table_[longest].first.size());
                reply = table_[longest].second;
            } else if (partial || pending_.isEmpty()) {
                break;
            } else if (!responder_) {
                // Only without a responder are unmatched bytes dropped into unknown, one at a
                // time, so matching can resume at the next byte.
                unknown += pending_.front();
                pending_.remove(0, 1);
                continue;
            } else {
                break; // the responder waits for more
            }
        }
        // A silent device still takes the request and counts it; it only sends nothing.
        ++answered;
        if (silent) continue;
        // Leftover is appended before garbage replaces the bytes, so leftover turns to noise as
        // well.
        QByteArray bytes = *reply + leftover;
        if (garbage)
            for (char& c : bytes) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        // splitAt wins over splitInto. While cut_ holds pieces, later replies wait behind them
        // with serves 0, keeping reply order.
        if (splitAt > 0 && bytes.size() > splitAt) {
            cut_.append({bytes.left(splitAt), 0});
            cut_.append({bytes.mid(splitAt), restAfter});
            sendCut();
        } else if (!cut_.isEmpty()) {
            cut_.append({bytes, 0});
        } else if (splitInto > 1 && bytes.size() > 1) {
            // Rounds up. For example, 10 bytes in 3 gives pieces of 4, 4 and 2: the first goes now
            // and the rest wait in queued_.
            const qsizetype piece = (bytes.size() + splitInto - 1) / splitInto;
            out += bytes.left(piece);
            for (qsizetype at = piece; at < bytes.size(); at += piece) queued_.append(bytes.mid(at, piece));
        } else {
            out += bytes;
        }
    }
    // An empty out makes write return at once.
    write(out);
    return in;
}

// ---- LineServer ------------------------------------------------------------------------------------

LineServer::LineServer() {
    // Port 0 lets the system pick a free port, which Port() reads back.
    if (!server_.listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "line server: " << server_.errorString().toStdString();
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // A newer connection aborts the current one, so only the latest client is kept.
            if (client_) client_->abort();
            client_ = s;
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        }
    });
}

LineServer::~LineServer() {
    if (client_) client_->abort();
}

quint16 LineServer::Port() const { return server_.serverPort(); }

// qWaitFor processes events between checks of done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

void HeldCall::Hold() {
    std::unique_lock lock(mutex_);
    // Setting holding_ and notifying is what lets WaitHolding return. released_ is never cleared,
    // so any Hold after a Release returns at once.
    holding_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    holding_ = false;
}

bool HeldCall::WaitHolding() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return holding_; });
}

void HeldCall::Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

// client_ is set only in the newConnection handler, which needs the event loop that PumpUntil
// runs.
bool LineServer::WaitForClient(int timeoutMs) { return PumpUntil([this] { return client_ != nullptr; }, timeoutMs); }

void LineServer::Send(const QByteArray& bytes) {
    if (!client_) {
        ADD_FAILURE() << "line server: no client to send to";
        return;
    }
    client_->write(bytes);
    client_->flush();
    client_->waitForBytesWritten(1000);
}

void LineServer::SendLines(const QList<QByteArray>& lines, const QByteArray& end) {
    QByteArray all;
    for (const QByteArray& line : lines) all += line + end;
    Send(all);
}

void LineServer::SendSplit(const QByteArray& bytes, qsizetype at) {
    Send(bytes.left(at));
    // qWait runs the event loop for 20 ms so the client reads the first piece as its own segment.
    QTest::qWait(20); // the client's event loop takes the first piece in on its own
    Send(bytes.mid(at));
}

QByteArray LineServer::Received() {
    // Processing events first takes in data that has arrived. received_ accumulates across calls.
    QCoreApplication::processEvents();
    if (client_) received_ += client_->readAll();
    return received_;
}

void LineServer::CloseClient() {
    if (client_) {
        client_->disconnectFromHost();
        // client_ is checked again because the QPointer turns null if the socket is deleted during
        // disconnectFromHost.
        if (client_ && client_->state() != QAbstractSocket::UnconnectedState) client_->waitForDisconnected(1000);
    }
}

void LineServer::Reset() {
    if (!client_) return;
    // A linger of on with zero timeout makes close drop unsent data and send RST instead of FIN.
    linger l{1, 0}; // close with RST
    ::setsockopt(static_cast<int>(client_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    client_->abort();
}

// ---- SilentHost ------------------------------------------------------------------------------------

SilentHost::SilentHost() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Binding loopback port 0 with backlog 0, then getsockname, yields the assigned port.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "silent host: " << std::strerror(errno);
        return;
    }
    port_ = ntohs(addr.sin_port);
    // Fill the accept queue; a full queue drops every further connection request without a word.
    for (int& f : fillers_) {
        f = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ::usleep(20000);
}

SilentHost::~SilentHost() {
    for (int f : fillers_)
        if (f >= 0) ::close(f);
    if (listener_ >= 0) ::close(listener_);
}

// ---- Pulses ----------------------------------------------------------------------------------------

QList<Pulse> Pulses(const RecordingKeyLines& lines, const QString& device, RecordingKeyLines::Signal signal) {
    QList<Pulse> out;
    bool down = false;
    for (const auto& c : lines.Of(device, signal)) {
        // RTS and DTR count as keyed when nonzero; any other signal is keyed by bit 0.
        const bool keyed = (signal == RecordingKeyLines::Signal::RTS || signal == RecordingKeyLines::Signal::DTR)
                               ? c.value != 0 : (c.value & 1) != 0;
        // A new press starts open with up equal to down until a release closes it. A release seen
        // before any press is ignored because down starts false.
        if (keyed && !down) out.append({c.tick, c.tick, c.micros, c.micros, true});
        if (!keyed && down) {
            out.last().upTick = c.tick;
            out.last().upMicros = c.micros;
            out.last().open = false;
        }
        down = keyed;
    }
    return out;
}

QString PulseText(const QList<Pulse>& pulses) {
    QStringList parts;
    // With downs at 1000 and 1720 and ups at 1060 and 1780, this gives "0-60 720-780". A press
    // still open prints as "N-".
    const std::uint32_t t0 = pulses.isEmpty() ? 0 : pulses.first().downTick;
    for (const Pulse& p : pulses)
        parts << (p.open ? QStringLiteral("%1-").arg(p.downTick - t0)
                         : QStringLiteral("%1-%2").arg(p.downTick - t0).arg(p.upTick - t0));
    return parts.join(' ');
}

} // namespace tylog::testing
