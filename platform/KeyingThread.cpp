#include "platform/KeyingThread.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/EngineTimer.h"
#include "platform/FatalUnkey.h"
#include "platform/Platform.h"
#include "platform/vb/ErrorGuard.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>

namespace tylog {

namespace {
// The thread sleeps on its condition to this margin before a deadline, then leaves the rest to the
// clock's own sleep-until (which spins its last millisecond).
constexpr std::int64_t WakeMarginMicros = 1500;

// Keys one change; on a failure lets the line go as far as it can. False when the change failed.
bool keyOnce(const std::function<void(bool)>& key, bool down) {
    try {
        key(down);
        return true;
    } catch (...) {
        try {
            key(false);
        } catch (...) {
            qCDebug(lcKeying) << "the key could not be released after a failure";
        }
        return false;
    }
}

bool releaseOnce(const std::function<void(bool)>& key) {
    try {
        key(false);
        return true;
    } catch (...) {
        qCDebug(lcKeying) << "the key could not be released";
        return false;
    }
}

std::chrono::steady_clock::time_point steadyPoint(std::int64_t micros) {
    // The keying clock and steady_clock both read CLOCK_MONOTONIC.
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(micros));
}
} // namespace

struct KeyingThread::Shared {
    std::mutex mutex;
    std::timed_mutex gate;          // held around every key call, the thread's and an abort's release
    std::condition_variable wake;   // to the keying thread: a job, an abort, the stop
    std::condition_variable answer; // from it: the thread ended
    std::deque<KeyingJob> jobs;     // front: the job being keyed once started
    bool started = false;           // the front job has started
    std::int64_t start = 0;         // its start on the keying clock, moved later by late changes
    std::size_t nextStep = 0;
    std::int64_t lastEnd = 0;       // where the last job ended
    bool down = false;              // a job's key is (or is about to be) down
    bool calling = false;           // a key call of the thread's is in the device
    bool givenUp = false;           // an abort gave up waiting for that call: none waits for it again
    std::function<void(bool)> downKey;
    std::uint64_t epoch = 0;        // moved on by every abort: a change decided before it is dropped
    std::int64_t slack = 0;         // lateness not carried: the virtual clock's rounding to its ticks
    bool stop = false;
    bool ended = false;
    KeyingThread* owner = nullptr;  // null once the owner is gone
    bool pumping = false;           // virtual clock: inside pumpVirtual
};

// What the schedule asks for at a moment: nothing, a wait, a change of the key now, or a job's end.
struct KeyingThread::Step {
    enum Kind { Idle, Wait, Key, Done } kind = Idle;
    std::int64_t at = 0; // the deadline
    bool down = false;
    int tag = 0;
    std::uint64_t epoch = 0;
};

KeyingThread::KeyingThread(const QString& name) : shared_(std::make_shared<Shared>()) {
    setObjectName(name);
    shared_->owner = this;
    virtual_ = platform().clock && platform().clock->IsVirtual();
    if (virtual_) {
        shared_->slack = 999;
        timer_ = std::make_unique<EngineTimer>(name + ".timer", this);
        timer_->setSingleShot(true);
        timer_->Tick = [this] { pumpVirtual(); };
        return;
    }
    // The thread holds its own share of the state from its start: a Stop that cannot wait for it may
    // leave it behind before it has run, and this object may be gone by the time it does.
    thread_ = std::thread([s = shared_, clock = platform().clock, started = platform().onKeyingThreadStart] {
        if (started) started();
        run(*s, *clock);
    });
}

KeyingThread::~KeyingThread() {
    Stop();
    const std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
}

bool KeyingThread::Hand(KeyingJob job) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->stop || shared_->jobs.size() >= 2) return false;
        shared_->jobs.push_back(std::move(job));
    }
    if (virtual_) pumpVirtual();
    else shared_->wake.notify_all();
    return true;
}

bool KeyingThread::TakeBack() {
    const std::lock_guard lock(shared_->mutex);
    auto& jobs = shared_->jobs;
    const std::size_t keep = shared_->started ? 1 : 0;
    if (jobs.size() <= keep) return false;
    jobs.pop_back();
    return true;
}

bool KeyingThread::DropBehindStalledCall() {
    const std::lock_guard lock(shared_->mutex);
    // The keying thread clears givenUp under this lock when the call comes back, before it plans a job.
    if (!shared_->givenUp) return false;
    shared_->jobs.clear();
    shared_->started = false;
    return true;
}

int KeyingThread::Held() const {
    const std::lock_guard lock(shared_->mutex);
    return static_cast<int>(shared_->jobs.size());
}

void KeyingThread::reportDone(int tag, bool ok) {
    const std::function<void(int, bool)> done = JobDone;
    if (done) vb::RunHandler(this, "JobDone", [&] { done(tag, ok); });
}

bool KeyingThread::Abort(int waitMs) {
    Shared& s = *shared_;
    if (timer_) timer_->Stop();
    bool givenUp = false;
    {
        const std::lock_guard lock(s.mutex);
        ++s.epoch;
        s.jobs.clear();
        s.started = false;
        s.lastEnd = platform().clock->SteadyMicros();
        givenUp = s.givenUp;
    }
    s.wake.notify_all();
    // Once the gate is ours no key call is under way, and none of the dropped jobs' can start. A call
    // an abort before this one gave up on is not waited for again.
    std::unique_lock gate(s.gate, std::defer_lock);
    if (!gate.try_lock_for(std::chrono::milliseconds(givenUp ? 0 : waitMs))) {
        const std::lock_guard lock(s.mutex);
        if (!s.givenUp)
            qCWarning(lcKeying) << "a key line did not answer within" << waitMs << "ms; it is let go once it does";
        s.givenUp = s.calling;
        return false;
    }
    std::function<void(bool)> release;
    {
        const std::lock_guard lock(s.mutex);
        if (s.down) release = std::move(s.downKey);
        s.down = false;
        s.downKey = nullptr;
    }
    return !release || releaseOnce(release);
}

bool KeyingThread::Stop(int waitMs) {
    if (stopped_) return stoppedReleased_;
    stopped_ = true;
    const bool released = Abort(waitMs);
    stoppedReleased_ = released;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    if (virtual_ || !thread_.joinable()) return released;
    shared_->wake.notify_all();
    bool ended = false;
    if (released) {
        std::unique_lock lock(shared_->mutex);
        ended = shared_->answer.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return shared_->ended; });
    }
    // A thread that has not ended by then (inside a key that does not come back, or not yet started)
    // is left behind: it holds its own share of the state, and the handle it keys through holds its
    // own descriptor.
    if (ended) thread_.join();
    else thread_.detach();
    return released;
}

KeyingThread::Step KeyingThread::plan(Shared& s, std::int64_t now) {
    if (s.jobs.empty()) return {};
    const KeyingJob& job = s.jobs.front();
    if (!s.started) {
        s.start = std::max(now, s.lastEnd);
        s.started = true;
        s.nextStep = 0;
    }
    const bool stepping = s.nextStep < job.steps.size();
    const std::int64_t deadline = s.start + (stepping ? job.steps[s.nextStep].atMicros : job.lengthMicros);
    if (deadline > now) return {Step::Wait, deadline};
    if (stepping) return {Step::Key, deadline, job.steps[s.nextStep].down, job.tag, s.epoch};
    // The job's end. The one handed ahead starts exactly there, not when the thread got round to it.
    const int tag = job.tag;
    s.lastEnd = deadline;
    s.jobs.pop_front();
    s.started = !s.jobs.empty();
    s.start = s.lastEnd;
    s.nextStep = 0;
    return {Step::Done, deadline, false, tag};
}

bool KeyingThread::keyDue(Shared& s, const Step& step, Clock& clock) {
    const std::lock_guard gate(s.gate);
    std::function<void(bool)> key;
    {
        const std::lock_guard lock(s.mutex);
        if (s.epoch != step.epoch || s.jobs.empty()) return true; // aborted meanwhile: the job is gone
        key = s.jobs.front().key;
        // Down before the call, so that an abort that finds this call stalled still knows the line.
        if (step.down) {
            s.down = true;
            s.downKey = key;
        }
        s.calling = true;
    }
    const bool ok = keyOnce(key, step.down);
    const std::int64_t after = clock.SteadyMicros();
    std::unique_lock lock(s.mutex);
    if (s.epoch != step.epoch) {
        // Aborted while the call was in the device, and the abort could not wait for it: let go now,
        // still holding the gate, so a job handed since keys only after this. Not under the lock,
        // which the user-interface thread takes without a bound.
        if (step.down && ok) {
            lock.unlock();
            releaseOnce(key);
            lock.lock();
        }
        s.calling = false;
        s.givenUp = false;
        s.down = false;
        s.downKey = nullptr;
        return true;
    }
    s.calling = false;
    s.givenUp = false;
    if (!ok) {
        s.down = false;
        s.downKey = nullptr;
        s.lastEnd = after;
        s.jobs.pop_front();
        s.started = false;
        return false;
    }
    if (!step.down) {
        s.down = false;
        s.downKey = nullptr;
    }
    ++s.nextStep;
    // The change took effect by `after` at the latest: the rest of the character keeps its lengths
    // from there.
    const std::int64_t late = after - step.at;
    if (late > s.slack) s.start += late;
    return true;
}

void KeyingThread::run(Shared& s, Clock& clock) {
    const FatalUnkey::ThreadStack fatalStack; // an overflow of this thread's stack still releases the line
    // Deadlines matter more than throughput: ask for real-time scheduling where the system grants it.
    sched_param prio{};
    prio.sched_priority = 10;
    if (::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &prio) != 0)
        qCDebug(lcKeying) << "keying thread: no real-time priority, running at normal priority";

    auto post = [&s](int tag, bool ok) {
        // Under the lock, so the owner cannot go away meanwhile; Qt drops posted calls of a deleted object.
        if (KeyingThread* owner = s.owner)
            QMetaObject::invokeMethod(owner, [owner, tag, ok] { owner->reportDone(tag, ok); }, Qt::QueuedConnection);
    };

    std::unique_lock lock(s.mutex);
    while (!s.stop) {
        const Step step = plan(s, clock.SteadyMicros());
        switch (step.kind) {
        case Step::Idle: s.wake.wait(lock); break;
        case Step::Wait:
            if (step.at - clock.SteadyMicros() > WakeMarginMicros) {
                s.wake.wait_until(lock, steadyPoint(step.at - WakeMarginMicros));
            } else {
                lock.unlock();
                clock.SleepUntilMicros(step.at);
                lock.lock();
            }
            break; // an abort, a stop or the deadline: look again
        case Step::Done: post(step.tag, true); break;
        case Step::Key: {
            lock.unlock();
            const bool keyed = keyDue(s, step, clock);
            lock.lock();
            if (!keyed) post(step.tag, false);
            break;
        }
        }
    }
    s.ended = true;
    s.answer.notify_all();
}

void KeyingThread::pumpVirtual() {
    // A JobDone handler may hand on (the loop below takes it), abort, or drop this object (Stop marks
    // the shared state, which this call keeps alive, and nothing of this object is touched after).
    const std::shared_ptr<Shared> keep = shared_;
    Shared& s = *keep;
    if (s.pumping) return;
    s.pumping = true;
    Clock& clock = *platform().clock;
    for (;;) {
        Step step;
        {
            const std::lock_guard lock(s.mutex);
            if (s.stop) break;
            step = plan(s, clock.SteadyMicros());
        }
        if (step.kind == Step::Idle) break;
        if (step.kind == Step::Wait) {
            timer_->Start(static_cast<int>((step.at - clock.SteadyMicros() + 999) / 1000));
            break;
        }
        if (step.kind == Step::Done) reportDone(step.tag, true);
        else if (!keyDue(s, step, clock)) reportDone(step.tag, false);
    }
    s.pumping = false;
}

} // namespace tylog
