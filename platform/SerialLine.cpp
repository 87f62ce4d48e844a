#include "platform/SerialLine.h"
#include "platform/Diagnostics.h"
#include "platform/EngineTimer.h"
#include "platform/FatalUnkey.h"
#include "platform/KeyLines.h"
#include "platform/Platform.h"
#include "platform/vb/ErrorGuard.h"

#include <QFile>
#include <QSerialPort>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace tylog {

namespace {
struct CallGuard {
    explicit CallGuard(int& depth) : depth_(depth) { ++depth_; }
    ~CallGuard() { --depth_; }
    int& depth_;
};

QSerialPort::Parity toParity(char p) {
    switch (p) {
    case 'O': return QSerialPort::OddParity;
    case 'E': return QSerialPort::EvenParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits toStopBits(int tenths) {
    return tenths == 20 ? QSerialPort::TwoStop : tenths == 15 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
}

// The lines of this process that hold a device open, with the device's number: a second open of the
// same device (by another name too) is refused by name before Qt's lock refuses it without one.
struct HeldDevice {
    const SerialLine* line;
    dev_t device;
};
std::vector<HeldDevice>& heldDevices() {
    static std::vector<HeldDevice> held;
    return held;
}
void release(const SerialLine* line) {
    auto& held = heldDevices();
    held.erase(std::remove_if(held.begin(), held.end(), [line](const HeldDevice& h) { return h.line == line; }),
               held.end());
}

// The group a device's group permissions are for, when the user is not in it.
QString missingGroup(const struct stat& st) {
    if (!(st.st_mode & (S_IRGRP | S_IWGRP))) return {};
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)) + 1);
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    if (::getegid() == st.st_gid || std::find(groups.begin(), groups.begin() + std::max(n, 0), st.st_gid) !=
                                        groups.begin() + std::max(n, 0))
        return {};
    char buffer[1024];
    group g{};
    group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &g, buffer, sizeof buffer, &found) != 0 || !found) return {};
    return QString::fromLocal8Bit(found->gr_name);
}
} // namespace

// Qt's serial port, with its read notification reachable: reading from it switches the notification
// back on, which is all its readData does (the bytes come from QIODevice's buffer).
class SerialLine::Port : public QSerialPort {
public:
    void resumeReading() { (void)readData(nullptr, 0); }
};

bool ParseSerialSettings(const QString& text, SerialSettings* out) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) return false;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NOEMS").contains(parity)) return false;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8) return false;
    const QString stop = parts[3].trimmed();
    s.stopBitsTenths = stop == "1" ? 10 : stop == "1.5" ? 15 : stop == "2" ? 20 : 0;
    if (s.stopBitsTenths == 0) return false;
    *out = s;
    return true;
}

// A port closing once its output has left (CloseWhenSent), on an engine timer.
class PortDrain : public QObject {
public:
    PortDrain(std::unique_ptr<SerialLine> port, int maxMs) : port_(std::move(port)), left_(maxMs) {
        drains().push_back(this);
        step_.Tick = [this] {
            left_ -= StepMs;
            if (sent() || left_ <= 0) finish(false);
        };
        step_.Start(StepMs);
    }
    ~PortDrain() override { std::erase(drains(), this); }

    // The drains under way.
    static std::vector<PortDrain*>& drains() {
        static std::vector<PortDrain*> all;
        return all;
    }
    const QString& path() const { return port_->openPath_; }
    // Whether the draining port holds this device open.
    bool holds(dev_t device) const {
        const auto& held = heldDevices();
        return std::any_of(held.begin(), held.end(),
                           [&](const HeldDevice& h) { return h.line == port_.get() && h.device == device; });
    }

    // Nothing is left to send (or the device is gone: nothing can be sent).
    static bool sent(SerialLine& port) {
        try {
            return !port.PortOpen() || port.OutBufferCount() == 0;
        } catch (const VbError& e) {
            qCDebug(lcPlatform) << "closing" << port.PortName() << e.Description;
            return true;
        }
    }
    bool sent() { return sent(*port_); }

    // Closes the port now. What was sent must not be taken back by a flush (a pseudo-terminal's peer
    // may not have read it yet); what is queued is left to the kernel's close only when the same device
    // opens again and no flow control can hold the close.
    static void close(SerialLine& port, bool sent, bool openedAgain) {
        port.keepOutput_ = sent || (openedAgain && port.Handshaking() == SerialLine::NoHandshaking);
        port.Close();
        port.keepOutput_ = false;
    }
    void finish(bool openedAgain) {
        step_.Stop();
        close(*port_, sent(), openedAgain);
        std::erase(drains(), this);
        deleteLater(); // this may be the step's own handler
    }

private:
    static constexpr int StepMs = 10;
    std::unique_ptr<SerialLine> port_;
    EngineTimer step_{QStringLiteral("SerialLine.closeWhenSent")};
    int left_;
};

SerialLine::SerialLine() : port_(std::make_unique<Port>()) {
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(),
                     [this](QSerialPort::SerialPortError e) { onPortError(e); });
    // Events are passed on from the event loop, never from inside QSerialPort, so a handler may close
    // the port or drop this line.
    QIODevice* io = port_.get();
    QObject::connect(io, &QIODevice::readyRead, io, [this, io] {
        QMetaObject::invokeMethod(io, [this, io] {
            if (!PortOpen()) return;
            // A copy, through the guard: the handler may drop this line, and a decoder that fails on
            // what the device sent must not end the program.
            const std::function<void()> handler = ReadyRead;
            if (handler) vb::RunHandler(io, "ReadyRead", handler);
        }, Qt::QueuedConnection);
    });
}

SerialLine::~SerialLine() {
    if (platform().keyLines) Close();
    else closePort(); // the kernel drops the lines as the device closes
    port_->disconnect();
}

void SerialLine::setCommPort(int port) {
    if (PortOpen()) throw VbError(PortInUse, PortName() + ": the port is open");
    if (port < PortMap::FirstPort || port > PortMap::LastPort)
        throw VbError(InvalidPort, QStringLiteral("There is no port %1: the ports are 1 to 10").arg(port));
    commPort_ = port;
    path_.clear();
}

void SerialLine::setPortPath(const QString& path) {
    if (PortOpen()) throw VbError(PortInUse, PortName() + ": the port is open");
    path_ = path;
}

QString SerialLine::PortName() const {
    return path_.isEmpty() ? QStringLiteral("COM%1").arg(commPort_) : path_;
}

void SerialLine::setSettings(const QString& settings) {
    SerialSettings s;
    if (!ParseSerialSettings(settings, &s))
        throw VbError(InvalidSetting, QStringLiteral("Invalid settings \"%1\"").arg(settings));
    const QString old = settings_;
    settings_ = settings;
    if (!PortOpen()) return;
    CallGuard g(inCall_);
    try {
        applySettings();
    } catch (const VbError&) {
        settings_ = old;
        applySettings();
        throw;
    }
}

void SerialLine::setHandshaking(int mode) {
    if (mode < NoHandshaking || mode > RTSXOnXOff)
        throw VbError(InvalidSetting, QStringLiteral("Invalid handshaking %1").arg(mode));
    handshaking_ = mode;
    if (!PortOpen()) return;
    CallGuard g(inCall_);
    applyHandshaking();
}

void SerialLine::applySettings() {
    SerialSettings s;
    ParseSerialSettings(settings_, &s);
    if (!(port_->setBaudRate(s.baud) && port_->setParity(toParity(s.parity)) &&
          port_->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) &&
          port_->setStopBits(toStopBits(s.stopBitsTenths)))) {
        const QString why = port_->errorString();
        port_->clearError();
        throw VbError(InvalidSetting, QStringLiteral("%1: settings \"%2\" refused: %3").arg(PortName(), settings_, why));
    }
}

void SerialLine::applyHandshaking() {
    const bool hardware = handshaking_ == RTSHandshaking || handshaking_ == RTSXOnXOff;
    const bool software = handshaking_ == XOnXOff || handshaking_ == RTSXOnXOff;
    // QSerialPort takes one kind of flow control; both kinds at once are set on the terminal itself.
    port_->setFlowControl(hardware ? QSerialPort::HardwareControl
                                   : software ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl);
    if (hardware && software && PortOpen()) {
        termios t{};
        if (::tcgetattr(port_->handle(), &t) == 0) {
            t.c_iflag |= IXON | IXOFF;
            ::tcsetattr(port_->handle(), TCSANOW, &t);
        }
    }
    port_->clearError();
}

void SerialLine::setLine(ModemLine line, bool on) {
    try {
        platform().keyLines->SetLine(*this, line, on);
    } catch (const VbError& e) {
        if (e.Number != KeyLines::NoModemLines || lineUse_ != LineUse::Power) throw;
        qCWarning(lcPlatform).noquote() << e.Description << "- the port works without it";
    }
}

void SerialLine::setRTSEnable(bool on) {
    if (PortOpen()) setLine(ModemLine::RTS, on);
    rts_ = on;
}

void SerialLine::setDTREnable(bool on) {
    if (PortOpen()) setLine(ModemLine::DTR, on);
    dtr_ = on;
}

void SerialLine::Open() {
    CallGuard g(inCall_);
    if (PortOpen()) Close();
    failed_ = false;
    rescued_.clear();
    const QString path = path_.isEmpty() ? platform().ports->SerialPath(commPort_) : path_;
    if (path.isEmpty()) throw VbError(InvalidPort, QStringLiteral("There is no port %1: the ports are 1 to 10").arg(commPort_));
    struct stat st {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
    // A port of ours still sending its last bytes on this device closes first.
    for (PortDrain* drain : std::vector<PortDrain*>(PortDrain::drains()))
        if (drain->path() == path || (found && drain->holds(st.st_rdev))) drain->finish(true);
    if (found) {
        for (const HeldDevice& h : heldDevices())
            if (h.line != this && h.device == st.st_rdev)
                throw VbError(PortInUse, deviceName(path) + " is in use by " +
                                             (h.line->user_.isEmpty() ? QStringLiteral("another part of tylog")
                                                                      : h.line->user_));
    }
    openPath_ = path;
    port_->setPortName(path);
    port_->setObjectName(QStringLiteral("SerialLine(%1)").arg(PortName()));
    applySettings();
    applyHandshaking();
    if (!port_->open(QIODevice::ReadWrite)) {
        const VbError failure = openFailure(path);
        port_->clearError();
        port_->close();
        throw failure;
    }
    if (::fstat(port_->handle(), &st) == 0) {
        release(this);
        heldDevices().push_back({this, st.st_rdev});
    }
    termios t{};
    if (::tcgetattr(port_->handle(), &t) == 0) {
        t.c_cflag |= HUPCL;
        ::tcsetattr(port_->handle(), TCSANOW, &t);
    }
    try {
        if (handshaking_ == RTSXOnXOff) applyHandshaking();
        setLine(ModemLine::DTR, dtr_);
        setLine(ModemLine::RTS, rts_);
    } catch (const VbError&) {
        closePort();
        throw;
    }
}

// "COM3 (/dev/ttyS2)" for a port given by number, else the path.
QString SerialLine::deviceName(const QString& path) const {
    return path_.isEmpty() ? QStringLiteral("%1 (%2)").arg(PortName(), path) : path;
}

// Why the device did not open, in the operator's words, with the number the failure maps to.
VbError SerialLine::openFailure(const QString& path) const {
    const QSerialPort::SerialPortError e = port_->error();
    const QString qtWhy = port_->errorString();
    const QString device = deviceName(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        if (err == EACCES) return VbError(PortInUse, device + ": permission denied");
        if (err != ENOENT && err != ENOTDIR)
            return VbError(InvalidPort, device + ": " + QString::fromLocal8Bit(std::strerror(err)));
        QString why = device + ": there is no such device";
        if (path_.isEmpty()) why += QStringLiteral(" (TYLOG_COM%1 can name another, such as /dev/ttyUSB0)").arg(commPort_);
        return VbError(InvalidPort, why);
    }
    // The effective user's access, as the open itself had it.
    if (::faccessat(AT_FDCWD, native.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        const QString group = missingGroup(st);
        return VbError(PortInUse, device + ": permission denied" +
                                      (group.isEmpty() ? QString() : "; the user needs the " + group + " group"));
    }
    const int number = e == QSerialPort::PermissionError             ? PortInUse
                       : e == QSerialPort::UnsupportedOperationError ? InvalidSetting
                                                                     : InvalidPort;
    if (!S_ISCHR(st.st_mode)) return VbError(number, device + ": it is no serial device");
    switch (e) {
    case QSerialPort::PermissionError: // Qt's lock on the device, or the device opened exclusively
        return VbError(PortInUse, device + ": in use by another program");
    case QSerialPort::DeviceNotFoundError: return VbError(InvalidPort, device + ": there is no such device");
    case QSerialPort::UnsupportedOperationError: return VbError(InvalidSetting, device + ": " + qtWhy);
    default: break;
    }
    // A serial device node with no port behind it (/dev/ttyS3 on most machines) fails to open so.
    if (qtWhy == QString::fromLocal8Bit(std::strerror(EIO)))
        return VbError(InvalidPort, device + ": no serial port answers there (" + qtWhy + ")");
    return VbError(InvalidPort, device + ": " + qtWhy);
}

void SerialLine::Close() {
    if (PortOpen()) {
        // A closed port keys nothing: the lines drop as the device closes, which the key lines see.
        for (ModemLine line : {ModemLine::DTR, ModemLine::RTS}) {
            if (!(line == ModemLine::RTS ? rts_ : dtr_)) continue;
            try {
                platform().keyLines->SetLine(*this, line, false);
            } catch (const VbError& e) {
                // The device is going away anyway.
                qCDebug(lcPlatform) << Q_FUNC_INFO << e.Description;
            }
        }
    }
    closePort();
    port_->clearError();
    failed_ = false;
    rescued_.clear();
}

void SerialLine::closePort() {
    release(this);
    if (port_->isOpen()) {
        if (AboutToClose) {
            const std::function<void()> before = AboutToClose;
            before();
        }
        keyFd_.reset(); // a key handle still held elsewhere keeps the device open until it goes
        const int fd = port_->handle();
        FatalUnkey::Serial(fd, TIOCM_RTS | TIOCM_DTR, false); // the descriptor may be reused after this
        // Throw away what the device has not sent: a peer that stopped reading (flow control) would
        // hold close() for the driver's closing timeout.
        if (!keepOutput_) ::tcflush(fd, TCOFLUSH);
    }
    port_->close();
}

bool SerialLine::PortOpen() const { return port_->isOpen(); }

int SerialLine::NativeHandle() const { return PortOpen() ? port_->handle() : -1; }

// Whether the device itself has failed: hung up, in error, or no longer a descriptor.
bool SerialLine::deviceFailed() const {
    pollfd p{static_cast<int>(port_->handle()), 0, 0}; // these three are reported whatever is asked
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

KeyLineHandle SerialLine::KeyHandle() const {
    if (!PortOpen()) return {PortName(), -1, {}};
    if (!keyFd_) {
        const int fd = ::fcntl(port_->handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return {PortName(), port_->handle(), {}}; // no descriptor to spare: the port's own
        keyFd_ = std::shared_ptr<const int>(new int(fd), [](const int* own) {
            FatalUnkey::Serial(*own, TIOCM_RTS | TIOCM_DTR, false);
            ::close(*own);
            delete own;
        });
    }
    return {PortName(), *keyFd_, keyFd_};
}

void SerialLine::onPortError(int error) {
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError && error != QSerialPort::ResourceError)
        return; // a timeout of a fetch, or a refused setting that its own call reports
    // An empty read is no failure. Qt's read notification and a reader of ours (a handler, a poll)
    // can both read in one pass, and the second finds nothing: Qt reports that as a read error with
    // whatever errno was left over ("Inappropriate ioctl for device" after a modem-line ioctl), and
    // for EAGAIN stops watching the port. A write that would block (EAGAIN) keeps its bytes for the
    // next try. Only the descriptor says whether the device has gone.
    if (error != QSerialPort::WriteError && !deviceFailed()) {
        port_->clearError();
        port_->resumeReading();
        return;
    }
    const QString why = PortName() + ": " + port_->errorString();
    rescued_ += port_->readAll(); // what arrived before the failure can still be read
    closePort();
    port_->clearError();
    if (inCall_ > 0) {
        failed_ = true;
        failure_ = why;
        return;
    }
    QIODevice* io = port_.get();
    QMetaObject::invokeMethod(io, [this, io, why] {
        if (PortOpen()) return; // opened again meanwhile
        const std::function<void(const VbError&)> handler = Error;
        if (handler) vb::RunHandler(io, "Error", [&] { handler(VbError(VbError::DeviceIO, why)); });
    }, Qt::QueuedConnection);
}

// A device that takes nothing now (a radio holding its handshake, a peer that stopped reading) keeps
// the bytes queued: writing then would fail as "temporarily unavailable" and close the port.
void SerialLine::flushWhatFits() {
    pollfd p{static_cast<int>(port_->handle()), POLLOUT, 0};
    // A hang-up or error is let through, so that the write reports it.
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL))) port_->flush();
}

void SerialLine::fetch() {
    // Pulls what the device holds into the port's buffer; bounded, since a device may keep sending.
    for (int i = 0; i < 64 && PortOpen() && port_->waitForReadyRead(0); ++i) {
    }
    if (PortOpen()) port_->clearError();
}

void SerialLine::requireOpen(const char* what) const {
    if (failed_) throw VbError(VbError::DeviceIO, failure_);
    if (!PortOpen()) throw VbError(PortNotOpen, QStringLiteral("%1: %2 on a closed port").arg(PortName(), what));
}

void SerialLine::Output(const QByteArray& bytes) {
    CallGuard g(inCall_);
    requireOpen("output");
    qCDebug(lcPlatform).noquote() << PortName() << ">" << bytes.toHex(' ');
    if (port_->write(bytes) != bytes.size()) {
        const QString why = port_->errorString();
        port_->clearError();
        requireOpen("output");
        throw VbError(VbError::DeviceIO, PortName() + ": " + why);
    }
    flushWhatFits();
    requireOpen("output");
}

int SerialLine::OutBufferCount() {
    CallGuard g(inCall_);
    requireOpen("output count");
    flushWhatFits();
    requireOpen("output count");
    int queued = 0;
    if (::ioctl(port_->handle(), TIOCOUTQ, &queued) != 0) queued = 0;
    return static_cast<int>(port_->bytesToWrite()) + queued;
}

// ---- Closing once the output has left ----------------------------------------------------------

void CloseWhenSent(std::unique_ptr<SerialLine> port, int maxMs) {
    if (!port) return;
    // Its owner may be gone before the port closes.
    port->ReadyRead = nullptr;
    port->Error = nullptr;
    port->AboutToClose = nullptr;
    const bool sent = PortDrain::sent(*port);
    if (sent || maxMs <= 0) {
        PortDrain::close(*port, sent, false);
        return;
    }
    new PortDrain(std::move(port), maxMs);
}

QByteArray SerialLine::Input() {
    CallGuard g(inCall_);
    if (PortOpen()) fetch();
    QByteArray data = rescued_;
    rescued_.clear();
    if (PortOpen()) data += port_->readAll();
    if (data.isEmpty()) requireOpen("input");
    else qCDebug(lcPlatform).noquote() << PortName() << "<" << data.toHex(' ');
    return data;
}

int SerialLine::InBufferCount() {
    CallGuard g(inCall_);
    if (PortOpen()) fetch();
    const qint64 n = rescued_.size() + (PortOpen() ? port_->bytesAvailable() : 0);
    if (n == 0) requireOpen("input count");
    return static_cast<int>(n);
}

} // namespace tylog
