#pragma once

namespace tylog {

// Prepares the heap as the program runs on it (InstallRealPlatform calls it first): freed large blocks
// kept for the next, the first windows' pages mapped in one call. Benchmarks of what the operator
// waits for run on this heap too.
void PrepareHeap();

} // namespace tylog
