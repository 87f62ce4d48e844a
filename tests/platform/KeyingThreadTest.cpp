// The keying thread: characters keyed at their deadlines and chained end to start, a late change moving
// the rest later, at most one handed ahead, the handed-ahead one taken back, and the key released
// exactly where it is down, on the fake clock (exact ticks) and on the machine's clock (a real thread,
// where only what holds on a loaded machine is asserted: order, release and lower bounds).
#include "platform/KeyingThread.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SerialLine.h"
#include "platform/VbError.h"
#include "tests/support/DevicePeers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace tylog;
using tylog::testing::Fakes;
using tylog::testing::Pulses;
using tylog::testing::PulseText;
using Signal = tylog::testing::RecordingKeyLines::Signal;

namespace {

KeyLineHandle Com(int n) { return {QStringLiteral("COM%1").arg(n), 100 + n, {}}; }

// A character of `elements` (1 dot, 3 dash) at `unitMs`, each followed by a one-unit gap, then the
// two more units that end a character, keyed on RTS of `port`.
KeyingJob Character(const QList<int>& elements, int unitMs, const KeyLineHandle& port, int tag) {
    KeyingJob job;
    std::int64_t at = 0;
    const std::int64_t unit = unitMs * 1000;
    for (int e : elements) {
        job.steps.push_back({at, true});
        at += e * unit;
        job.steps.push_back({at, false});
        at += unit;
    }
    job.lengthMicros = at + 2 * unit;
    job.key = [port](bool down) { platform().keyLines->SetLine(port, ModemLine::RTS, down); };
    job.tag = tag;
    return job;
}

// A dash on RTS of COM3 whose press is held in the device until `stall` is released.
KeyingJob StalledPress(tylog::testing::HeldCall& stall) {
    KeyingJob job = Character({3}, 50, Com(3), 1);
    job.key = [&stall](bool down) {
        if (down) stall.Hold();
        platform().keyLines->SetLine(Com(3), ModemLine::RTS, down);
    };
    return job;
}

} // namespace

TEST(KeyingThread, KeysEachCharacterAtItsTicksAndChainsThemOnTheFakeClock) {
    KeyingThread thread;
    QList<int> done;
    thread.JobDone = [&](int tag, bool ok) {
        EXPECT_TRUE(ok);
        done << tag;
        if (tag == 1) {
            EXPECT_TRUE(thread.Hand(Character({1, 3}, 60, Com(3), 3))); // handed on from the report
        }
    };
    Fakes().clock.SetTick(5000);
    ASSERT_TRUE(thread.Hand(Character({1}, 60, Com(3), 1)));
    ASSERT_TRUE(thread.Hand(Character({1}, 60, Com(3), 2)));
    EXPECT_FALSE(thread.Hand(Character({1}, 60, Com(3), 9))); // two held already
    Fakes().clock.Advance(2000);
    // E (0-60, ends at 240), E (240-300, ends at 480), A (480-540, 600-780, ends at 960).
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM3", Signal::RTS)), "0-60 240-300 480-540 600-780");
    EXPECT_EQ(Fakes().keyLines.Of("COM3", Signal::RTS).first().tick, 5000u);
    EXPECT_EQ(done, (QList<int>{1, 2, 3}));
    EXPECT_EQ(thread.Held(), 0);
}

TEST(KeyingThread, AChangeKeyedLateMovesTheRestLaterAndShortensNothing) {
    // The key's call comes back 150 ms after raising the line the first time (a stalled device or a
    // late thread): the dot is longer, and every gap and element after it keeps its length.
    KeyingThread thread;
    KeyingJob a = Character({1, 3}, 60, Com(3), 1);
    bool stalled = false;
    a.key = [&stalled](bool down) {
        platform().keyLines->SetLine(Com(3), ModemLine::RTS, down);
        if (down && !std::exchange(stalled, true)) Fakes().clock.Sleep(150);
    };
    ASSERT_TRUE(thread.Hand(a));
    ASSERT_TRUE(thread.Hand(Character({1}, 60, Com(3), 2)));
    Fakes().clock.Advance(2000);
    // A: its dot 210 ms (the stall and its 60), then 60 up, 180 down, 180 up to its end; E right after.
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM3", Signal::RTS)), "0-210 270-450 630-690");
}

TEST(KeyingThread, TakesBackTheCharacterHandedAheadAndReleasesExactlyTheKeyThatIsDown) {
    KeyingThread thread;
    int done = 0;
    thread.JobDone = [&](int, bool) { ++done; };
    ASSERT_TRUE(thread.Hand(Character({3}, 50, Com(3), 1)));
    ASSERT_TRUE(thread.Hand(Character({3}, 50, Com(4), 2)));
    Fakes().clock.Advance(10);
    EXPECT_TRUE(thread.TakeBack());
    EXPECT_FALSE(thread.TakeBack()); // the running one stays
    Fakes().clock.Advance(50);
    thread.Abort(); // mid-dash: COM3 is let go, COM4 never keyed
    Fakes().clock.Advance(1000);
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM3", Signal::RTS)), "0-60");
    EXPECT_TRUE(Fakes().keyLines.Of("COM4", Signal::RTS).isEmpty());
    EXPECT_EQ(done, 0); // an aborted character reports nothing
    EXPECT_EQ(thread.Held(), 0);
}

TEST(KeyingThread, AKeyThatFailsEndsItsCharacterReleasedAndTheNextOneGoesOn) {
    KeyingThread thread;
    QList<QPair<int, bool>> done;
    thread.JobDone = [&](int tag, bool ok) { done.append({tag, ok}); };
    KeyingJob broken = Character({1, 1}, 60, Com(3), 1);
    int presses = 0;
    broken.key = [&presses](bool down) {
        platform().keyLines->SetLine(Com(3), ModemLine::RTS, down);
        if (down && ++presses == 2) throw VbError(VbError::DeviceIO, "COM3 RTS: gone");
    };
    ASSERT_TRUE(thread.Hand(broken));
    ASSERT_TRUE(thread.Hand(Character({1}, 60, Com(3), 2)));
    Fakes().clock.Advance(2000);
    EXPECT_EQ(done, (QList<QPair<int, bool>>{{1, false}, {2, true}}));
    // The failed press was released at once; the next character started where the failure left off.
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM3", Signal::RTS)), "0-60 120-120 120-180");
}

namespace {

// The machine's clock for the keying clock while it lives; a thread made meanwhile is a real one.
struct MachineClock {
    MachineClock() : fake(platform().clock) { platform().clock = &machine; }
    ~MachineClock() { platform().clock = fake; }
    SystemClock machine;
    Clock* fake;
};

} // namespace

TEST(KeyingThread, OnTheMachinesClockAThreadKeysInOrderAndStopsReleased) {
    MachineClock clock;
    KeyingThread thread;
    QList<int> done;
    thread.JobDone = [&](int tag, bool) { done << tag; };
    for (int tag = 1; tag <= 2; ++tag) ASSERT_TRUE(thread.Hand(Character({1, 3}, 2, Com(3), tag)));
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return done.size() == 2; }, 10000));
    EXPECT_EQ(done, (QList<int>{1, 2}));
    const auto pulses = Pulses(Fakes().keyLines, "COM3", Signal::RTS);
    ASSERT_EQ(pulses.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(pulses[i].open);
        EXPECT_LE(pulses[i].downMicros, pulses[i].upMicros);
        if (i > 0) {
            EXPECT_LE(pulses[i - 1].upMicros, pulses[i].downMicros);
        }
    }
    // A long dash, stopped midway: the line is up when Stop returns.
    ASSERT_TRUE(thread.Hand(Character({3}, 1000, Com(4), 3)));
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return !Fakes().keyLines.Of("COM4", Signal::RTS).isEmpty(); }, 10000));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM4", Signal::RTS)).count('-'), 1);
    EXPECT_FALSE(Pulses(Fakes().keyLines, "COM4", Signal::RTS).last().open);
    EXPECT_FALSE(thread.Hand(Character({1}, 2, Com(3), 4))); // a stopped thread takes nothing
}

TEST(KeyingThread, OnTheMachinesClockAKeyThatStallsShortensNoElementOrGap) {
    // Each press stalls the thread for 2.5 units after raising the line: whatever the machine's load,
    // every element, gap and character keeps at least its length (what a late wake may do is lengthen).
    MachineClock clock;
    KeyingThread thread;
    static constexpr int unitMs = 4;
    QList<int> done;
    thread.JobDone = [&](int tag, bool) { done << tag; };
    const QList<QList<int>> text = {{1, 1, 3}, {3, 1}, {1}, {1, 1}}; // U N E I
    std::vector<std::int64_t> nominal; // the length of every interval between two edges
    int tag = 0;
    auto hand = [&](const QList<int>& elements) {
        KeyingJob job = Character(elements, unitMs, Com(3), ++tag);
        job.key = [](bool down) {
            platform().keyLines->SetLine(Com(3), ModemLine::RTS, down);
            if (down) std::this_thread::sleep_for(std::chrono::microseconds(unitMs * 2500));
        };
        return thread.Hand(std::move(job));
    };
    for (int i = 0; i < text.size(); ++i) {
        for (int e : text[i]) {
            nominal.push_back(e * unitMs * 1000);
            nominal.push_back(unitMs * 1000);
        }
        nominal.back() += 2 * unitMs * 1000; // the gap that ends a character
        if (i < 2) {
            ASSERT_TRUE(hand(text[i]));
        }
    }
    nominal.pop_back(); // after the last character no edge follows
    int next = 2;
    thread.JobDone = [&](int t, bool) {
        done << t;
        if (next < text.size()) hand(text[next++]);
    };
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return done.size() == text.size(); }, 20000));
    std::vector<std::int64_t> edges;
    for (const auto& c : Fakes().keyLines.Of("COM3", Signal::RTS)) edges.push_back(c.micros);
    ASSERT_EQ(edges.size(), nominal.size() + 1);
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        EXPECT_GE(edges[i + 1] - edges[i], nominal[i]) << "interval " << i;
}

TEST(KeyingThread, AnAbortThatCannotWaitForAStalledKeySaysSoAndTheLineIsLetGoWhenItAnswers) {
    MachineClock clock;
    KeyingThread thread;
    QList<QPair<int, bool>> done;
    thread.JobDone = [&](int tag, bool ok) { done.append({tag, ok}); };
    tylog::testing::HeldCall stall;
    const KeyingJob stuck = StalledPress(stall);
    ASSERT_TRUE(thread.Hand(stuck));
    ASSERT_TRUE(stall.WaitHolding());
    EXPECT_FALSE(thread.Abort(50)) << "the key's call has not come back";
    // A job handed now is kept, and runs once the line answers.
    ASSERT_TRUE(thread.Hand(Character({1}, 2, Com(4), 2)));
    stall.Release();
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return !done.isEmpty(); }, 10000));
    EXPECT_EQ(done, (QList<QPair<int, bool>>{{2, true}}));
    // The stalled press landed late and was let go at once.
    const auto com3 = Fakes().keyLines.Of("COM3", Signal::RTS);
    ASSERT_EQ(com3.size(), 2);
    EXPECT_EQ(com3[0].value, 1);
    EXPECT_EQ(com3[1].value, 0);
    EXPECT_EQ(PulseText(Pulses(Fakes().keyLines, "COM4", Signal::RTS)).count('-'), 1);

    // An abort that can wait: the line is up when it returns, and nothing of the job comes after.
    KeyingJob slow = Character({3}, 50, Com(5), 3);
    slow.key = [](bool down) {
        platform().keyLines->SetLine(Com(5), ModemLine::RTS, down);
        if (down) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    ASSERT_TRUE(thread.Hand(slow));
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return !Fakes().keyLines.Of("COM5", Signal::RTS).isEmpty(); }, 10000));
    EXPECT_TRUE(thread.Abort(5000));
    const auto atReturn = Fakes().keyLines.Of("COM5", Signal::RTS);
    EXPECT_EQ(atReturn.last().value, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Fakes().keyLines.Of("COM5", Signal::RTS).size(), atReturn.size());
}

TEST(KeyingThread, AfterStopGivesUpTheThreadNeverKeysThroughADescriptorItsPortClosed) {
    MachineClock clock;
    tylog::testing::PseudoTerminal pty;
    SerialLine port;
    port.setPortPath(pty.Path());
    port.Open();
    struct stat device {};
    ASSERT_EQ(::fstat(port.NativeHandle(), &device), 0);
    std::atomic<int> releases{0};
    std::atomic<bool> elsewhere{false};
    tylog::testing::HeldCall stall;
    auto thread = std::make_unique<KeyingThread>();
    KeyingJob job = Character({3}, 50, port.KeyHandle(), 1);
    job.key = [&, handle = port.KeyHandle()](bool down) {
        if (down) {
            stall.Hold();
            return;
        }
        struct stat now {};
        if (::fstat(handle.fd, &now) != 0 || now.st_rdev != device.st_rdev) elsewhere = true;
        ++releases;
    };
    ASSERT_TRUE(thread->Hand(std::move(job)));
    ASSERT_TRUE(stall.WaitHolding());
    EXPECT_FALSE(thread->Stop(50));
    thread.reset();
    // The port closes, and other files take the lowest free descriptors.
    port.Close();
    std::vector<int> others;
    for (int i = 0; i < 8; ++i) others.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    stall.Release();
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return releases > 0; }, 10000));
    EXPECT_FALSE(elsewhere) << "the late release reached another file";
    for (int fd : others) ::close(fd);
}

namespace {

// Made on a thread, tells when that thread ends: after its function returned and let go of all it held.
class ThreadEnd {
public:
    explicit ThreadEnd(std::shared_ptr<std::promise<void>> ended) : ended_(std::move(ended)) {}
    ~ThreadEnd() { ended_->set_value(); }

private:
    std::shared_ptr<std::promise<void>> ended_;
};

} // namespace

TEST(KeyingThread, AThreadStoppedAndDroppedBeforeItFirstRanEndsWithoutItsOwner) {
    MachineClock clock;
    auto start = std::make_shared<tylog::testing::HeldCall>();
    auto ended = std::make_shared<std::promise<void>>();
    platform().onKeyingThreadStart = [start, ended] {
        thread_local ThreadEnd end(ended);
        start->Hold();
    };
    // The owner lives in memory of the test's, so that once it is destroyed its bytes can be wiped
    // before the thread goes on: a thread that still read its owner would find nothing there.
    void* memory = ::operator new(sizeof(KeyingThread));
    auto* thread = new (memory) KeyingThread();
    platform().onKeyingThreadStart = nullptr;
    ASSERT_TRUE(start->WaitHolding());
    EXPECT_TRUE(thread->Stop(20)) << "nothing was keyed"; // the thread has not ended: it is left behind
    thread->~KeyingThread();
    auto* bytes = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < sizeof(KeyingThread); ++i) bytes[i] = 0;
    start->Release();
    EXPECT_EQ(ended->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ::operator delete(memory);
}

TEST(KeyingThread, AnAbortAfterOneThatGaveUpDoesNotWaitForTheSameCallAgain) {
    MachineClock clock;
    KeyingThread thread;
    tylog::testing::HeldCall stall;
    const KeyingJob stuck = StalledPress(stall);
    ASSERT_TRUE(thread.Hand(stuck));
    ASSERT_TRUE(stall.WaitHolding());
    EXPECT_FALSE(thread.Abort(50));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread.Abort(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2500)) << "it waited for the call again";
    stall.Release();
    // Once the call is back, an abort waits for a call under way as before.
    std::atomic<bool> calling{false};
    KeyingJob slow = Character({3}, 50, Com(4), 2);
    slow.key = [&calling](bool down) {
        if (down) {
            calling = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        platform().keyLines->SetLine(Com(4), ModemLine::RTS, down);
    };
    ASSERT_TRUE(thread.Hand(slow));
    ASSERT_TRUE(tylog::testing::PumpUntil([&] { return calling.load(); }, 10000));
    EXPECT_TRUE(thread.Abort(5000));
    const auto com4 = Pulses(Fakes().keyLines, "COM4", Signal::RTS);
    ASSERT_EQ(com4.size(), 1);
    EXPECT_FALSE(com4.first().open);
}
