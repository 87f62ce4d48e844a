#include "platform/vb/TextWidth.h"

#include <QHash>
#include <QPaintDevice>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace tylog::vb {

LatinAdvances::LatinAdvances(const QFontMetricsF& fm)
    : fm_(fm), height_(fm.height()), rightOverhang_(std::max<qreal>(0, -fm.minRightBearing())) {
    advance_.fill(-1);
}

qreal LatinAdvances::Bound(QStringView text) const {
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0xFF) return -1;
        qreal& a = advance_[u - 0x20];
        if (a < 0) a = fm_.horizontalAdvance(c);
        width += a;
    }
    return width * 1.1 + 1;
}

const LatinAdvances& LatinAdvancesOf(const QFont& font, const QPaintDevice* device) {
    // Kept whole for the run, so a control may hold on to the one it uses; never destroyed, as fonts
    // must not outlive the application's font database at the process's exit.
    struct Key {
        QFont font;
        int dpi;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept { return qHash(k.font, static_cast<size_t>(k.dpi)); }
    };
    static auto* tables = new std::unordered_map<Key, std::unique_ptr<LatinAdvances>, KeyHash>;
    const int dpi = device ? device->logicalDpiY() : 0;
    auto& table = (*tables)[Key{font, dpi}];
    if (!table) table = std::make_unique<LatinAdvances>(device ? QFontMetricsF(font, device) : QFontMetricsF(font));
    return *table;
}

} // namespace tylog::vb
