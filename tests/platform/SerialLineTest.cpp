// The serial line against a pseudo-terminal: bytes both ways exactly, the settings on the device, the
// lines through the key lines, and the ways an open or a port fails.
#include "platform/SerialLine.h"
#include "platform/testing/Fakes.h"
#include "tests/support/EscapedErrors.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace tylog;
using tylog::testing::Fakes;
using tylog::testing::PseudoTerminal;
using tylog::testing::ScratchFolder;
using Signal = tylog::testing::RecordingKeyLines::Signal;

namespace {

QByteArray AllByteValues() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
    return b;
}

// Waits, bounded, until the port's device has bytes to read.
void WaitReadable(const SerialLine& line) {
    pollfd p{line.NativeHandle(), POLLIN, 0};
    ::poll(&p, 1, 2000);
}

void PumpEvents() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

int ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number;
    }
    return 0;
}

TEST(SerialLine, EveryByteValueCrossesBothWaysAndPollingSeesItWithoutTheEventLoop) {
    PseudoTerminal radio;
    radio.MapAsSerial(2);
    SerialLine line;
    line.setCommPort(2);
    line.setSettings("4800,N,8,2");
    line.Open();
    ASSERT_TRUE(line.PortOpen());

    const QByteArray all = AllByteValues() + AllByteValues(); // 0x00, XON and XOFF among them, twice
    line.Output(all);
    EXPECT_EQ(radio.Read(all.size()), all);
    EXPECT_EQ(line.OutBufferCount(), 0);

    radio.Write(all);
    // The engines poll from a timer; the bytes must be there without serving window events.
    QByteArray got;
    for (int i = 0; i < 200 && got.size() < all.size(); ++i) {
        got += line.Input();
        if (got.size() < all.size()) WaitReadable(line);
    }
    EXPECT_EQ(got, all);
    EXPECT_EQ(line.InBufferCount(), 0);
    EXPECT_EQ(line.Input(), QByteArray());
}

TEST(SerialLine, SettingsStringsTakenApart) {
    struct Case {
        const char* text;
        bool ok;
        SerialSettings s;
    };
    const Case cases[] = {
        {"9600,N,8,2", true, {9600, 'N', 8, 20}},
        {"4800,e,7,1", true, {4800, 'E', 7, 10}},
        {"56000,O,8,1.5", true, {56000, 'O', 8, 15}},
        {"300,M,5,1", true, {300, 'M', 5, 10}},
        {"9600,N,8", false, {}},
        {"9600,X,8,1", false, {}},
        {"9600,N,9,1", false, {}},
        {"9600,N,8,3", false, {}},
        {"0,N,8,1", false, {}},
        {"fast,N,8,1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SerialSettings s;
        ASSERT_EQ(ParseSerialSettings(c.text, &s), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(s.baud, c.s.baud);
        EXPECT_EQ(s.parity, c.s.parity);
        EXPECT_EQ(s.dataBits, c.s.dataBits);
        EXPECT_EQ(s.stopBitsTenths, c.s.stopBitsTenths);
    }
}

TEST(SerialLine, SettingsAndHandshakingReachTheDevice) {
    // A pseudo-terminal keeps the speed, stop bits and flow control; it forces 8 bits without parity,
    // so those two are left to the strings' table above.
    struct Case {
        const char* settings;
        int handshaking;
        speed_t speed;
        bool twoStop, rtsCts, xonXoff;
    };
    const Case cases[] = {
        {"9600,N,8,2", SerialLine::NoHandshaking, B9600, true, false, false},
        {"4800,E,7,1", SerialLine::XOnXOff, B4800, false, false, true},
        {"1200,O,8,1", SerialLine::RTSHandshaking, B1200, false, true, false},
        {"19200,N,8,2", SerialLine::RTSXOnXOff, B19200, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        PseudoTerminal tnc;
        SerialLine line;
        line.setPortPath(tnc.Path());
        line.setSettings(c.settings);
        line.setHandshaking(c.handshaking);
        line.Open();
        const termios t = tnc.Settings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts);
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff);
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff);
    }
}

TEST(SerialLine, RatesWithoutAStandardCodeAndChangesWhileOpen) {
    PseudoTerminal radio;
    SerialLine line;
    line.setPortPath(radio.Path());
    line.setSettings("56000,N,8,1"); // the radio window's first-run rate
    line.Open();
    EXPECT_EQ(radio.OutputBaud(), 56000);
    line.setSettings("4800,N,8,2");
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(radio.Settings())), B4800);
    EXPECT_EQ(line.Settings(), "4800,N,8,2");
}

TEST(SerialLine, BadValuesAndFailedOpensAreVbErrorsAndLeaveThePortClosed) {
    PseudoTerminal radio;
    radio.MapAsSerial(3);
    SerialLine held;
    held.setCommPort(3);
    held.Open();

    SerialLine line;
    EXPECT_EQ(ErrorNumberOf([&] { line.setSettings("9600,X,8,1"); }), SerialLine::InvalidSetting);
    EXPECT_EQ(ErrorNumberOf([&] { line.setHandshaking(4); }), SerialLine::InvalidSetting);
    EXPECT_EQ(line.Settings(), "9600,N,8,1");
    EXPECT_EQ(ErrorNumberOf([&] { line.setCommPort(11); }), SerialLine::InvalidPort);
    EXPECT_EQ(ErrorNumberOf([&] { line.setCommPort(0); }), SerialLine::InvalidPort);

    line.setCommPort(4); // nothing there
    EXPECT_EQ(ErrorNumberOf([&] { line.Open(); }), SerialLine::InvalidPort);
    EXPECT_FALSE(line.PortOpen());
    line.setCommPort(3); // held by the other line
    try {
        line.Open();
        ADD_FAILURE() << "opened a port in use";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, SerialLine::PortInUse);
        EXPECT_TRUE(e.Description.startsWith("COM3 (" + radio.Path() + ")")) << e.Description.toStdString();
    }
    EXPECT_FALSE(line.PortOpen());
    EXPECT_EQ(ErrorNumberOf([&] { line.Output("FA;"); }), SerialLine::PortNotOpen);
    EXPECT_EQ(ErrorNumberOf([&] { line.Input(); }), SerialLine::PortNotOpen);
    EXPECT_EQ(ErrorNumberOf([&] { line.OutBufferCount(); }), SerialLine::PortNotOpen);
    EXPECT_EQ(ErrorNumberOf([&] { held.setCommPort(2); }), SerialLine::PortInUse);
}

TEST(SerialLine, AnOpenThatFailsNamesTheDeviceAndWhy) {
    PseudoTerminal radio;
    radio.MapAsSerial(3);
    SerialLine held;
    held.setUser("the radio");
    held.setCommPort(3);
    held.Open();
    const QString device = QFileInfo(radio.Path()).symLinkTarget(); // the same device by its own name
    ScratchFolder dir;
    dir.write("not-a-port", "");
    struct Case {
        const char* name;
        std::function<void(SerialLine&)> port;
        int number;
        QString why;
    };
    const Case cases[] = {
        {"nothing at the number", [](SerialLine& l) { l.setCommPort(4); }, SerialLine::InvalidPort,
         "COM4 (/nonexistent/tylog-test/ttyS3): there is no such device (TYLOG_COM4 can name another, such as "
         "/dev/ttyUSB0)"},
        {"nothing at the path", [](SerialLine& l) { l.setPortPath("/nonexistent/ttyUSB0"); }, SerialLine::InvalidPort,
         "/nonexistent/ttyUSB0: there is no such device"},
        {"a file", [&](SerialLine& l) { l.setPortPath(dir.file("not-a-port")); }, SerialLine::InvalidSetting,
         dir.file("not-a-port") + ": it is no serial device"},
        {"held by the radio", [](SerialLine& l) { l.setCommPort(3); }, SerialLine::PortInUse,
         "COM3 (" + radio.Path() + ") is in use by the radio"},
        {"held by the radio, under another name", [&](SerialLine& l) { l.setPortPath(device); }, SerialLine::PortInUse,
         device + " is in use by the radio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialLine line;
        c.port(line);
        try {
            line.Open();
            ADD_FAILURE() << "opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, c.number);
            EXPECT_EQ(e.Description, c.why);
        }
        EXPECT_FALSE(line.PortOpen());
    }
    EXPECT_TRUE(held.PortOpen());
    held.Close();
    SerialLine again; // the radio let go
    again.setPortPath(device);
    again.Open();
    EXPECT_TRUE(again.PortOpen());
}

TEST(SerialLine, ADeviceTheUserMayNotOpenSaysWhichGroupIsNeeded) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to make a device of another group";
    const group* dialout = ::getgrnam("dialout");
    const passwd* nobody = ::getpwnam("nobody");
    if (!dialout || !nobody) GTEST_SKIP() << "no dialout group or nobody user here";
    PseudoTerminal tnc;
    const QString device = QFileInfo(tnc.Path()).symLinkTarget();
    const QByteArray native = QFile::encodeName(device);
    ASSERT_EQ(::chown(native.constData(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(native.constData(), 0660), 0);
    SerialLine line;
    line.setPortPath(device);
    VbError failure(0, {});
    ASSERT_EQ(::seteuid(nobody->pw_uid), 0);
    try {
        line.Open();
    } catch (const VbError& e) {
        failure = e;
    }
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(failure.Number, SerialLine::PortInUse);
    EXPECT_EQ(failure.Description, device + ": permission denied; the user needs the dialout group");
}

TEST(SerialLine, LinesFollowThePropertiesAtOpenWhileOpenAndDropAtClose) {
    PseudoTerminal radio;
    radio.MapAsSerial(2);
    Fakes().clock.SetTick(1000);
    SerialLine line;
    line.setCommPort(2);
    line.setRTSEnable(true); // kept until the port opens
    EXPECT_TRUE(Fakes().keyLines.changes.isEmpty());
    line.Open();
    Fakes().clock.Advance(40);
    line.setDTREnable(true);
    Fakes().clock.Advance(10);
    line.Close();
    using C = tylog::testing::RecordingKeyLines::Change;
    const QList<C> expected{{1000, "COM2", Signal::DTR, 0}, {1000, "COM2", Signal::RTS, 1}, {1040, "COM2", Signal::DTR, 1},
                            {1050, "COM2", Signal::DTR, 0}, {1050, "COM2", Signal::RTS, 0}};
    EXPECT_EQ(Fakes().keyLines.changes, expected);
    EXPECT_TRUE(line.RTSEnable()); // the property stays for the next open
    EXPECT_TRUE(line.DTREnable());
}

TEST(SerialLine, ArrivalIsAnnouncedFromTheEventLoop) {
    PseudoTerminal tnc;
    SerialLine line;
    line.setPortPath(tnc.Path());
    int announced = 0;
    line.ReadyRead = [&] { ++announced; };
    line.Open();
    tnc.Write("DX de Q7BZW");
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, 2000));
    EXPECT_EQ(line.Input(), "DX de Q7BZW");
}

TEST(SerialLine, AReadThatFindsNothingLeavesThePortOpenAndWatched) {
    // The queued read handler takes what came, then Qt's own read notification of the same pass finds
    // the device empty and reports a read error with a stale errno (the modem-line ioctl's, or EAGAIN,
    // after which Qt stops watching the port). Neither is a failure.
    for (const int stale : {ENOTTY, EAGAIN}) {
        SCOPED_TRACE(stale);
        PseudoTerminal keyer;
        SerialLine line;
        line.setPortPath(keyer.Path());
        QByteArray got;
        int errors = 0;
        line.ReadyRead = [&] { got += line.Input(); };
        line.Error = [&](const VbError&) { ++errors; };
        line.Open();
        keyer.Write("\xC4");
        WaitReadable(line);
        QCoreApplication::processEvents(); // Qt reads it and queues the handler
        keyer.Write("\xC0");
        WaitReadable(line);
        errno = stale;
        QCoreApplication::processEvents(); // the handler reads both; the notification finds nothing
        PumpEvents();
        EXPECT_TRUE(line.PortOpen());
        EXPECT_EQ(errors, 0);
        keyer.Write("\xC6"); // still heard without anyone polling
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == 3; }, 2000));
        EXPECT_EQ(got, "\xC4\xC0\xC6");
    }
}

TEST(SerialLine, AHangUpClosesThePortAndIsReportedOnce) {
    // From the event loop: the port closes (QSerialPort would repeat its read error while open), the
    // bytes that came before stay readable, and Error runs once.
    {
        PseudoTerminal tnc;
        SerialLine line;
        line.setPortPath(tnc.Path());
        QList<VbError> errors;
        bool arrived = false;
        line.ReadyRead = [&] { arrived = true; };
        line.Error = [&](const VbError& e) { errors << e; };
        line.Open();
        tnc.Write("last words");
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrived; }, 2000));
        tnc.HangUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 2000));
        PumpEvents();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].Number, VbError::DeviceIO);
        EXPECT_FALSE(line.PortOpen());
        EXPECT_EQ(line.Input(), "last words");
        EXPECT_EQ(ErrorNumberOf([&] { line.Input(); }), SerialLine::PortNotOpen);
    }
    // Found by a poll: the poll returns what came, the next call throws, Error stays quiet.
    {
        PseudoTerminal radio;
        SerialLine line;
        line.setPortPath(radio.Path());
        int errorEvents = 0;
        line.Error = [&](const VbError&) { ++errorEvents; };
        line.Open();
        radio.Write("FA00014025000;");
        ASSERT_TRUE(QTest::qWaitFor([&] { return line.InBufferCount() == 14; }, 2000));
        radio.HangUp();
        EXPECT_EQ(line.Input(), "FA00014025000;");
        EXPECT_FALSE(line.PortOpen());
        EXPECT_EQ(ErrorNumberOf([&] { line.Output("FA;"); }), VbError::DeviceIO);
        PumpEvents();
        EXPECT_EQ(errorEvents, 0);
    }
}

TEST(SerialLine, ADeviceThatStopsTakingBytesHoldsThemQueuedAndTheyGoOnceItReads) {
    PseudoTerminal radio;
    SerialLine line;
    line.setPortPath(radio.Path());
    line.Open();
    const QByteArray lots(512 * 1024, 'x'); // more than the line holds while nobody reads
    line.Output(lots);
    line.Output("FA;");
    EXPECT_TRUE(line.PortOpen());
    EXPECT_GT(line.OutBufferCount(), 0);
    QByteArray got;
    for (int i = 0; i < 1000 && got.size() < lots.size() + 3; ++i) {
        got += radio.ReadAvailable();
        (void)line.OutBufferCount(); // hands on what now fits
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(got.size(), lots.size() + 3);
    EXPECT_TRUE(got.endsWith("xFA;"));
    EXPECT_EQ(line.OutBufferCount(), 0);
}

} // namespace

TEST(SerialLine, AHandlerThatFailsOnWhatTheDeviceSentStopsAtTheGuard) {
    // A decoder throwing on garbage, a handler throwing on a hang-up: the program goes on.
    PseudoTerminal radio;
    SerialLine line;
    line.setPortPath(radio.Path());
    line.ReadyRead = [] { throw VbError(VbError::TypeMismatch, "Type mismatch"); };
    line.Error = [](const VbError&) { throw VbError(VbError::DeviceIO, "no port"); };
    line.Open();
    {
        tylog::testing::ExpectEscapedError expect("Type mismatch");
        radio.Write("\xff\xfe garbage");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !expect.errors.isEmpty(); }, 2000));
        EXPECT_EQ(expect.errors[0].event, "ReadyRead");
        EXPECT_TRUE(expect.errors[0].source.contains(radio.Path()));
    }
    {
        tylog::testing::ExpectEscapedError expect("no port");
        radio.HangUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !expect.errors.isEmpty(); }, 2000));
        EXPECT_EQ(expect.errors[0].event, "Error");
    }
}

TEST(SerialLine, TheKernelDropsTheLinesWhenTheDescriptorCloses) {
    // HUPCL: however the run ends, the last close of the port lowers RTS and DTR.
    PseudoTerminal keyer;
    SerialLine line;
    line.setPortPath(keyer.Path());
    line.Open();
    EXPECT_TRUE(keyer.Settings().c_cflag & HUPCL);
}


TEST(SerialLine, ACloseWhenSentLetsTheLastBytesGoOutWithoutWaitingOnTheCaller) {
    // A keyer told to stop must get the words: the port closes once they are out, and takes none back
    // (a pseudo-terminal's peer may not have read them yet); the caller never waits.
    const QByteArray stop("\x0A\x00\x03", 3);
    for (int i = 0; i < 20; ++i) {
        PseudoTerminal pty;
        auto line = std::make_unique<SerialLine>();
        line->setPortPath(pty.Path());
        line->Open();
        line->Output(stop);
        CloseWhenSent(std::move(line), 100);
        Fakes().clock.Advance(100);
        EXPECT_FALSE(pty.PortOpen()) << "round " << i;
        EXPECT_EQ(pty.Read(3, 500), stop) << "round " << i;
    }

    // A peer that reads nothing holds the bytes: the port closes at the bound, on the engine's timer.
    const QByteArray lots(512 * 1024, 'x');
    PseudoTerminal stalled;
    auto line = std::make_unique<SerialLine>();
    line->setPortPath(stalled.Path());
    line->Open();
    line->Output(lots);
    const std::uint32_t t0 = Fakes().clock.TimeGetTime();
    CloseWhenSent(std::move(line), 100);
    EXPECT_EQ(Fakes().clock.TimeGetTime(), t0);
    Fakes().clock.Advance(90);
    EXPECT_TRUE(stalled.PortOpen());
    Fakes().clock.Advance(10);
    EXPECT_FALSE(stalled.PortOpen());

    // Opening the same device meanwhile closes the draining port first.
    auto draining = std::make_unique<SerialLine>();
    draining->setPortPath(stalled.Path());
    draining->Open();
    draining->Output(lots);
    CloseWhenSent(std::move(draining), 100);
    SerialLine next;
    next.setPortPath(stalled.Path());
    EXPECT_NO_THROW(next.Open());
    EXPECT_TRUE(next.PortOpen());
    Fakes().clock.Advance(200);
    EXPECT_TRUE(next.PortOpen()) << "the drain is over, and leaves the new port alone";
}
