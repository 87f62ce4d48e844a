#include "platform/Platform.h"
#include "platform/Heap.h"
#include "platform/FatalUnkey.h"
#include "platform/FontWarmUp.h"

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#endif

namespace tylog {

Platform& platform() {
    static Platform p;
    return p;
}

// The heap as the start-up wants it. Large blocks (a window's backing store, the log's arrays) come from
// the heap, and what is freed stays there for the next: the allocator's own adapting goes no further
// than this. Left to adapt from its small start, it hands the first large blocks back to the system and
// has the next ones fault in fresh pages: the setup window would paint into pages the logo window had
// just given back. And the heap the first two windows take (their backing stores, their controls) is
// mapped in one call: a page mapped on its first touch costs microseconds on a virtual machine, and the
// logo window's backing store alone is some 500 pages.
void PrepareHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kFirstWindows = 4 << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (void* block = std::malloc(kFirstWindows)) {
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t from = (start + page - 1) & ~(page - 1), to = (start + kFirstWindows) & ~(page - 1);
        std::free(block); // back to the top of the heap, which the windows' blocks are carved from
        // Mapped beside the start-up rather than before it. Mapping changes no byte, so a page the
        // start-up takes first is no matter; the heap keeps the range (its trim threshold is above it).
        std::thread([from, to] {
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); // refused by an older kernel: no matter
        }).detach();
    }
#endif
#endif
}

void InstallRealPlatform() {
    PrepareHeap();
    StartFontWarmUp();
    static QtDialogs dialogs;
    static SystemClock clock;
    static QtScreen screen;
    static QtClipboard clipboard;
    static ProcessEnd end;
    static QtSound sound;
    static EnvironmentPortMap ports;
    static SystemKeyLines keyLines;
    static OrderlyQuit orderlyQuit;
    Platform& p = platform();
    p.dialogs = &dialogs;
    p.clock = &clock;
    p.screen = &screen;
    p.clipboard = &clipboard;
    p.programEnd = &end;
    p.sound = &sound;
    p.ports = &ports;
    p.keyLines = &keyLines;
    FatalUnkey::Install();
}

} // namespace tylog
