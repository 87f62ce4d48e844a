#pragma once
// The one thread that times Morse elements. The user-interface thread hands it jobs (one character
// each: the key line's changes at offsets from the character's start, and where the next character
// starts); the thread keys each change at its deadline on the keying clock (Clock::SleepUntilMicros)
// and starts each job where the one before it ended. A change keyed late (the thread woke late, or the
// key's call came back late) moves the rest of its character, and the characters after it, later by
// that lateness: an element or a gap may be lengthened, never shortened, and lateness never adds up
// beyond what actually happened. It holds the job it keys plus at most one handed ahead, so emptying
// the text to send (Esc, a new message) takes back at most one character that has not started.
//
// One stepping function works out the schedule; the thread runs it on the machine's clock, and under a
// virtual clock an engine timer runs it at the virtual ticks (offsets rounded up to whole
// milliseconds, a rounding that is not carried as lateness), so tests read exact edges from the key
// lines' record.
//
// Every change is made by the job's own `key` function (a serial line through its KeyLineHandle, a
// parallel register through Out32), on the keying thread, one call at a time: it must touch nothing
// but the key lines. The thread remembers which job's key is down, and Abort and Stop release exactly
// that one.
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tylog {

class Clock;
class EngineTimer;

struct KeyingJob {
    struct Step {
        std::int64_t atMicros; // from the job's start
        bool down;
    };
    std::vector<Step> steps;            // in time order
    std::int64_t lengthMicros = 0;      // where the next job starts, from this one's start
    std::function<void(bool down)> key; // switches the line; throws VbError when it cannot
    int tag = 0;                        // handed back in JobDone
};

class KeyingThread : public QObject {
    Q_OBJECT
public:
    static constexpr int AbortWaitMs = 200;

    explicit KeyingThread(const QString& name = QStringLiteral("KeyingThread"));
    ~KeyingThread() override; // Stop()

    // Hands a job on; false (and nothing taken) while it already holds two, or once stopped. A job
    // handed to an idle thread starts now, or where the last one ended if that is still to come.
    bool Hand(KeyingJob job);
    // Takes back the job handed ahead, if it has not started; true when there was one.
    bool TakeBack();
    // Ends the running job now and drops the one handed ahead; a job handed afterwards is kept and
    // runs. True when the key is released: nothing the dropped jobs keyed is down, and nothing of
    // theirs is keyed after this returns. False when a key's call has not come back from the device
    // within waitMs: that change may land after this returns, and the thread lets its line go as soon
    // as the call comes back, before it keys anything handed since; while that call is out, a later
    // Abort says so at once rather than wait for it again.
    bool Abort(int waitMs = AbortWaitMs);
    // While a key call that an abort gave up on is still in the device, nothing handed since has
    // started: drops all of it and returns true. Otherwise changes nothing and returns false.
    bool DropBehindStalledCall();
    // Jobs held (0, 1 or 2).
    int Held() const;

    // Runs on the user-interface thread, through the control layer's guard, when a job has run to its
    // end (ok) or ended at a failure of its key (not ok; the key was then released as far as it could
    // be). An aborted job reports nothing.
    std::function<void(int tag, bool ok)> JobDone;

    // Aborts and ends the thread, each wait at most waitMs, and returns Abort's answer. After it the
    // thread takes no job and starts no key call; one stalled in the device lets its line go when it
    // comes back, through the handle's own descriptor, and the thread then ends on its own.
    bool Stop(int waitMs = AbortWaitMs);

private:
    struct Shared;
    struct Step;
    static void run(Shared& s, Clock& clock);
    void pumpVirtual();
    void reportDone(int tag, bool ok);
    static Step plan(Shared& s, std::int64_t now);
    static bool keyDue(Shared& s, const Step& step, Clock& clock);
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    bool virtual_ = false;
    // Virtual clock: the state the thread would keep.
    std::unique_ptr<EngineTimer> timer_;
    bool stopped_ = false;
    bool stoppedReleased_ = true;
};

} // namespace tylog
