#pragma once
// A hash for the short texts of a log (calls, counties, bands, countries): a word or two from each end,
// mixed by a multiply, tells them apart at a fraction of a general string hash's cost. For tables
// that compare the bytes on a match.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tylog {

inline std::uint32_t ShortHash(const void* bytes, std::size_t n, std::uint64_t seed = 0) {
    const auto word = [](const char* p, std::size_t k) { // k in 0..8
        std::uint64_t w = 0;
        std::memcpy(&w, p, k);
        return w;
    };
    const char* p = static_cast<const char*>(bytes);
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull + seed;
    while (n > 16) {
        h = (h ^ word(p, 8)) * 0xFF51AFD7ED558CCDull;
        p += 8;
        n -= 8;
    }
    if (n > 8) {
        h = (h ^ word(p, 8)) * 0xFF51AFD7ED558CCDull;
        h = (h ^ word(p + n - 8, 8)) * 0xC4CEB9FE1A85EC53ull;
    } else {
        h = (h ^ word(p, n)) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace tylog
