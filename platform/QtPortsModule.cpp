// The ports module: the serial port and TCP socket over Qt Serial Port and Qt Network (see
// PortDevices.h).
#include "platform/PortDevices.h"

#include <QSerialPort>
#include <QTcpSocket>

namespace {

// Qt's serial port, with its read notification reachable: reading from it switches the notification
// back on, which is all its readData does (the bytes come from QIODevice's buffer).
class SerialPort : public QSerialPort {
public:
    // Called for its side effect alone; with a zero length no bytes are asked for.
    void resumeReading() { (void)readData(nullptr, 0); }
};

class QtSerialDevice : public tylog::SerialDevice {
public:
    QtSerialDevice() {
        // Using port_ as context ties the connection to port_'s lifetime. Qt's enum reaches the
        // int callback by implicit conversion, and an empty callback is skipped.
        QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError e) {
            if (ErrorOccurred) ErrorOccurred(e);
        });
    }
    // Dropping every connection first means that what port_ emits while it is destroyed never
    // reaches a lambda whose object is half gone.
    ~QtSerialDevice() override { port_.disconnect(); }
    QIODevice& io() override { return port_; }
    void setPortName(const QString& path) override { port_.setPortName(path); }
    bool setFormat(qint32 baud, int parity, int dataBits, int stopBits) override {
        // The && stops at the first refused setter, but the setters before it stay applied.
        return port_.setBaudRate(baud) && port_.setParity(static_cast<QSerialPort::Parity>(parity)) &&
               port_.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
               port_.setStopBits(static_cast<QSerialPort::StopBits>(stopBits));
    }
    void setFlowControl(int flowControl) override {
        port_.setFlowControl(static_cast<QSerialPort::FlowControl>(flowControl));
    }
    int error() const override { return port_.error(); }
    void clearError() override { port_.clearError(); }
    int handle() const override { return port_.handle(); }
    bool flush() override { return port_.flush(); }
    void resumeReading() override { port_.resumeReading(); }

private:
    SerialPort port_;
};

class QtTcpDevice : public tylog::TcpDevice {
public:
    QtTcpDevice() {
        // Each signal is forwarded the same way: only a callback that has been set is called.
        QObject::connect(&socket_, &QAbstractSocket::stateChanged, &socket_, [this](QAbstractSocket::SocketState s) {
            if (StateChanged) StateChanged(s);
        });
        QObject::connect(&socket_, &QAbstractSocket::connected, &socket_, [this] {
            if (Connected) Connected();
        });
        QObject::connect(&socket_, &QAbstractSocket::disconnected, &socket_, [this] {
            if (Disconnected) Disconnected();
        });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError e) {
            if (ErrorOccurred) ErrorOccurred(e);
        });
    }
    // What the socket reports while it goes reaches nobody.
    ~QtTcpDevice() override {
        socket_.disconnect();
        // Aborting ends any connection at once, without waiting for pending output.
        socket_.abort();
    }
    QIODevice& io() override { return socket_; }
    void connectToHost(const QString& host, quint16 port) override { socket_.connectToHost(host, port); }
    void abort() override { socket_.abort(); }
    bool flush() override { return socket_.flush(); }
    // The value 1 switches the option on.
    void setKeepAlive() override { socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1); }
    void setReadBufferSize(qint64 bytes) override { socket_.setReadBufferSize(bytes); }
    qintptr socketDescriptor() const override { return socket_.socketDescriptor(); }

private:
    QTcpSocket socket_;
};

} // namespace

// extern "C" keeps these names unmangled, so LoadPortsModule can resolve them by these exact
// strings. The caller owns the object returned.
extern "C" Q_DECL_EXPORT tylog::SerialDevice* tylog_new_serial_device() { return new QtSerialDevice; }
extern "C" Q_DECL_EXPORT tylog::TcpDevice* tylog_new_tcp_device() { return new QtTcpDevice; }
