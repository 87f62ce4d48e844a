#pragma once
// The style the controls draw their frames, scroll bars, headings and marks in.

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tylog::vb {

// The application's style, with what it draws dearly on every contact drawn plainly: a one-line text
// box's frame as a plain rectangle, in the highlight colour while the box has the focus, and a frame
// control's box as one plain line (the style's own are antialiased rounded outlines, which every box
// emptied or typed into strokes again, after each contact all of the entry line's, and which a
// window's first frame strokes around every frame); and a list's scroll bars and header sections as a
// few fills (the style's gradients and outlines cost more than a list's rows, and Qt's raster engine
// handed its long lines to its thread pool); and the marks of option buttons and check boxes as the
// style draws them, but each look drawn once and then put in place.
class PlainControlStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override {
        if ((element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) &&
            drawKeptIndicator(element, option, p, widget))
            return;
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == PE_FrameGroupBox && frame && !(frame->features & QStyleOptionFrame::Flat)) {
            // A frame's box: one plain line.
            p->setPen(option->palette.color(QPalette::Mid));
            p->setBrush(Qt::NoBrush);
            p->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        if (element != PE_PanelLineEdit || !frame || frame->lineWidth <= 0) {
            QProxyStyle::drawPrimitive(element, option, p, widget);
            return;
        }
        const QPalette::ColorGroup group = option->state & State_Enabled ? QPalette::Active : QPalette::Disabled;
        const bool focused = (option->state & State_HasFocus) && (option->state & State_Enabled);
        const QColor line = focused ? option->palette.color(QPalette::Highlight) : option->palette.color(group, QPalette::Mid);
        const QRect r = option->rect;
        if (line.alpha() != 255 || r.width() < 3 || r.height() < 3 || p->testRenderHint(QPainter::Antialiasing) ||
            p->transform().type() > QTransform::TxTranslate) {
            p->fillRect(r, option->palette.brush(group, QPalette::Base));
            p->setPen(line);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
            return;
        }
        // The same pixels as the outline drawn with a pen, as five fills: a stroked outline costs the
        // raster engine several times more, and the entry line's boxes are all drawn after a contact.
        p->fillRect(r.adjusted(1, 1, -1, -1), option->palette.brush(group, QPalette::Base));
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        p->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), line);
        p->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), line);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || p->testRenderHint(QPainter::Antialiasing) ||
            p->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, p, widget);
            return;
        }
        drawPlainScrollBar(*bar, p, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        if (element == CE_HeaderSection && !p->testRenderHint(QPainter::Antialiasing)) {
            bevel(p, option->rect, option->palette, option->state & State_Sunken);
            return;
        }
        QProxyStyle::drawControl(element, option, p, widget);
    }
    static PlainControlStyle* Instance() {
        // One for the run, with the application as its parent; its base is the application's style.
        static QPointer<PlainControlStyle> style;
        if (!style) {
            style = new PlainControlStyle;
            style->setParent(qApp);
        }
        return style;
    }

private:
    // An option button's or check box's mark: antialiased circles and gradients, which a window of many
    // options (the setup window's states) drew anew for each at start-up. The style draws each look
    // (state, size, colours) once into an image, which is then put in place.
    struct IndicatorLook {
        PrimitiveElement element;
        int state;
        QSize size;
        qint64 palette;
        qreal ratio;
        bool operator==(const IndicatorLook&) const = default;
        friend size_t qHash(const IndicatorLook& k, size_t seed = 0) {
            return qHashMulti(seed, int(k.element), k.state, k.size.width(), k.size.height(), k.palette, k.ratio);
        }
    };
    bool drawKeptIndicator(PrimitiveElement element, const QStyleOption* option, QPainter* p, const QWidget* widget) const {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || !p->device() || p->transform().type() > QTransform::TxTranslate || option->rect.isEmpty()) return false;
        const qreal ratio = p->device()->devicePixelRatioF();
        const State look = option->state & (State_On | State_Off | State_NoChange | State_Enabled | State_Sunken |
                                             State_MouseOver | State_HasFocus | State_Active | State_ReadOnly);
        const IndicatorLook key{element, int(look), option->rect.size(), option->palette.cacheKey(), ratio};
        auto it = indicators_.constFind(key);
        if (it == indicators_.cend()) {
            QImage image(option->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QStyleOptionButton at = *button;
            at.rect.moveTo(0, 0);
            {
                QPainter ip(&image);
                QProxyStyle::drawPrimitive(element, &at, &ip, widget);
            }
            if (indicators_.size() >= 64) indicators_.clear();
            it = indicators_.insert(key, image);
        }
        p->drawImage(option->rect.topLeft(), *it);
        return true;
    }
    mutable QHash<IndicatorLook, QImage> indicators_;

    // A raised face: the light edge above and to the left, the dark one below and to the right.
    static void bevel(QPainter* p, const QRect& r, const QPalette& pal, bool sunken) {
        if (sunken) {
            p->fillRect(r, pal.color(QPalette::Dark));
            p->fillRect(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Button));
            return;
        }
        p->fillRect(r, pal.color(QPalette::Shadow));
        p->fillRect(r.adjusted(0, 0, -1, -1), pal.color(QPalette::Light));
        p->fillRect(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Dark));
        p->fillRect(r.adjusted(1, 1, -2, -2), pal.color(QPalette::Button));
    }
    // A solid triangle pointing along the arrow's way, in rows of fills.
    static void arrow(QPainter* p, const QRect& r, Qt::ArrowType way, const QColor& color, int shift) {
        const int side = std::min(r.width(), r.height());
        const int rows = std::max(2, side / 3);
        const QPoint c = r.center() + QPoint(shift, shift);
        for (int i = 0; i < rows; ++i) { // row i, from the tip, is 2i + 1 long
            switch (way) {
            case Qt::UpArrow: p->fillRect(c.x() - i, c.y() - rows / 2 + i, 2 * i + 1, 1, color); break;
            case Qt::DownArrow: p->fillRect(c.x() - i, c.y() + rows / 2 - i, 2 * i + 1, 1, color); break;
            case Qt::LeftArrow: p->fillRect(c.x() - rows / 2 + i, c.y() - i, 1, 2 * i + 1, color); break;
            default: p->fillRect(c.x() + rows / 2 - i, c.y() - i, 1, 2 * i + 1, color); break;
            }
        }
    }
    void drawPlainScrollBar(const QStyleOptionSlider& o, QPainter* p, const QWidget* widget) const {
        const QPalette& pal = o.palette;
        const bool across = o.orientation == Qt::Horizontal;
        const bool enabled = o.state & State_Enabled;
        const auto rect = [&](SubControl sc) { return subControlRect(CC_ScrollBar, &o, sc, widget); };
        const auto pressed = [&](SubControl sc) { return (o.activeSubControls & sc) && (o.state & State_Sunken); };
        const QColor face = pal.color(QPalette::Button), light = pal.color(QPalette::Light);
        p->fillRect(o.rect, QColor((face.red() + light.red()) / 2, (face.green() + light.green()) / 2,
                                   (face.blue() + light.blue()) / 2)); // the track, between face and light
        for (SubControl page : {SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (pressed(page)) p->fillRect(rect(page), pal.color(QPalette::Dark));
        const QColor ink = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const struct { SubControl sc; Qt::ArrowType way; } buttons[] = {
            {SC_ScrollBarSubLine, across ? Qt::LeftArrow : Qt::UpArrow},
            {SC_ScrollBarAddLine, across ? Qt::RightArrow : Qt::DownArrow}};
        for (const auto& b : buttons) {
            const QRect r = rect(b.sc);
            if (r.isEmpty()) continue;
            bevel(p, r, pal, pressed(b.sc));
            arrow(p, r, b.way, ink, pressed(b.sc) ? 1 : 0);
        }
        const QRect handle = rect(SC_ScrollBarSlider);
        if (enabled && o.maximum > o.minimum && !handle.isEmpty()) bevel(p, handle, pal, false);
    }
};

} // namespace tylog::vb
