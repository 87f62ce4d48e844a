// The TCP link against a server on the loopback address: connect, data both ways, the other end
// closing, a refused connection, and a write before the link is up.
#include "platform/TcpLink.h"
#include "platform/VbError.h"
#include "tests/support/DevicePeers.h"
#include "tests/support/EscapedErrors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace tylog;

namespace {

// qWaitFor returns as soon as its condition holds, which can be before handlers queued by the same
// socket activity have run; ten passes of the event loop let them log before the test checks.
void PumpEvents() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// What the link's events reported, in order.
struct Events {
    // Each handler appends one entry to log: the data event records its byte count and the error
    // event its number, dropping the description. The lambdas capture this, so an Events must
    // outlive any event its link can still raise.
    explicit Events(TcpLink& link) {
        link.Connected = [this] { log << "connected"; };
        link.DataArrival = [this](qint64 n) { log << QStringLiteral("data %1").arg(n); };
        link.Closed = [this] { log << "closed"; };
        link.Error = [this](int number, const QString&) { log << QStringLiteral("error %1").arg(number); };
    }
    // An exact match of one whole entry, not a substring.
    bool Has(const QString& what) const { return log.contains(what); }
    QStringList log;
};

TEST(TcpLink, ConnectsExchangesBytesAndHearsTheOtherEndClose) {
    QTcpServer cluster;
    ASSERT_TRUE(cluster.listen(QHostAddress::LocalHost));
    TcpLink link;
    Events events(link);
    link.Connect("127.0.0.1", cluster.serverPort());
    // Connect only starts the connection; the link is up only after the event loop has run.
    EXPECT_NE(link.State(), TcpLink::LinkState::Connected);
    // Both ends must see the connection, the link through its event and the server through its
    // queue, before the peer socket can be taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Has("connected") && cluster.hasPendingConnections(); }, 5000));
    EXPECT_EQ(link.State(), TcpLink::LinkState::Connected);
    QTcpSocket* peer = cluster.nextPendingConnection();

    // Thirty-six zero bytes with one letter set, so the frame holds embedded zeros that a text
    // path would cut short.
    QByteArray frame(36, '\0');
    frame[4] = 'R';
    link.SendData("SH/DX\r\n" + frame); // text and a binary frame alike
    // 43 is the 7 bytes of the command line plus the 36-byte frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 43; }, 5000));
    EXPECT_EQ(peer->readAll(), "SH/DX\r\n" + frame);

    peer->write("DX de Q7BZW:     14025.0  K1ABC");
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.BytesAvailable() == 31; }, 5000));
    // The bytes can be counted before the DataArrival handler has run, so events are pumped before
    // the log is read.
    PumpEvents();
    EXPECT_EQ(events.log.last(), "data 31");
    EXPECT_EQ(link.GetData(), "DX de Q7BZW:     14025.0  K1ABC");

    // Taken a share at a time, before and after the other end closed.
    peer->write("73 de W1AW");
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.BytesAvailable() == 10; }, 5000));
    // Of the 10 bytes, 3 are taken now; the other 7 are read after the close, as 2 and then 5.
    EXPECT_EQ(link.GetData(3), "73 ");
    peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Has("closed"); }, 5000));
    EXPECT_EQ(link.State(), TcpLink::LinkState::Closed);
    EXPECT_EQ(link.GetData(2), "de");
    EXPECT_EQ(link.GetData(), " W1AW"); // what came before the close stays readable
    // The peer's orderly close raised Closed and no Error.
    EXPECT_FALSE(events.log.join(' ').contains("error"));
    try {
        // Sending after the close throws VbError numbered NotConnected instead of writing.
        link.SendData("BYE\r\n");
        ADD_FAILURE() << "sent on a closed link";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, TcpLink::NotConnected);
    }
}

TEST(TcpLink, APeerFasterThanTheReaderIsHeldBackAndLosesNothing) {
    QTcpServer cluster;
    ASSERT_TRUE(cluster.listen(QHostAddress::LocalHost));
    TcpLink link;
    link.Connect("127.0.0.1", cluster.serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.State() == TcpLink::LinkState::Connected && cluster.hasPendingConnections(); }, 5000));
    QTcpSocket* peer = cluster.nextPendingConnection();
    QByteArray stream(16 << 20, '\0');
    // Bytes cycle through 0 to 250, so reads of 16384 bytes at different offsets differ in
    // content.
    for (qsizetype i = 0; i < stream.size(); ++i) stream[i] = static_cast<char>(i % 251);
    peer->write(stream);

    // Unread, the link holds no more than its bound, and TCP keeps the rest at the sender.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.BytesAvailable() >= TcpLink::ReadBufferBytes; }, 5000));
    // Waiting a little after reaching the bound shows that the count does not keep rising.
    QTest::qWait(50);
    EXPECT_EQ(link.BytesAvailable(), TcpLink::ReadBufferBytes);
    // The peer still holds unsent bytes, so the reads below must drain them.
    EXPECT_GT(peer->bytesToWrite(), 0);

    // Read a share at a time, every byte arrives, in order.
    QByteArray received;
    qint64 largest = 0;
    QElapsedTimer waited;
    waited.start();
    // Each pass lets the socket deliver, records the peak of unread bytes and takes at most 16384;
    // 30 seconds bound the loop if bytes stop arriving.
    while (received.size() < stream.size() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents();
        largest = std::max(largest, link.BytesAvailable());
        received += link.GetData(1 << 14);
    }
    EXPECT_LE(largest, TcpLink::ReadBufferBytes);
    EXPECT_TRUE(received == stream);
}

TEST(TcpLink, ARefusedConnectionIsAnErrorWithItsSocketNumber) {
    quint16 port = 0;
    {
        // Listening and then destroying the server at the end of this block gives a local port
        // with nothing behind it, so the connect is refused.
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        port = gone.serverPort();
    }
    TcpLink link;
    Events events(link);
    link.Connect("127.0.0.1", port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.log.isEmpty(); }, 5000));
    // Pumping after the first entry lets any later event show, so the log must hold the error
    // alone, with no connected or closed.
    PumpEvents();
    EXPECT_EQ(events.log, QStringList{"error 10061"});
    EXPECT_EQ(link.State(), TcpLink::LinkState::Closed);
}

TEST(TcpLink, CloseDropsTheEventsOfTheConnectionItEnds) {
    QTcpServer cluster;
    ASSERT_TRUE(cluster.listen(QHostAddress::LocalHost));
    TcpLink link;
    Events events(link);
    link.Connect("127.0.0.1", cluster.serverPort());
    try {
        link.SendData("too early");
        ADD_FAILURE() << "sent before the link was up";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, TcpLink::NotConnected);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return cluster.hasPendingConnections(); }, 5000));
    // The server has accepted, so the link's connected event can already be queued; Close must
    // keep it and every later event from reaching the handlers.
    link.Close(); // the connected event may be queued already
    QTcpSocket* peer = cluster.nextPendingConnection();
    peer->write("late");
    // The peer sees the link's side of the socket close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, 5000));
    PumpEvents();
    EXPECT_EQ(events.log, QStringList());
    EXPECT_EQ(link.State(), TcpLink::LinkState::Closed);
    // The peer's late bytes are not readable either.
    EXPECT_EQ(link.GetData(), QByteArray());
}

} // namespace

TEST(TcpLink, AHostThatNeverAnswersEndsAtTheConnectTimeout) {
    tylog::testing::SilentHost host;
    TcpLink link;
    Events events(link);
    link.Connect("127.0.0.1", host.Port());
    PumpEvents();
    EXPECT_EQ(link.State(), TcpLink::LinkState::Connecting);
    // The clock is a fake: advancing it one millisecond short of the timeout raises nothing, and
    // the last millisecond ends the attempt with the error.
    tylog::testing::Fakes().clock.Advance(TcpLink::DefaultConnectTimeoutMs - 1);
    PumpEvents();
    EXPECT_TRUE(events.log.isEmpty());
    tylog::testing::Fakes().clock.Advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.log.isEmpty(); }, 2000));
    EXPECT_EQ(events.log, QStringList{"error 10060"});
    EXPECT_EQ(link.State(), TcpLink::LinkState::Closed);
}

TEST(TcpLink, AHandlerThatFailsOnWhatThePeerSentStopsAtTheGuard) {
    tylog::testing::LineServer cluster;
    TcpLink link;
    // The handler throws on every arrival; the test expects that throw to be recorded under the
    // event's name.
    link.DataArrival = [](qint64) { throw VbError(VbError::TypeMismatch, "Type mismatch"); };
    link.Connect("127.0.0.1", cluster.Port());
    ASSERT_TRUE(cluster.WaitForClient());
    tylog::testing::ExpectEscapedError expect("Type mismatch");
    cluster.Send("DX de \x01\x02\x03\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !expect.errors.isEmpty(); }, 2000));
    EXPECT_EQ(expect.errors[0].event, "DataArrival");
}

