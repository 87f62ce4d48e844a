#pragma once
// Runs work on a thread scheduled as the keying thread asks (SCHED_FIFO, priority 10) while `busy`
// runs on this thread until it is done (without busy, this thread sleeps meanwhile): the keying
// clock's floor as the keyer meets it.
#include <atomic>
#include <chrono>
#include <functional>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace tylog::bench {

inline void RunAtKeyingPriority(const std::function<void()>& work, const std::function<void()>& busy) {
    std::atomic<bool> done{false};
    std::thread keying([&] {
        sched_param prio{};
        prio.sched_priority = 10;
        ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &prio);
        work();
        done = true;
    });
    while (!done) {
        if (busy) busy();
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    keying.join();
}

} // namespace tylog::bench
