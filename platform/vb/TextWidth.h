#pragma once
// A quick upper bound of a line's width, for fits that are seldom close.
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>

class QPaintDevice;

namespace tylog::vb {

// The advances of the Latin-1 characters in one font on one paint device, each read from the font
// engine the first time it is asked for and kept, with the font's line height and the farthest its ink
// reaches past a character's advance.
class LatinAdvances {
public:
    explicit LatinAdvances(const QFontMetricsF& fm);
    // More than the width a line of Latin-1 text takes: its characters' own advances, with a tenth and
    // a pixel more for what shaping may add between them. Measuring the line itself shapes it, the most
    // of what a fit costs; text this bound already fits (nearly all of it) need not be measured. Below 0
    // for other text, whose characters need not be one glyph each.
    qreal Bound(QStringView text) const;
    // Whether the line fits `width` by the bound alone.
    bool FitsByBound(QStringView text, qreal width) const {
        const qreal bound = Bound(text);
        return bound >= 0 && bound <= width;
    }
    qreal Height() const { return height_; }
    qreal RightOverhang() const { return rightOverhang_; } // 0 when no glyph reaches past its advance

private:
    QFontMetricsF fm_;
    mutable std::array<qreal, 0x100 - 0x20> advance_; // below 0: not read yet
    qreal height_;
    qreal rightOverhang_;
};

// The advances of font on device (nullptr: the screen's resolution), made on first use and kept for
// the run: a window's controls share a few faces and sizes.
const LatinAdvances& LatinAdvancesOf(const QFont& font, const QPaintDevice* device = nullptr);

} // namespace tylog::vb
