#pragma once
// The last way out for a keyed line: when the run dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) or std::terminate, nothing orderly runs (no unkey steps, no event loop), so the
// machine's key lines keep a small list of what they left keyed, and the fatal path releases every
// line on it with nothing but system calls (TIOCMBIC on a serial descriptor; the release byte through
// the claimed parallel port's descriptor) before it lets the signal end the run. A process killed
// outright (SIGKILL) leaves a parallel line as it was; a serial port's lines drop as the kernel
// closes its descriptor (HUPCL).
#include <cstdint>

namespace tylog::FatalUnkey {

// What the key lines have keyed. A line is listed before it is switched on and taken off once it is
// off, so the list never misses a line that may be keyed. Serial: `bits` (TIOCM_RTS, TIOCM_DTR) of
// descriptor `fd` are on (or about to be) or off; returns the bits listed for `fd` before the call.
// Parallel: register `request` (PPWDATA or PPWCONTROL) of descriptor `fd` holds a key, which
// `releaseByte` lets go; `keyed` false takes it off the list.
int Serial(int fd, int bits, bool on);
void Parallel(int fd, unsigned long request, unsigned char releaseByte, bool keyed);

// Releases everything on the list (async-signal-safe).
void ReleaseAll();
// Installs the fatal path: the handlers of the fatal signals (on the main thread's own signal stack,
// so its stack overflow is caught too; other threads that key make a ThreadStack) and of
// std::terminate. Once per run; the real platform calls it.
void Install();

// A signal stack for the thread that makes it, while it lives. The stack a fatal handler runs on is
// the thread's own: a thread that keys makes one first, so an overflow of its stack still reaches
// the release instead of ending the run with the line keyed.
class ThreadStack {
public:
    ThreadStack();
    ~ThreadStack();
    ThreadStack(const ThreadStack&) = delete;
    ThreadStack& operator=(const ThreadStack&) = delete;

private:
    void* stack_ = nullptr;
};

// One entry of the list, as a release sees it.
struct Entry {
    int fd;
    bool parallel;
    unsigned long request; // parallel only
    int bits;              // serial only
    unsigned char releaseByte;
};
// Replaces how an entry is released, for a test in a child process (it must be async-signal-safe).
using Releaser = void (*)(const Entry&);
void SetReleaser(Releaser release);

} // namespace tylog::FatalUnkey
