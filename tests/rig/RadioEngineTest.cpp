// The radio engine on a pseudo-terminal with a fake radio at the other end, no window loaded: the port
// it opens, the bytes each radio type's poll puts on the line, what it hands up to the logging window,
// and how it takes silence, garbage, split replies and a port that goes away.
#include "core/ProcessState.h"
#include "platform/Session.h"
#include "rig/RadioEngine.h"
#include "rig/RigSettings.h"
#include "tests/rig/ConnectedRadioEngine.h"
#include "tests/support/LinkDoubles.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/RadioPeers.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <termios.h>
#include <vector>

using namespace tylog;
using namespace tylog::testing;

namespace {

using Signal = RecordingKeyLines::Signal;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// What the engine tells its view, in order.
struct RecordingView {
    void watch(RadioEngine& e) {
        QObject::connect(&e, &RadioEngine::PollingStarts, [this] { calls << "starts"; });
        QObject::connect(&e, &RadioEngine::PortOpenFailed, [this](const QString&) { calls << "open failed"; });
        QObject::connect(&e, &RadioEngine::PollingFailed, [this] { calls << "failed"; });
        QObject::connect(&e, &RadioEngine::PollingEnded, [this] { calls << "ended"; });
        QObject::connect(&e, &RadioEngine::ReplyRead, [this](const RigDecoded& d, const QByteArray& reply) {
            calls << QStringLiteral("reply %1 %2 %3").arg(d.RigFrequencyMHz).arg(d.RigModeText).arg(reply.size());
        });
        QObject::connect(&e, &RadioEngine::PortLost, [this](const QString&) { calls << "lost"; });
        QObject::connect(&e, &RadioEngine::NoResponse, [this] { calls << "no response"; });
    }
    QStringList calls;
};

// A radio type with its queries, at 4800,N,8,2.
void UseRadioType(const QString& type, const QString& frequencyQuery, const QString& modeQuery = {}) {
    Station.RigType = type;
    RigSettings.RigFrequencyQuery = frequencyQuery;
    RigSettings.RigModeQuery = modeQuery;
    RigSettings.RigBaud = "4800 ";
    RigSettings.RigStopBits = "2";
}

using FakeRadio = std::function<void(PtyPeer&, std::shared_ptr<RadioState>)>;

// A fake radio of a type on COM3, and an engine connected as the radio window connects its own, with
// the type and its queries chosen.
struct RadioOnCom3 {
    RadioOnCom3(const char* type, const char* frequencyQuery, const char* modeQuery, const FakeRadio& fake,
                std::shared_ptr<RadioState> state) {
        peer.MapAsSerial(3);
        RigSettings.RigPort = 3;
        fake(peer, std::move(state));
        UseRadioType(type, frequencyQuery, modeQuery);
    }
    PtyPeer peer;
    ConnectedRadioEngine engine;
};

class RadioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folders.ProgramFolder = dir.path();
        peer.MapAsSerial(2);
        RigSettings.RigPort = 2;
        RigSettings.RigPollRate = "M";
        view.watch(engine);
    }
    static void use(const QString& type, const QString& frequencyQuery, const QString& modeQuery = {}) {
        UseRadioType(type, frequencyQuery, modeQuery);
    }
    // The radio answers what the send tick wrote; then the read tick and the next send tick.
    void cycle() {
        peer.Serve(20);
        Fakes().clock.Advance(static_cast<std::uint32_t>(engine.PollTimer().Interval()));
        Fakes().clock.Advance(static_cast<std::uint32_t>(engine.PollTimer().Interval()));
    }
    QString lastUp(const QString& what) const {
        const QStringList calls = up.Of(what);
        return calls.isEmpty() ? QString() : calls.last();
    }

    ScratchFolder dir;
    PtyPeer peer;
    std::shared_ptr<RadioState> radio = std::make_shared<RadioState>();
    RecordingLoggingWindow up;
    RecordingView view;
    ConnectedRadioEngine engine;
};

TEST_F(RadioEngineTest, KenwoodPollsWithItsQueriesAndHandsFrequencyAndModeUp) {
    KenwoodRadio(peer, radio);
    use("Kenwood", "FA;", "MD;");
    RigSettings.RigPowerLine = "R";
    engine.Test();
    // The port as chosen, no handshaking, the interface powered on RTS; one send tick at once.
    const termios t = peer.Device().Settings();
    EXPECT_EQ(peer.Device().OutputBaud(), 4800);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_EQ(RigSettings.RigCommSettings, "4800,N,8,2");
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, 1);
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::DTR).last().value, 0);
    EXPECT_TRUE(engine.Polling());
    EXPECT_EQ(engine.PollTimer().Interval(), 250);
    EXPECT_EQ(peer.Serve(), QByteArray("FA;MD;"));
    EXPECT_TRUE(up.calls.isEmpty());

    Fakes().clock.Advance(250); // the read tick
    EXPECT_EQ(up.calls, QStringList({"BandFreqConversion 14.025", "ModeSelection CW"}));
    EXPECT_EQ(view.calls, QStringList({"starts", "reply 14.025 CW 18"}));

    // The radio moves; every second tick asks again.
    radio->hz = 7074000;
    radio->mode = RadioState::Mode::LSB;
    Fakes().clock.Advance(250);
    cycle();
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 7.074");
    EXPECT_EQ(lastUp("Mode"), "ModeSelection PH");
    EXPECT_EQ(peer.received, QByteArray("FA;MD;FA;MD;"));

    peer.Serve(20); // the last query
    engine.EndTest();
    EXPECT_FALSE(engine.Polling());
    EXPECT_FALSE(engine.Port().PortOpen());
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, 0);
    Fakes().clock.Advance(1000);
    EXPECT_EQ(peer.Serve(10), QByteArray()); // nothing more on the line
}

TEST_F(RadioEngineTest, EachRadioTypeSendsItsBytesAndDecodesItsReplies) {
    struct Family {
        const char* type;
        const char* frequencyQuery;
        const char* modeQuery;
        FakeRadio fake;
        QByteArray opening; // sent when the port opens
        QByteArray polled;  // two poll cycles
    };
    const QByteArray icomF = bytes({0xFE, 0xFE, 0x64, 0xE0, 0x03, 0xFD}), icomM = bytes({0xFE, 0xFE, 0x64, 0xE0, 0x04, 0xFD});
    const QByteArray omniF = bytes({0xFE, 0xFE, 0x04, 0xE0, 0x03, 0xFD}), omniM = bytes({0xFE, 0xFE, 0x04, 0xE0, 0x04, 0xFD});
    const QByteArray status = bytes({0, 0, 0, 2, 0x10});
    auto yaesu = [](YaesuModel m) { return [m](PtyPeer& p, std::shared_ptr<RadioState> s) { YaesuRadio(p, s, m); }; };
    const Family families[] = {
        {"Kenwood", "FA;", "MD;", KenwoodRadio, "", "FA;MD;FA;MD;"},
        {"Elecraft", "FA;", "MD;", KenwoodRadio, "", "FA;MD;FA;MD;"},
        {"Kenwood 2", "IF;", "", KenwoodRadio, "", "IF;IF;"},
        {"Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD",
         [](PtyPeer& p, std::shared_ptr<RadioState> s) { IcomRadio(p, s, 0x64, 5); }, "", icomF + icomM},
        {"Icom 735", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD",
         [](PtyPeer& p, std::shared_ptr<RadioState> s) { IcomRadio(p, s, 0x64, 4); }, "", icomF + icomM},
        {"Ten Tec Omni VI", "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD",
         [](PtyPeer& p, std::shared_ptr<RadioState> s) { IcomRadio(p, s, 0x04, 5); }, "", omniF + omniM},
        {"Yaesu", "00 00 00 00 03", "", yaesu(YaesuModel::Status817), QByteArray(5, '\0'),
         bytes({0, 0, 0, 0, 3, 0, 0, 0, 0, 3})},
        {"Yaesu 757 GX II", "00 00 00 00 10", "", yaesu(YaesuModel::FT757GXII), QByteArray(5, '\0'),
         bytes({0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0x10})},
        {"Yaesu 890", "00 00 00 02 10", "", yaesu(YaesuModel::FT890), QByteArray(5, '\0'), status + status},
        {"Yaesu 920", "00 00 00 02 10", "", yaesu(YaesuModel::FT920), QByteArray(5, '\0'), status + status},
        {"Yaesu 990", "00 00 00 02 10", "", yaesu(YaesuModel::FT990), QByteArray(5, '\0'), status + status},
        {"Yaesu 1000 D", "00 00 00 02 10", "", yaesu(YaesuModel::FT1000D), QByteArray(5, '\0'), status + status},
        {"Yaesu 1000", "00 00 00 02 10", "", yaesu(YaesuModel::FT1000), QByteArray(5, '\0'), status + status},
        {"Yaesu FTdx9000", "FA;", "MD0;", Ftdx9000Radio, "", "FA;MD0;"},
        {"Ten Tec Fnt Pnl", "3F 41 0D", "3F 4D 0D", TenTecFrontPanel, "", "?A\r?M\r"},
        {"Ten Tec Orion", "?AF", "?RMM", OrionRadio, "X\r", "?AF\r?RMM\r?AF\r?RMM\r"},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.type);
        RadioOnCom3 on(f.type, f.frequencyQuery, f.modeQuery, f.fake, radio);
        PtyPeer& radioPeer = on.peer;
        up.calls.clear();
        on.engine.Test();
        for (int i = 0; i < 2; ++i) {
            radioPeer.Serve(20);
            Fakes().clock.Advance(250);
            Fakes().clock.Advance(250);
        }
        EXPECT_EQ(radioPeer.received, f.opening + f.polled);
        EXPECT_EQ(lastUp("Band"), "BandFreqConversion 14.025");
        EXPECT_EQ(lastUp("Mode"), "ModeSelection CW");
        const bool rtsHandshaking = radioPeer.Device().Settings().c_cflag & CRTSCTS;
        EXPECT_EQ(rtsHandshaking, QString(f.type) == "Ten Tec Fnt Pnl" || QString(f.type) == "Ten Tec Orion");
    }
}

TEST_F(RadioEngineTest, HandshakingOfTheTenTecTypesDoesNotStayForTheNext) {
    OrionRadio(peer, radio);
    use("Ten Tec Orion", "?AF", "?RMM");
    engine.Test();
    EXPECT_TRUE(peer.Device().Settings().c_cflag & CRTSCTS);
    use("Kenwood", "FA;", "MD;");
    engine.Test(); // Test while polling reopens the port with what is chosen now
    EXPECT_TRUE(engine.Polling());
    EXPECT_FALSE(peer.Device().Settings().c_cflag & CRTSCTS);
}

TEST_F(RadioEngineTest, AlternatingTypesAskForFrequencyAndModeInTurn) {
    IcomRadio(peer, radio, 0x64, 5);
    use("Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD");
    engine.Test();
    cycle();
    // Each read tick hands both values on: the frequency just read and the mode Test emptied.
    EXPECT_EQ(up.calls, QStringList({"BandFreqConversion 14.025", "ModeSelection "}));
    cycle();
    EXPECT_EQ(up.calls.mid(2), QStringList({"BandFreqConversion 14.025", "ModeSelection CW"}));

    // A query too short to send still moves the turn on; one that is no hex sends nothing, ever.
    up.calls.clear();
    peer.received.clear();
    RigSettings.RigModeQuery = "FE FE 64 E0 04";
    cycle(); // frequency
    cycle(); // mode: too short
    cycle(); // frequency again
    EXPECT_EQ(peer.received, bytes({0xFE, 0xFE, 0x64, 0xE0, 0x03, 0xFD, 0xFE, 0xFE, 0x64, 0xE0, 0x03, 0xFD}));
    peer.received.clear();
    RigSettings.RigFrequencyQuery = "FE FE 64 E0 0X FD";
    RigSettings.RigModeQuery = "FE FE 64 E0 0X FD";
    for (int i = 0; i < 4; ++i) cycle();
    EXPECT_EQ(peer.received, QByteArray());
    EXPECT_TRUE(engine.Polling());
}

TEST_F(RadioEngineTest, OtherSendsItsQueriesAsTypedOrAsHexBytes) {
    use("Other", "FA;", "MD;");
    engine.Test();
    EXPECT_EQ(peer.Serve(), QByteArray("FA;MD;"));
    Fakes().clock.Advance(250);
    RigSettings.ConvertToHex = true;
    RigSettings.RigFrequencyQuery = "46 41 3B";
    RigSettings.RigModeQuery = "ZZ";
    Fakes().clock.Advance(250);
    EXPECT_EQ(peer.Serve(), QByteArray("FA;"));
    // A Yaesu type never sends its mode query. (Test keeps the poll's phase: this one reads first.)
    use("Yaesu", "00 00 00 00 03", "00 00 00 00 88");
    engine.Test();
    Fakes().clock.Advance(250);
    EXPECT_EQ(peer.Serve(), bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST_F(RadioEngineTest, ModeSourceAndUseFrequencyChooseWhatGoesUp) {
    KenwoodRadio(peer, radio);
    use("Kenwood", "FA;", "MD;");
    radio->hz = 14200000; // a phone segment, while the radio says CW
    RigSettings.RigModeSource = 2;
    engine.Test();
    cycle();
    EXPECT_EQ(up.calls, QStringList({"BandFreqConversion 14.2", "ModeSelection PH"}));
    radio->hz = 1840000; // no segment on 160 m: the radio's mode stands
    cycle();
    EXPECT_EQ(lastUp("Mode"), "ModeSelection CW");

    up.calls.clear();
    RigSettings.RigModeSource = 3;
    RigSettings.UseFrequency = false;
    cycle();
    EXPECT_EQ(up.calls, QStringList());
    EXPECT_EQ(view.calls.last(), "reply 1.84 CW 18"); // still decoded and shown
}

TEST_F(RadioEngineTest, SilenceGarbageAndSplitRepliesChangeNothingWrongly) {
    KenwoodRadio(peer, radio);
    use("Kenwood", "FA;", "MD;");
    peer.silent = true;
    engine.Test();
    for (int i = 0; i < 5; ++i) cycle();
    // A radio that never answers: one query a cycle, nothing handed on, nothing shown.
    EXPECT_EQ(peer.received, QByteArray("FA;MD;").repeated(5));
    EXPECT_EQ(up.calls, QStringList());
    EXPECT_EQ(view.calls, QStringList({"starts"}));

    peer.silent = false;
    cycle();
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 14.025");

    // Garbage and replies cut across the read ticks: the values handed up stay the last good ones.
    radio->hz = 7074000;
    peer.garbage = true;
    for (int i = 0; i < 4; ++i) cycle();
    peer.garbage = false;
    peer.splitInto = 3;
    for (int i = 0; i < 6; ++i) cycle();
    for (const QString& c : up.Of("Band")) EXPECT_TRUE(c == "BandFreqConversion 14.025" || c == "BandFreqConversion 7.074") << c.toStdString();
    for (const QString& c : up.Of("Mode")) EXPECT_EQ(c, "ModeSelection CW");
    // Leftover bytes after every reply: the whole answer before them still counts.
    peer.splitInto = 1;
    peer.leftover = "FA0000";
    cycle();
    cycle();
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 7.074");
}

TEST_F(RadioEngineTest, APortThatGoesAwayStopsPollingAndIsSaidOnce) {
    KenwoodRadio(peer, radio);
    use("Kenwood", "FA;", "MD;");
    RigSettings.RigPowerLine = "D";
    engine.Test();
    cycle();
    peer.HangUp(); // pulled mid-poll
    for (int i = 0; i < 6; ++i) Fakes().clock.Advance(250);
    QCoreApplication::processEvents(); // the port's own error arrives too
    for (int i = 0; i < 6; ++i) Fakes().clock.Advance(250);
    EXPECT_FALSE(engine.Polling());
    EXPECT_FALSE(engine.Port().PortOpen());
    EXPECT_EQ(view.calls.filter("lost").size(), 1);
    EXPECT_TRUE(Fakes().dialogs.shown.empty());
    // Said where the operator looks, in his words: what stopped, what no longer follows, what to do.
    ASSERT_EQ(up.Of("Dialog").size(), 1);
    EXPECT_TRUE(up.Of("Dialog")[0].startsWith("Dialog Radio polling stopped (")) << up.Of("Dialog")[0].toStdString();
    EXPECT_TRUE(up.Of("Dialog")[0].endsWith(
        "): band and mode no longer follow the radio. Options > Rig Interface (Ctrl+R), Test starts it again."));

    // Found by the port's own event while no tick runs: the same.
    PtyPeer second;
    second.MapAsSerial(4);
    RigSettings.RigPort = 4;
    KenwoodRadio(second, radio);
    engine.Test();
    EXPECT_TRUE(engine.Polling());
    second.HangUp();
    EXPECT_TRUE(PumpUntil([&] { return !engine.Polling(); }, 2000));
    for (int i = 0; i < 4; ++i) Fakes().clock.Advance(250);
    EXPECT_EQ(view.calls.filter("lost").size(), 2);
    EXPECT_EQ(up.Of("Dialog").size(), 2);
}

TEST_F(RadioEngineTest, ARadioThatStopsAnsweringIsSaidOnceAndSoIsItsReturn) {
    KenwoodRadio(peer, radio);
    use("Kenwood", "FA;", "MD;");
    engine.Test();
    cycle();
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 14.025");
    peer.silent = true; // alive: it takes every query and answers none
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_TRUE(up.Of("Dialog").isEmpty()) << "a poll or two may go unanswered";
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(up.Of("Dialog"), QStringList({"Dialog The radio on COM2 does not answer: band and mode follow it again "
                                            "once it does."}));
    EXPECT_EQ(view.calls.filter("no response").size(), 1);
    EXPECT_TRUE(engine.Polling());
    EXPECT_EQ(peer.received.count("FA;MD;"), 26);

    peer.silent = false;
    radio->hz = 7074000;
    cycle();
    cycle();
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 7.074");
    EXPECT_EQ(up.Of("Dialog").size(), 2);
    EXPECT_EQ(up.Of("Dialog").last(), "Dialog The radio on COM2 answers again: band and mode follow it.");

    // A CI-V bus gives every query back with the radio off: that echo is no answer.
    engine.EndTest();
    up.calls.clear();
    PtyPeer bus;
    bus.MapAsSerial(3);
    RigSettings.RigPort = 3;
    const QByteArray f = bytes({0xFE, 0xFE, 0x64, 0xE0, 0x03, 0xFD}), m = bytes({0xFE, 0xFE, 0x64, 0xE0, 0x04, 0xFD});
    bus.Answer(f, f);
    bus.Answer(m, m);
    use("Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD");
    ConnectedRadioEngine icom;
    icom.Test();
    for (int i = 0; i < 6; ++i) {
        bus.Serve(20);
        Fakes().clock.Advance(500);
    }
    EXPECT_EQ(up.Of("Dialog"), QStringList({"Dialog The radio on COM3 does not answer: band and mode follow it again "
                                            "once it does."}));
}

// The radio types whose replies are read by byte position, with their fake radios.
struct PositionType {
    const char* type;
    const char* frequencyQuery;
    const char* modeQuery;
    FakeRadio fake;
    int longest;     // reply
    bool twoAnswers; // frequency and mode asked in turn
};
const std::vector<PositionType>& PositionTypes() {
    auto yaesu = [](YaesuModel m) { return [m](PtyPeer& p, std::shared_ptr<RadioState> s) { YaesuRadio(p, s, m); }; };
    static const std::vector<PositionType> types = {
        {"Yaesu", "00 00 00 00 03", "", yaesu(YaesuModel::Status817), 5, false},
        {"Yaesu 757 GX II", "00 00 00 00 10", "", yaesu(YaesuModel::FT757GXII), 75, false},
        {"Yaesu 890", "00 00 00 02 10", "", yaesu(YaesuModel::FT890), 19, false},
        {"Yaesu 920", "00 00 00 02 10", "", yaesu(YaesuModel::FT920), 28, false},
        {"Yaesu 990", "00 00 00 02 10", "", yaesu(YaesuModel::FT990), 32, false},
        {"Yaesu 1000 D", "00 00 00 02 10", "", yaesu(YaesuModel::FT1000D), 16, false},
        {"Yaesu 1000", "00 00 00 02 10", "", yaesu(YaesuModel::FT1000), 16, false},
        {"Ten Tec Fnt Pnl", "3F 41 0D", "3F 4D 0D", TenTecFrontPanel, 6, true},
    };
    return types;
}

// Every radio type whose replies are read by byte position, each reply cut after every byte: only
// whole replies are read, so nothing but what the radio said reaches the logging window.
TEST_F(RadioEngineTest, ARecordReadByPositionIsTakenOnlyWholeWhereverItIsCut) {
    for (const PositionType& t : PositionTypes()) {
        for (int at = 1; at < t.longest; ++at) {
            SCOPED_TRACE(QStringLiteral("%1, cut after byte %2").arg(t.type).arg(at).toStdString());
            RadioOnCom3 on(t.type, t.frequencyQuery, t.modeQuery, t.fake, radio);
            PtyPeer& radioPeer = on.peer;
            radioPeer.splitAt = at;
            up.calls.clear();
            on.engine.Test();
            // Send, read a part, hold the next query back, read the rest (the front panel twice: its
            // frequency, then its mode).
            for (int tick = 0; tick < (t.twoAnswers ? 7 : 3); ++tick) {
                radioPeer.Serve(2);
                Fakes().clock.Advance(250);
            }
            for (const QString& c : up.calls)
                EXPECT_TRUE(c == "BandFreqConversion 14.025" || c == "ModeSelection CW" || c == "ModeSelection ")
                    << c.toStdString();
            EXPECT_EQ(lastUp("Band"), "BandFreqConversion 14.025");
            EXPECT_EQ(lastUp("Mode"), "ModeSelection CW");
        }
    }
}

// How a fake radio read by byte position pauses: each reply cut after `at` bytes, the rest coming after
// `silentReads` read ticks that bring nothing, just before a send tick or just after it, on every
// reply or on the first only (the radio then answers whole, each answer after the rest, in turn).
struct Pause {
    int at;
    int silentReads;
    bool afterSend;
    bool once;
};

std::string Describe(const PositionType& t, const Pause& p) {
    return QStringLiteral("%1, cut after byte %2, the rest after %3 read ticks%4")
        .arg(t.type)
        .arg(p.at)
        .arg(p.silentReads)
        .arg(p.afterSend ? " and a send tick" : "")
        .toStdString();
}

// Runs a fake radio of the type with the pause from Test on, one Serve a tick, and gives the band and
// mode that went up (a radio that pauses so long on every reply is also said not to answer).
QStringList RunPaused(const PositionType& t, const Pause& p, std::shared_ptr<RadioState> radio,
                      RecordingLoggingWindow& up) {
    // The head comes before read tick 1; read ticks 3, 5, ... bring nothing.
    const int restAfter = 2 * p.silentReads + 1 + (p.afterSend ? 1 : 0); // Serve calls
    RadioOnCom3 on(t.type, t.frequencyQuery, t.modeQuery, t.fake, std::move(radio));
    PtyPeer& radioPeer = on.peer;
    radioPeer.splitAt = p.at;
    radioPeer.restAfter = restAfter;
    up.calls.clear();
    on.engine.Test();
    const int ticks = (t.twoAnswers ? 2 : 1) * (restAfter + 1) + 12; // six polls after the last rest
    for (int tick = 1; tick <= ticks; ++tick) {
        radioPeer.Serve(tick % 2 == 1 ? 2 : 0); // a read tick sent nothing to wait for
        if (p.once) radioPeer.splitAt = 0;        // the first reply is cut, the later ones whole
        Fakes().clock.Advance(250);
    }
    return up.Of("Band") + up.Of("Mode");
}

// The longest pause part-way that is waited through at 250 ms: six read ticks (3 s).
constexpr int kWaitedReads = 6;

// What goes up of a value not read yet: the front panel answers its frequency and its mode in turn, and
// the first it is read from may be either.
bool NothingReadYet(const QString& call) { return call == "BandFreqConversion 0" || call == "ModeSelection "; }

// Every type read by byte position with the radio on `hz`, each reply cut after its first, second and
// last but one byte, the rest after each of the pauses, before and after the next send tick: nothing but
// what the radio sent goes up, and the radio is followed where `followed` says so of the pause.
void ExpectOnlyWhatTheRadioSent(qint64 hz, std::initializer_list<int> pauses, bool once,
                                const std::function<bool(int silentReads)>& followed) {
    auto radio = std::make_shared<RadioState>();
    radio->hz = hz;
    const QString band = QStringLiteral("BandFreqConversion %1").arg(static_cast<float>(hz / 1e6));
    RecordingLoggingWindow up;
    for (const PositionType& t : PositionTypes())
        for (int at : {1, 2, t.longest - 1})
            for (int silentReads : pauses)
                for (bool afterSend : {false, true}) {
                    const Pause pause{at, silentReads, afterSend, once};
                    SCOPED_TRACE(Describe(t, pause));
                    const QStringList calls = RunPaused(t, pause, radio, up);
                    for (const QString& c : calls)
                        EXPECT_TRUE(c == band || NothingReadYet(c) || c == "ModeSelection CW") << c.toStdString();
                    if (!followed(silentReads)) continue;
                    EXPECT_EQ(up.Of("Band").value(up.Of("Band").size() - 1), band);
                    EXPECT_EQ(up.Of("Mode").value(up.Of("Mode").size() - 1), "ModeSelection CW");
                }
}

// On every reply, pauses under the wait, at it, just past it and well past it: an 817 on 31.54822 MHz
// answering 03 15 | 48 22 02 was read as 482.202026 MHz once its rest came in with the next answer's
// 03 15. A pause the wait covers is followed; a radio that always pauses longer is not read at all.
TEST_F(RadioEngineTest, ARecordThatPausesPartWayIsNeverJoinedToTheNextAnswer) {
    ExpectOnlyWhatTheRadioSent(31548220, {1, kWaitedReads - 1, kWaitedReads, kWaitedReads + 1, 2 * kWaitedReads},
                               false, [](int silentReads) { return silentReads < kWaitedReads; });
}

// The pauses at and past the wait on the first reply only: the radio answering whole after it is
// followed within a few polls.
TEST_F(RadioEngineTest, ARadioThatPausedPastTheWaitIsFollowedAgainOnceItAnswersWhole) {
    ExpectOnlyWhatTheRadioSent(51455680, {kWaitedReads, kWaitedReads + 1, 2 * kWaitedReads}, true,
                               [](int) { return true; });
}

// A backlog: the radio leaves polls unanswered (their queries went out), then answers them all at once,
// one read tick bringing the whole records and the head of one more, whose rest comes with the next
// answer's head (cut after as many bytes). The record still arriving holds the next query back, and no
// byte of the backlog is read with a later answer (an 817 on 1.8 MHz was read as 0.002 MHz).
TEST_F(RadioEngineTest, ABacklogAnsweredAtOnceIsNeverReadWithALaterAnswer) {
    radio->hz = 1800000;
    const QString band = QStringLiteral("BandFreqConversion %1").arg(1.8f);
    for (const PositionType& t : PositionTypes())
        for (int unanswered : {1, 4, 6})
            for (int at : {1, 2, t.longest - 1}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 polls unanswered, the last record cut after byte %3")
                                 .arg(t.type)
                                 .arg(unanswered)
                                 .arg(at)
                                 .toStdString());
                RadioOnCom3 on(t.type, t.frequencyQuery, t.modeQuery, t.fake, radio);
                PtyPeer& radioPeer = on.peer;
                RadioEngine& e = on.engine;
                // Each query's answer, as the radio gives it.
                QMap<QByteArray, QByteArray> answers;
                QByteArray query;
                QObject::connect(&e, &RadioEngine::ReplyRead, [&](const RigDecoded&, const QByteArray& reply) {
                    answers[query] = reply;
                });
                e.Test();
                for (int i = 0; i < 2; ++i) {
                    query = radioPeer.Serve(20).right(static_cast<qsizetype>((std::strlen(t.frequencyQuery) + 1) / 3));
                    Fakes().clock.Advance(250); // read
                    Fakes().clock.Advance(250); // send
                }
                ASSERT_EQ(answers.size(), t.twoAnswers ? 2 : 1);
                // The queries go out and are not answered; then the answers come at once.
                radioPeer.silent = true;
                QByteArray asked;
                for (int i = 0; i < unanswered; ++i) {
                    asked += radioPeer.Serve(20);
                    Fakes().clock.Advance(250);
                    Fakes().clock.Advance(250);
                }
                asked += radioPeer.Serve(20);
                QByteArray backlog;
                const qsizetype queryLength = query.size();
                for (qsizetype i = 0; i + queryLength <= asked.size(); i += queryLength)
                    backlog += answers.value(asked.mid(i, queryLength));
                ASSERT_GT(backlog.size(), at);
                const QByteArray last = answers.value(asked.right(queryLength));
                radioPeer.Send(backlog.left(backlog.size() - last.size() + at));
                up.calls.clear();
                Fakes().clock.Advance(250); // read: the whole records and the head of the last
                Fakes().clock.Advance(250); // send
                radioPeer.Send(last.mid(at));
                radioPeer.silent = false;
                radioPeer.splitAt = at;
                radioPeer.restAfter = 2;
                // (The front panel's answers to its two queries differ in length: a backlog of both does
                // not line up as either, and is dropped and the reading realigned.)
                if (!t.twoAnswers) {
                    EXPECT_EQ(radioPeer.Serve(10), QByteArray()) << "the query went out while a record was arriving";
                }
                for (int tick = 0; tick < 24; ++tick) {
                    radioPeer.Serve(2);
                    Fakes().clock.Advance(250);
                }
                for (const QString& c : up.Of("Band") + up.Of("Mode"))
                    EXPECT_TRUE(c == band || c == "ModeSelection CW") << c.toStdString();
                EXPECT_EQ(lastUp("Band"), band);
                EXPECT_EQ(lastUp("Mode"), "ModeSelection CW");
            }
}

// A frequency change while a record pauses part-way: its rest, coming during the change or after it,
// is not read with the head of the first answer after it, nor is the old record read once whole.
TEST_F(RadioEngineTest, ARecordCutOffByAFrequencyChangeIsNotJoinedToTheNextAnswer) {
    for (int restAfter : {2, 3, 4, 5, 6, 8}) {
        SCOPED_TRACE(restAfter);
        radio->hz = 31548220;
        RadioOnCom3 on("Yaesu", "00 00 00 00 03", "",
                       [](PtyPeer& p, std::shared_ptr<RadioState> s) { YaesuRadio(p, s, YaesuModel::Status817); }, radio);
        PtyPeer& radioPeer = on.peer;
        RadioEngine& e = on.engine;
        radioPeer.splitAt = 2;
        radioPeer.restAfter = restAfter;
        up.calls.clear();
        e.Test();
        radioPeer.Serve(2);
        Fakes().clock.Advance(250); // read: the head
        e.ChangeFrequency(14.2f);
        for (int tick = 2; tick < 24; ++tick) {
            radioPeer.Serve(2);
            Fakes().clock.Advance(250);
        }
        EXPECT_EQ(radio->hz, 14200000);
        for (const QString& c : up.Of("Band")) EXPECT_EQ(c, "BandFreqConversion 14.2") << c.toStdString();
        EXPECT_EQ(lastUp("Band"), "BandFreqConversion 14.2");
    }
}

// A part whose rest never comes holds the query back as long as an answer is waited for (3 s: six read
// ticks at this rate), which is no silence of the radio's; then it is dropped, and where the next record
// starts is no longer known: a query goes out only on a line quiet since the last read, a radio that
// has stopped is said once, and the values go up again only once two answers in a row agree.
TEST_F(RadioEngineTest, PartOfARecordThatStopsComingIsDroppedAndTheReadingRealigned) {
    YaesuRadio(peer, radio, YaesuModel::Status817);
    use("Yaesu", "00 00 00 00 03");
    auto tick = [this] {
        peer.Serve(2);
        Fakes().clock.Advance(250);
    };
    peer.silent = true;
    engine.Test();
    peer.Serve(20);
    peer.Send(bytes({0x02, 0x84})); // the head of an answer, and no more
    Fakes().clock.Advance(250);       // read: a part
    for (int i = 0; i < 6; ++i) {
        Fakes().clock.Advance(250); // send: held back
        Fakes().clock.Advance(250); // read: nothing more came
    }
    EXPECT_EQ(peer.Serve(10), QByteArray());
    EXPECT_TRUE(up.Of("Dialog").isEmpty());
    peer.Send(bytes({0x40}));   // a stray byte: the line is not quiet
    Fakes().clock.Advance(250); // send: the part is dropped, and no query goes out
    EXPECT_EQ(peer.Serve(10), QByteArray());
    Fakes().clock.Advance(250); // read
    // The radio has stopped: the queries on the quiet line go unanswered.
    for (int i = 0; i < 16; ++i) tick();
    EXPECT_GE(peer.received.count(bytes({0, 0, 0, 0, 3})), 2);
    EXPECT_EQ(up.Of("Dialog"), QStringList({"Dialog The radio on COM2 does not answer: band and mode follow it again "
                                            "once it does."}));
    EXPECT_EQ(view.calls.filter("no response").size(), 1);
    EXPECT_TRUE(up.Of("Band").isEmpty());
    // It answers whole again: followed once a second answer agrees with the first.
    peer.silent = false;
    const int answered = peer.answered;
    for (int i = 0; i < 20 && up.Of("Band").isEmpty(); ++i) tick();
    EXPECT_EQ(up.calls.filter("Band").size() + up.calls.filter("Mode").size(), 2);
    EXPECT_EQ(up.Of("Band"), QStringList({"BandFreqConversion 14.025"}));
    EXPECT_EQ(up.Of("Dialog").last(), "Dialog The radio on COM2 answers again: band and mode follow it.");
    EXPECT_GE(peer.answered - answered, 2) << "a value went up from one answer";
}

TEST_F(RadioEngineTest, ThePowerLineLetterCountsInEitherCase) {
    use("Kenwood", "FA;", "MD;");
    const std::tuple<const char*, int, int> letters[] = {{"R", 1, 0}, {"r", 1, 0}, {"D", 0, 1},
                                                         {"d", 0, 1}, {"N", 0, 0}, {"x", 0, 0}};
    for (auto [letter, rts, dtr] : letters) {
        RigSettings.RigPowerLine = letter;
        engine.Test();
        EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, rts) << letter;
        EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::DTR).last().value, dtr) << letter;
    }
}

TEST_F(RadioEngineTest, PortThatDoesNotOpen) {
    use("Kenwood", "FA;", "MD;");
    RigSettings.RigPort = 5; // mapped nowhere
    engine.Test();
    EXPECT_EQ(view.calls, QStringList({"starts", "open failed", "failed"}));
    EXPECT_FALSE(engine.Polling());
    // A settings string the port refuses is the same failure.
    view.calls.clear();
    RigSettings.RigPort = 2;
    RigSettings.RigBaud = "4800x";
    engine.Test();
    EXPECT_EQ(RigSettings.RigCommSettings, "4800x,N,8,2");
    EXPECT_EQ(view.calls, QStringList({"starts", "open failed", "failed"}));
    EXPECT_FALSE(engine.Port().PortOpen());
}

TEST_F(RadioEngineTest, NoneAndNoTypeOpenNothing) {
    for (const char* type : {"None", ""}) {
        Station.RigType = type;
        RigSettings.RigBaud = "9600 ";
        engine.Test();
        EXPECT_EQ(RigSettings.RigCommSettings, "9600,N,8,1") << type;
        EXPECT_FALSE(engine.Port().PortOpen()) << type;
        EXPECT_FALSE(engine.Polling()) << type;
    }
    EXPECT_EQ(peer.Serve(10), QByteArray());
    EXPECT_TRUE(Fakes().keyLines.changes.isEmpty());
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(RadioEngineTest, PollRates) {
    use("Kenwood", "FA;", "MD;");
    const std::pair<const char*, int> rates[] = {{"F", 50}, {"S", 1000}, {"R", 5000}, {"M", 250}, {"X", 250}};
    for (auto [rate, interval] : rates) {
        RigSettings.RigPollRate = rate;
        engine.Test();
        EXPECT_EQ(engine.PollTimer().Interval(), interval) << rate;
    }
}

TEST_F(RadioEngineTest, PegasusReadsItsStatusFileAndOpensNoPort) {
    ScratchFolder pegasus;
    qputenv("TYLOG_PEGASUS", pegasus.path().toLocal8Bit());
    pegasus.write("PEGASUS.OUT", "14.025,\"CW\"\r\n");
    Station.RigType = "Ten Tec Pegasus";
    engine.Test();
    EXPECT_FALSE(engine.Port().PortOpen());
    EXPECT_TRUE(engine.Polling());
    Fakes().clock.Advance(250);
    EXPECT_EQ(up.calls, QStringList({"BandFreqConversion 14.025", "ModeSelection CW"}));
    pegasus.write("PEGASUS.OUT", "7.2,\"LSB\"\r\n");
    Fakes().clock.Advance(500);
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 7.2");
    EXPECT_EQ(lastUp("Mode"), "ModeSelection PH");
    QFile::remove(pegasus.file("PEGASUS.OUT")); // gone: the last values go up again
    Fakes().clock.Advance(500);
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 7.2");
    EXPECT_TRUE(up.Of("Dialog").isEmpty()) << "a missing file is the radio's program not running yet";
    {
        // A named pipe in its place is not waited on, and said once in the message line.
        NamedPipe pipe(pegasus.file("PEGASUS.OUT"));
        Fakes().clock.Advance(1500);
        EXPECT_EQ(up.Of("Dialog"), QStringList{"Dialog The Pegasus status file " +
                                               QDir::toNativeSeparators(pegasus.file("PEGASUS.OUT")) +
                                               " is not read: it is a named pipe, not a file."});
        EXPECT_FALSE(pipe.ReaderWasHeld());
    }
    pegasus.write("PEGASUS.OUT", "21.3,\"USB\"\r\n");
    Fakes().clock.Advance(500);
    EXPECT_EQ(lastUp("Band"), "BandFreqConversion 21.3");
    qunsetenv("TYLOG_PEGASUS");
    EXPECT_EQ(peer.Serve(10), QByteArray());
}

TEST_F(RadioEngineTest, UnloadSendsTheYaesuClosingBytesOnlyWhilePolling) {
    struct Case { const char* type; bool polling; QByteArray last; };
    const Case cases[] = {{"Yaesu 890", true, bytes({0, 0, 0, 0, 0x80})},
                          {"Yaesu 890", false, ""},
                          {"Yaesu FTdx9000", true, ""},
                          {"Kenwood", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.polling ? " polling" : ""));
        use(c.type, "", "");
        RigSettings.RigPowerLine = "R";
        engine.Test();
        peer.Serve(20);
        if (!c.polling) engine.PollTimer().setEnabled(false);
        engine.Unload();
        EXPECT_EQ(peer.Serve(20), c.last);
        EXPECT_FALSE(engine.Port().PortOpen());
        // The port closes once the bytes have gone out, and the power line with it.
        Fakes().clock.Advance(10);
        EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, 0);
        QCoreApplication::processEvents();
    }
}

TEST_F(RadioEngineTest, ThePowerLineGoesDownAtTheEndOfTheRun) {
    use("Kenwood", "FA;", "MD;");
    RigSettings.RigPowerLine = "R";
    engine.Test();
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, 1);
    End();
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::RTS).last().value, 0);

    // Dropping the engine (the window unloads) closes the port and with it the line.
    engine.EndTest();
    RigSettings.RigPowerLine = "D";
    auto e = std::make_unique<ConnectedRadioEngine>();
    e->Test();
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::DTR).last().value, 1);
    e.reset();
    EXPECT_EQ(Fakes().keyLines.Of("COM2", Signal::DTR).last().value, 0);
}

} // namespace
