// The fatal path, in a child process that dies: every line still keyed is released before the signal
// ends the run, whatever the fatal end (a bad access, a bus error, abort, std::terminate, a stack
// overflow on the main thread or the keying thread), a line let go before is not touched again, and a
// line is on the list before the call that keys it.
#include "platform/FatalUnkey.h"
#include "platform/Clock.h"
#include "platform/KeyLines.h"
#include "platform/KeyingThread.h"
#include "platform/Platform.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <linux/filter.h>
#include <linux/ppdev.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace tylog;

namespace {

int reportFd = -1;

// Recurses until the stack runs out.
void Deep(int) {
    static const std::function<int(int)> deep = [](int n) {
        volatile char pad[4096];
        pad[0] = static_cast<char>(n);
        return deep(n + 1) + pad[0];
    };
    deep(0);
}

// Writes each release to the parent instead of a device (write is async-signal-safe).
void reportRelease(const FatalUnkey::Entry& e) {
    [[maybe_unused]] const ssize_t n = ::write(reportFd, &e, sizeof e);
}

struct Death {
    int signal = 0;
    std::vector<FatalUnkey::Entry> releases;
};

Death DieIn(const std::function<void()>& dying) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        reportFd = fds[1];
        FatalUnkey::SetReleaser(&reportRelease);
        FatalUnkey::Install();
        FatalUnkey::Serial(40, TIOCM_RTS, true);  // a CW key on RTS
        FatalUnkey::Serial(40, TIOCM_DTR, true);
        FatalUnkey::Serial(40, TIOCM_DTR, false); // let go again: stays listed for RTS only
        FatalUnkey::Serial(41, TIOCM_DTR, true);  // push-to-talk on another port
        FatalUnkey::Serial(41, TIOCM_DTR, false); // released: off the list
        FatalUnkey::Parallel(42, PPWCONTROL, 2, true);
        dying();
        ::_exit(0); // not reached
    }
    ::close(fds[1]);
    Death death;
    FatalUnkey::Entry e{};
    while (::read(fds[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e)) death.releases.push_back(e);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    death.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return death;
}

} // namespace

TEST(FatalUnkey, EveryFatalEndReleasesWhatIsKeyedThenLetsTheSignalEndTheRun) {
    const struct {
        const char* name;
        std::function<void()> dying;
        int signal;
    } cases[] = {
        {"bad access", [] { ::raise(SIGSEGV); }, SIGSEGV},
        {"bus error", [] { ::raise(SIGBUS); }, SIGBUS},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"terminate", [] { std::thread([] { throw std::runtime_error("escaped"); }).join(); }, SIGABRT},
        {"stack overflow", [] { Deep(0); }, SIGSEGV},
        {"stack overflow on the keying thread", [] {
             static SystemClock machine;
             platform().clock = &machine;
             auto* thread = new KeyingThread;
             KeyingJob job;
             job.steps = {{0, true}};
             job.lengthMicros = 1000;
             job.key = [](bool) { Deep(0); };
             thread->Hand(std::move(job));
             ::pause();
         }, SIGSEGV},
    };
    for (const auto& c : cases) {
        const Death death = DieIn(c.dying);
        EXPECT_EQ(death.signal, c.signal) << c.name;
        // Released once each: the RTS of 40 and the parallel control register of 42, nothing of 41.
        ASSERT_GE(death.releases.size(), 2u) << c.name;
        bool serial = false, parallel = false;
        for (const auto& r : death.releases) {
            EXPECT_NE(r.fd, 41) << c.name;
            if (r.fd == 40) serial = !r.parallel && r.bits == TIOCM_RTS;
            if (r.fd == 42) parallel = r.parallel && r.request == PPWCONTROL && r.releaseByte == 2;
        }
        EXPECT_TRUE(serial) << c.name;
        EXPECT_TRUE(parallel) << c.name;
    }
}

namespace {

// The system call that keys a serial line traps before it runs: what the list holds then is what a
// crash at that moment would release.
void onTrappedKey(int) {
    FatalUnkey::ReleaseAll();
    ::_exit(0);
}

bool TrapKeyingCalls() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCMBIS, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    struct sigaction sa {};
    sa.sa_handler = onTrappedKey;
    ::sigaction(SIGSYS, &sa, nullptr);
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace

TEST(FatalUnkey, ALineIsListedBeforeTheCallThatKeysIt) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        reportFd = fds[1];
        FatalUnkey::SetReleaser(&reportRelease);
        if (!TrapKeyingCalls()) ::_exit(2);
        SystemKeyLines machine;
        try {
            machine.SetLine(KeyLineHandle{QStringLiteral("COM9"), 40, {}}, ModemLine::RTS, true);
        } catch (...) {
        }
        ::_exit(1); // the call was not trapped
    }
    ::close(fds[1]);
    std::vector<FatalUnkey::Entry> releases;
    FatalUnkey::Entry e{};
    while (::read(fds[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e)) releases.push_back(e);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "system calls cannot be trapped here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::any_of(releases.begin(), releases.end(),
                            [](const FatalUnkey::Entry& r) { return r.fd == 40 && r.bits == TIOCM_RTS; }))
        << "RTS was keyed before it was listed";
}
