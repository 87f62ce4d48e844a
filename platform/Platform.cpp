#include "platform/Platform.h"
#include "platform/FatalUnkey.h"
#include "platform/FontWarmUp.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tylog {

Platform& platform() {
    static Platform p;
    return p;
}

namespace {
// Large blocks (a window's backing store, the log's arrays) come from the heap, and what is freed stays
// there for the next: the allocator's own adapting goes no further than this. Left to adapt from its
// small start, it hands the first large blocks back to the system and has the next ones fault in fresh
// pages: the setup window would paint into pages the logo window had just given back.
void keepLargeBlocks() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}
} // namespace

void InstallRealPlatform() {
    keepLargeBlocks();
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
