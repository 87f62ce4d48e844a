#include "platform/vb/Controls.h"
#include "platform/vb/TextWidth.h"

#include <QFontMetrics>

#include <cmath>

namespace tylog::vb {

FittedCell FitCellText(const QString& text, int width, const QFont& font) {
    if (LatinAdvancesOf(font).FitsByBound(text, width) || QFontMetricsF(font).horizontalAdvance(text) <= width)
        return {text, font};
    // A cell too long for its column (a date and time, a long county) is drawn whole a little smaller,
    // in quarter points down to 70 % of the list's size, as captions are; beyond that it is cut.
    const double size = font.pointSizeF();
    if (size > 0) {
        QFont smaller = font;
        for (double points = std::floor(size * 4 - 1) / 4; points >= size * SmallestReadableShare; points -= 0.25) {
            smaller.setPointSizeF(points);
            if (QFontMetricsF(smaller).horizontalAdvance(text) <= width) return {text, smaller};
        }
    }
    return {QFontMetrics(font).elidedText(text, Qt::ElideRight, width), font};
}

} // namespace tylog::vb
