#pragma once
// What a label or a one-line box keeps of its drawings (Label::setKeptDrawings, TextBox::setKeptDrawings).

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tylog::vb {

// What a widget has just drawn, read back from the picture its paint went into: the part of that
// picture at the widget's area. A null picture where the paint did not go into a picture, or not one
// to one.
inline QImage drawnJustNow(QWidget* w, const QRect& area) {
    QPainter p(w);
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale) return {};
    const QImage& drawn = *static_cast<QImage*>(device);
    const QRect at = t.mapRect(QRectF(area)).toAlignedRect();
    if (!drawn.rect().contains(at)) return {};
    QImage copy = drawn.copy(at);
    copy.setDevicePixelRatio(drawn.devicePixelRatio());
    return copy;
}

// The drawings of a control whose pixels are decided by a few values (its Look: text, size, font,
// colours...) and come back often (the partial-duplicate list of a call's first keys, "Not Found"):
// a look painted a second time is read back once painted, and from then on put in place instead of
// laid out and drawn glyph by glyph. The least used drawing goes first, the oldest of those.
template <class Look>
class KeptDrawings {
public:
    int keep = 0; // how many

    // Puts the drawing of the look in place; false when none is kept that covers what the paint must
    // cover (mustCover; what the control paints besides, such as its own background, needs none).
    bool Put(QWidget* w, const Look& look, const QRegion& mustCover = {}) {
        auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Drawing& d) { return d.look == look; });
        if (kept == kept_.end() || !mustCover.subtracted(QRect(kept->at, kept->image.deviceIndependentSize().toSize())).isEmpty())
            return false;
        ++kept->uses;
        QPainter p(w);
        p.drawImage(kept->at, kept->image);
        return true;
    }

    // After the look has been painted over painted, which holds all of area(): the part of the control
    // kept.
    // Most looks are never shown again: only one that comes back is read back, or one dear to draw
    // again (dear) at once.
    template <class Area>
    void Painted(QWidget* w, Look&& look, const QRegion& painted, bool dear, Area area) {
        auto seen = std::find(seen_.begin(), seen_.end(), look);
        if (seen != seen_.end()) {
            seen_.erase(seen);
        } else if (!dear) {
            if (seen_.size() >= kSeen) seen_.pop_back();
            seen_.insert(seen_.begin(), std::move(look));
            return;
        }
        const QRect at = area();
        if (!painted.contains(at)) return;
        QImage image = drawnJustNow(w, at);
        if (image.isNull()) return;
        if (static_cast<int>(kept_.size()) >= keep)
            kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                         [](const Drawing& a, const Drawing& b) { return a.uses < b.uses; }));
        kept_.push_back(Drawing{std::move(look), std::move(image), at.topLeft()});
    }

private:
    struct Drawing {
        Look look;
        QImage image;
        QPoint at;
        int uses = 1;
    };
    static constexpr size_t kSeen = 256;
    std::vector<Drawing> kept_;
    std::vector<Look> seen_; // looks painted once lately, the latest first
};

} // namespace tylog::vb
