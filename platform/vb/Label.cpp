#include "platform/vb/Controls.h"
#include "platform/vb/Color.h"
#include "platform/vb/Form.h"
#include "platform/vb/KeptDrawings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QStyle>

#include <algorithm>

namespace tylog::vb {

// ---- Label -------------------------------------------------------------------------------------

namespace {

// A label that lays its text out only for a paint that reaches the text. Label boxes of a design
// often overlap their neighbours by a pixel: a changed caption repaints a sliver of each neighbour,
// and QLabel would lay out and draw a neighbour's whole text for it (after every contact, a column of
// headings beside the score). Only frameless labels of plain text are judged; the rest paint as ever.
class CaptionLabel : public QLabel {
public:
    // All that decides the pixels of an enabled caption over a background colour of its own.
    struct Look {
        QString text;
        QSize size;
        qreal ratio = 1;
        QFont font;
        Qt::Alignment alignment;
        bool wrap = false;
        int margin = 0, indent = 0;
        QMargins contents;
        Qt::TextFormat format = Qt::AutoText;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRgb back = 0, ink = 0;
        bool operator==(const Look&) const = default;
    };
    KeptDrawings<Look> kept; // Label::setKeptDrawings

protected:
    void paintEvent(QPaintEvent* e) override {
        if (frameShape() == QFrame::NoFrame && pixmap().isNull() && textFormat() != Qt::RichText) {
            if (text().isEmpty()) return;
            // A paint of the whole box (its own caption changed) draws, with nothing to work out.
            if (!e->rect().contains(rect()) && !e->region().intersects(inkedArea())) return;
            if (kept.keep > 0) return paintKept(e);
        }
        QLabel::paintEvent(e);
    }

private:
    void paintKept(QPaintEvent* e) {
        const QBrush& back = palette().brush(backgroundRole());
        const QBrush& ink = palette().brush(foregroundRole());
        // A disabled caption's look hangs on the style.
        if (!autoFillBackground() || !isEnabled() || back.style() != Qt::SolidPattern ||
            ink.style() != Qt::SolidPattern || !back.isOpaque())
            return QLabel::paintEvent(e);
        Look look{text(),       size(),     devicePixelRatio(), font(),          alignment(),
                  wordWrap(),   margin(),   indent(),           contentsMargins(), textFormat(),
                  layoutDirection(), back.color().rgba(), ink.color().rgba()};
        if (kept.Put(this, look)) return;
        QLabel::paintEvent(e);
        // A long caption (a partial-duplicate list) is dear to draw again.
        const bool dear = look.text.size() >= 64;
        kept.Painted(this, std::move(look), e->region(), dear, [this] { return inkedArea() & rect(); });
    }

    struct Key {
        QString text;
        QSize size;
        QFont font;
        Qt::Alignment alignment;
        bool wrap = false;
        int margin = 0, indent = 0;
        bool operator==(const Key&) const = default;
    };
    // Where the text can put ink: the box its lines take as QLabel lays them out, grown sideways by
    // the most any glyph of the face reaches past its advance (the face's least bearings), a pixel or
    // two of hinting and antialiasing; up and down by half a line; and every way by the indent, which
    // the layout box leaves out. Rich text counts as the whole label. A slanted face (whose synthetic
    // slant no bearing accounts for) grows by half a line sideways too.
    QRect inkedArea() {
        Key key{text(), contentsRect().size(), font(), alignment(), wordWrap(), margin(), indent()};
        if (key == key_) return inked_;
        key_ = std::move(key);
        const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        if (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) {
            inked_ = rect();
        } else {
            const QFontMetrics fm(font());
            int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
            if (wordWrap()) flags |= Qt::TextWordWrap;
            const int indented = std::max(indent(), 0);
            const int line = fm.height() / 2;
            const int overhang = std::max({-fm.minLeftBearing(), -fm.minRightBearing(), 0});
            const int side = (font().italic() ? line : overhang + 3) + indented, up = line + indented;
            inked_ = fm.boundingRect(box, flags, text()).adjusted(-side, -up, side, up);
        }
        return inked_;
    }
    Key key_;
    QRect inked_;
};

} // namespace

Label::Label(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::Label, name, container, index) {
    auto* l = new CaptionLabel;
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    attach(l);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
QString Label::Caption() const { return label()->text(); }
void Label::setCaption(const QString& c) {
    QLabel* l = label();
    if (l->text() == c) return;
    // Blanks for blanks (the message line emptied of the blank typing put there, after each contact)
    // change nothing on the screen, unless the face draws lines under or through them: the label is
    // not drawn again.
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    const QFont& f = l->font();
    if (blank(c) && blank(l->text()) && l->pixmap().isNull() && !f.underline() && !f.strikeOut() && !f.overline() &&
        l->updatesEnabled()) {
        l->setAttribute(Qt::WA_UpdatesDisabled, true);
        l->setText(c);
        l->setAttribute(Qt::WA_UpdatesDisabled, false);
    } else {
        l->setText(c);
    }
    fitCaption();
    if (Change) runHandler("Change", Change);
}

void Label::setAlignment(int a) {
    alignment_ = a;
    Qt::Alignment h = a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    label()->setAlignment(h | Qt::AlignTop);
    fitCaption();
}

void Label::setBackStyle(int s) {
    backStyle_ = s;
    applyColors();
}

void Label::setBorderStyle(int s) {
    borderStyle_ = s;
    label()->setFrameStyle(s == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    fitCaption();
}

void Label::setKeptDrawings(int n) { static_cast<CaptionLabel*>(label())->kept.keep = n; }

void Label::setWordWrap(bool w) {
    label()->setWordWrap(w);
    fitCaption();
}

bool Label::captionBox(CaptionBox* box) const {
    // Where QLabel draws plain text: inside the frame and margin, and, with a frame but no indent of
    // its own, half an "x" in from the side the text is aligned to.
    const QLabel* l = label();
    box->text = l->text();
    const int m = l->margin();
    QRectF area = QRectF(l->contentsRect()).adjusted(m, m, -m, -m);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0)
        indent = QFontMetrics(fontAt(FontSize() > 0 ? FontSize() : 1.0), l).horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignLeft) area.setLeft(area.left() + indent);
        if (a & Qt::AlignRight) area.setRight(area.right() - indent);
        if (a & Qt::AlignTop) area.setTop(area.top() + indent);
    }
    box->area = area;
    box->flags = l->wordWrap() ? Qt::TextWordWrap : 0;
    return true;
}

void Label::applyColors() {
    Control::applyColors();
    // Without a colour of its own an opaque label shows its container's, which lies behind it anyway:
    // it paints no background. Every widget that paints its own is an opaque child, and Qt works out
    // the region they cover anew after any child's palette changes, at a cost that grows faster than
    // their number: a window of many labels paid most of a keystroke for it.
    label()->setAutoFillBackground(backStyle_ == 1 && BackColor() >= 0);
}

} // namespace tylog::vb
