#include "platform/vb/Controls.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "platform/vb/Color.h"
#include "platform/vb/Form.h"
#include "platform/vb/Keys.h"
#include "platform/vb/TextWidth.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QStaticText>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace tylog::vb {

// ---- Label -------------------------------------------------------------------------------------

namespace {

// What a widget has just drawn, read back from the picture its paint went into: the part of that
// picture at the widget's area. A null picture where the paint did not go into a picture, or not one
// to one.
QImage drawnJustNow(QWidget* w, const QRect& area) {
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

// ---- TextBox -----------------------------------------------------------------------------------

namespace {

// A line edit lays its text out again at every change of font, and a layout in a face not used before
// loads that face (a few million instructions each). A window's design table and its scaling change a
// box's font more than once before the window is shown: a hidden box lays its text out in the font it
// has once it is shown.
class EntryLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // All that decides the pixels of a box without the focus (so without its caret).
    struct Look {
        QString text, placeholder;
        int selStart = 0, selLength = 0;
        QRect caret; // where the text stands as scrolled
        QSize size;
        qreal ratio = 1;
        QFont font;
        qint64 colours = 0;
        bool active = false, enabled = true, readOnly = false, frame = true, hovered = false;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QMargins margins;
        bool operator==(const Look&) const = default;
    };
    KeptDrawings<Look> kept; // TextBox::setKeptDrawings

protected:
    void paintEvent(QPaintEvent* e) override {
        if (kept.keep == 0 || hasFocus()) return QLineEdit::paintEvent(e);
        Look look{text(),           placeholderText(), selectionStart(), selectionLength(), cursorRect(),
                  size(),           devicePixelRatio(), font(),          palette().cacheKey(), isActiveWindow(),
                  isEnabled(),      isReadOnly(),      hasFrame(),       underMouse(),      alignment(),
                  layoutDirection(), echoMode(),       textMargins()};
        // A new text repaints the text's part of the box, inside the frame: that part is kept.
        if (kept.Put(this, look, e->region())) return;
        QLineEdit::paintEvent(e);
        kept.Painted(this, std::move(look), e->region(), false, [&] { return e->region().boundingRect() & rect(); });
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange && !isVisible()) {
            fontLate_ = true;
            QWidget::changeEvent(e);
            return;
        }
        QLineEdit::changeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        if (fontLate_) {
            fontLate_ = false;
            QEvent change(QEvent::FontChange);
            QLineEdit::changeEvent(&change);
        }
        QLineEdit::showEvent(e);
    }

private:
    bool fontLate_ = false;
};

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

} // namespace

TextBox::TextBox(Form& form, const QString& name, Control* container, int index, bool multiLine)
    : Control(form, Kind::TextBox, name, container, index) {
    QWidget* w = nullptr;
    if (multiLine) {
        multi_ = new QPlainTextEdit;
        multi_->setContextMenuPolicy(Qt::NoContextMenu);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] { if (Change) runHandler("Change", Change); });
        // Mouse, drop and middle-button paste events arrive at the viewport.
        multi_->viewport()->setAcceptDrops(false);
        multi_->viewport()->installEventFilter(this);
        w = multi_;
    } else {
        edit_ = new EntryLine;
        edit_->setFrame(true);
        edit_->setStyle(PlainControlStyle::Instance());
        edit_->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit_->setDragEnabled(false);
        connect(edit_, &QLineEdit::textChanged, this, [this] { if (Change) runHandler("Change", Change); });
        w = edit_;
    }
    // Drops would bypass the key filters.
    w->setAcceptDrops(false);
    attach(w);
    w->setFocusPolicy(Qt::StrongFocus);
}

namespace {
// The length of a multi-line box's text as the program counts it: a line end is CR LF, two characters.
int crLfLength(const QString& plain) { return static_cast<int>(plain.size() + plain.count('\n')); }
// Positions in a multi-line box count a line end as two characters too: plain position -> CR LF one.
int crLfPos(const QString& plain, int pos) { return pos + static_cast<int>(plain.left(pos).count('\n')); }
// CR LF position -> plain one; a position inside a line end goes before it.
int plainPos(const QString& plain, int pos) {
    int i = 0, used = 0;
    while (i < plain.size() && used + (plain[i] == '\n' ? 2 : 1) <= pos) used += plain[i++] == '\n' ? 2 : 1;
    return i;
}
// The longest start of `plain` whose CR LF length fits into `room`.
QString fitCrLf(const QString& plain, int room) {
    int n = 0, used = 0;
    while (n < plain.size() && used + (plain[n] == '\n' ? 2 : 1) <= room) used += plain[n++] == '\n' ? 2 : 1;
    return plain.left(n);
}
} // namespace

QString TextBox::Text() const {
    if (edit_) return edit_->text();
    QString t = multi_->toPlainText();
    t.replace('\n', "\r\n");
    return t;
}

void TextBox::setText(const QString& t) {
    if (edit_) {
        QString v = t;
        if (maxLength_ > 0 && v.size() > maxLength_) v.truncate(maxLength_);
        edit_->setText(v);
        edit_->setCursorPosition(0);
    } else {
        QString v = t;
        v.replace("\r\n", "\n");
        if (maxLength_ > 0) v = fitCrLf(v, maxLength_);
        multi_->setPlainText(v);
    }
}

int TextBox::SelStart() const {
    if (edit_) return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    return crLfPos(multi_->toPlainText(), multi_->textCursor().selectionStart());
}

void TextBox::setSelStart(int s) {
    if (edit_) {
        edit_->setCursorPosition(std::clamp(s, 0, static_cast<int>(edit_->text().size())));
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(plainPos(multi_->toPlainText(), std::max(0, s)));
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const {
    if (edit_) return edit_->hasSelectedText() ? static_cast<int>(edit_->selectedText().size()) : 0;
    const QTextCursor c = multi_->textCursor();
    const QString plain = multi_->toPlainText();
    return crLfPos(plain, c.selectionEnd()) - crLfPos(plain, c.selectionStart());
}

void TextBox::setSelLength(int n) {
    const int start = SelStart();
    if (edit_) {
        const int len = std::clamp(n, 0, static_cast<int>(edit_->text().size()) - start);
        if (len > 0) edit_->setSelection(start, len);
        else edit_->setCursorPosition(start);
    } else {
        const QString plain = multi_->toPlainText();
        QTextCursor c = multi_->textCursor();
        c.setPosition(plainPos(plain, start));
        c.setPosition(plainPos(plain, start + std::max(0, n)), QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const {
    if (edit_) return edit_->selectedText();
    return multi_->textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n");
}

void TextBox::setSelText(const QString& t) { insertText(t); }

void TextBox::setMaxLength(int n) {
    maxLength_ = n;
    if (edit_) edit_->setMaxLength(n > 0 ? n : 32767);
}

void TextBox::setKeptDrawings(int n) {
    if (edit_) static_cast<EntryLine*>(edit_)->kept.keep = n;
}

void TextBox::setLocked(bool l) {
    locked_ = l;
    if (edit_) edit_->setReadOnly(l);
    else multi_->setReadOnly(l);
}

void TextBox::setAlignment(int a) {
    if (edit_) edit_->setAlignment(a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
}

void TextBox::insertText(const QString& t) {
    if (edit_) {
        edit_->insert(t); // replaces the selection and keeps to the maximum length
        return;
    }
    QString v = t;
    v.replace("\r\n", "\n");
    QTextCursor c = multi_->textCursor();
    if (maxLength_ > 0) {
        const QString selected = c.selectedText().replace(QChar::ParagraphSeparator, '\n');
        v = fitCrLf(v, maxLength_ - (crLfLength(multi_->toPlainText()) - crLfLength(selected)));
    }
    c.insertText(v);
    multi_->setTextCursor(c);
}

void TextBox::copySelection() {
    if (!SelText().isEmpty()) platform().clipboard->SetText(SelText());
}

void TextBox::cutSelection() {
    if (locked_ || SelText().isEmpty()) return;
    platform().clipboard->SetText(SelText());
    insertText(QString());
}

bool TextBox::deliverChar(int keyAscii, QKeyEvent* e) {
    (void)e;
    if (locked_) {
        if (keyAscii == 3) copySelection(); // a locked box still copies
        return true;
    }
    switch (keyAscii) {
    case 8:
        if (edit_) edit_->backspace();
        else multi_->textCursor().deletePreviousChar();
        return true;
    case 13:
        if (multi_) insertText("\n");
        return true;
    case 27: return true;
    case 3: // Ctrl+C
        copySelection();
        return true;
    case 24: // Ctrl+X
        cutSelection();
        return true;
    case 22: // Ctrl+V
        PasteFiltered(platform().clipboard->GetText());
        return true;
    default:
        break;
    }
    if (keyAscii < 32) return true;
    insertText(FromAnsi(QByteArray(1, static_cast<char>(keyAscii))));
    return true;
}

void TextBox::keyDownPassed(int keyCode, int shift) {
    // Ctrl+A selects the whole text. It types nothing, so it still goes on as the KeyPress of code 1
    // that the handlers have always had, and whatever they make of that, the box inserts no character.
    if (keyCode != 'A' || shift != vbCtrlMask) return;
    if (edit_) edit_->selectAll();
    else multi_->selectAll();
}

bool TextBox::deliverKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The system's other clipboard keys, through the program's clipboard and the key filters.
    if (e->key() == Qt::Key_Insert && m == Qt::ShiftModifier) {
        PasteFiltered(platform().clipboard->GetText());
        return true;
    }
    if (e->key() == Qt::Key_Insert && m == Qt::ControlModifier) {
        copySelection();
        return true;
    }
    if (e->key() == Qt::Key_Delete && m == Qt::ShiftModifier) {
        cutSelection();
        return true;
    }
    // Undo and redo would bring back text around the filters; a key that carries text but gives no
    // character to the handlers (Alt+letter) must not type it either.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;
    return !e->text().isEmpty() && e->text()[0].isPrint();
}

void TextBox::PasteFiltered(const QString& text) {
    if (locked_) return;
    QPointer<TextBox> self(this);
    for (const QChar qc : text) {
        const char ch = ToAnsi(QString(qc))[0];
        // A character the files cannot hold is left out, as typing it gives no key at all.
        if (ch == '?' && qc != QChar('?')) continue;
        int k = static_cast<unsigned char>(ch);
        if (k < 32) continue; // line ends and tabs of the pasted text
        // A failing handler ends the paste: the rest of it was not checked.
        if (form_.KeyPreview && !RunHandler(&form_, "Form_KeyPress", [&] { form_.Form_KeyPress(k); })) return;
        if (k != 0 && KeyPress && !runHandler("KeyPress", [&] { KeyPress(k); })) return;
        if (!self) return;
        if (k >= 32) insertText(FromAnsi(QByteArray(1, static_cast<char>(k))));
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (multi_ && watched == multi_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The X11 middle-button paste would bypass the filters.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
            return Control::eventFilter(watched, event);
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return Control::eventFilter(watched, event);
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Let the window's menu shortcuts have Ctrl and Alt keys: the box would claim its editing keys
        // (Ctrl+X, Ctrl+A) for itself. Without a shortcut the key still arrives as a key press.
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
        // A typing key the box takes as typing, as the line edit would decide after trying its every
        // editing shortcut (about a tenth of a keystroke).
        const Qt::KeyboardModifiers m = e->modifiers();
        if (edit_ && !edit_->isReadOnly() && e->key() < Qt::Key_Escape &&
            (m == Qt::NoModifier || m == Qt::ShiftModifier || m == Qt::KeypadModifier)) {
            e->accept();
            return true;
        }
        return Control::eventFilter(watched, event);
    }
    case QEvent::InputMethod: {
        // Text composed by an input method is typed through the filters like a paste.
        auto* e = static_cast<QInputMethodEvent*>(event);
        if (e->commitString().isEmpty()) return false;
        PasteFiltered(e->commitString());
        QInputMethodEvent done; // ends the composition without the committed text
        QCoreApplication::sendEvent(watched, &done);
        return true;
    }
    case QEvent::ContextMenu: {
        if (!edit_) return true;
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMenu menu;
        QAction* cut = menu.addAction("Cu&t");
        QAction* copy = menu.addAction("&Copy");
        QAction* paste = menu.addAction("&Paste");
        QAction* del = menu.addAction("&Delete");
        menu.addSeparator();
        QAction* all = menu.addAction("Select &All");
        const bool sel = edit_->hasSelectedText();
        cut->setEnabled(sel && !locked_);
        copy->setEnabled(sel);
        del->setEnabled(sel && !locked_);
        paste->setEnabled(!locked_ && !platform().clipboard->GetText().isEmpty());
        QAction* chosen = menu.exec(e->globalPos());
        if (chosen == cut) cutSelection();
        else if (chosen == copy) copySelection();
        else if (chosen == paste) PasteFiltered(platform().clipboard->GetText());
        else if (chosen == del && !locked_) insertText(QString());
        else if (chosen == all) edit_->selectAll();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The X11 middle-button paste would bypass the filters.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
        return Control::eventFilter(watched, event);
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return Control::eventFilter(watched, event);
    }
}

// ---- CommandButton -----------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::CommandButton, name, container, index) {
    auto* b = new QPushButton;
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this] { RaiseClick(); });
    attach(b);
    b->setFocusPolicy(Qt::StrongFocus);
}

QString CommandButton::Caption() const { return static_cast<QPushButton*>(widget())->text(); }
void CommandButton::setCaption(const QString& c) {
    static_cast<QPushButton*>(widget())->setText(c);
    fitCaption();
}
void CommandButton::setPicture(const QPixmap& p) {
    static_cast<QPushButton*>(widget())->setIcon(QIcon(p));
    fitCaption();
}

namespace {
// The part of a button, option or check box that the style draws the caption in.
QRectF styleTextArea(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return b->style()->subElementRect(element, &opt, b);
}
} // namespace

bool CommandButton::captionBox(CaptionBox* box) const {
    const auto* b = static_cast<const QPushButton*>(widget());
    if (!b->icon().isNull()) return false; // a picture button's layout is the style's
    // Kept off the frame by half the style's margin on either side.
    const double margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2.0;
    *box = {b->text(), styleTextArea(b, QStyle::SE_PushButtonContents).adjusted(margin, 0, -margin, 0),
            Qt::TextShowMnemonic};
    return true;
}

// ---- OptionButton ------------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::OptionButton, name, container, index) {
    auto* r = new QRadioButton;
    r->setStyle(PlainControlStyle::Instance());
    connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) RaiseClick(); });
    attach(r);
    r->setFocusPolicy(Qt::StrongFocus);
}

QRadioButton* OptionButton::radio() const { return static_cast<QRadioButton*>(widget()); }
QString OptionButton::Caption() const { return radio()->text(); }
void OptionButton::setCaption(const QString& c) {
    radio()->setText(c);
    fitCaption();
}

bool OptionButton::captionBox(CaptionBox* box) const {
    *box = {radio()->text(), styleTextArea(radio(), QStyle::SE_RadioButtonContents), Qt::TextShowMnemonic};
    return true;
}
bool OptionButton::Value() const { return radio()->isChecked(); }

void OptionButton::setValue(bool v) {
    if (v) {
        if (radio()->isChecked()) RaiseClick(); // setting True again still raises Click
        else radio()->setChecked(true);
    } else {
        // Qt keeps one radio of a group checked; clearing needs the group's exclusivity off.
        radio()->setAutoExclusive(false);
        radio()->setChecked(false);
        radio()->setAutoExclusive(true);
    }
}

// ---- CheckBox ----------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::CheckBox, name, container, index) {
    auto* c = new QCheckBox;
    c->setStyle(PlainControlStyle::Instance());
    connect(c, &QCheckBox::stateChanged, this, [this](int) { RaiseClick(); });
    attach(c);
    c->setFocusPolicy(Qt::StrongFocus);
}

QString CheckBox::Caption() const { return static_cast<QCheckBox*>(widget())->text(); }
void CheckBox::setCaption(const QString& c) {
    static_cast<QCheckBox*>(widget())->setText(c);
    fitCaption();
}

bool CheckBox::captionBox(CaptionBox* box) const {
    const auto* c = static_cast<const QCheckBox*>(widget());
    *box = {c->text(), styleTextArea(c, QStyle::SE_CheckBoxContents), Qt::TextShowMnemonic};
    return true;
}

int CheckBox::Value() const {
    switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int v) {
    auto* c = static_cast<QCheckBox*>(widget());
    if (v == 2) c->setTristate(true);
    c->setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

// ---- Item views' cells --------------------------------------------------------------------------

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

namespace {

// Draws a list's cells as plain text in the view's font, elided at the right, over the selection's
// colour when selected: what the style's general item delegate draws for these lists, without its
// layout of decorations and check boxes, and with each cell's text laid out once (QStaticText) until
// its text, width or font changes. A list repaints every row it shows whenever a row is added at its
// top, which the recent-contacts list does after every contact.
class TextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        const QVariant a = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment align = a.isValid() ? Qt::Alignment(a.toInt()) : Qt::Alignment(Qt::AlignLeft);
        p->save();
        p->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        drawText(p, option.widget, option.rect, index.data(Qt::DisplayRole).toString(), align, option.font);
        p->restore();
    }

    // Draws a cell's text in the painter's pen, inside the cell's margins, cut at the cell's edges:
    // what paint() draws of a cell that is not selected. The painter's font and clip are left as the
    // cell's.
    void drawText(QPainter* p, const QWidget* view, const QRect& cellRect, const QString& text, Qt::Alignment align,
                  const QFont& font) const {
        if (text.isEmpty()) return;
        const QStyle* style = view ? view->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        QRect r = cellRect.adjusted(margin, 0, -margin, 0);
        // A list box's rows may be wider than what it shows (its horizontal scroll bar): fit what shows.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(view))
            r.setRight(std::min(r.right(), area->viewport()->width() - 1 - margin));
        if (r.width() <= 0) return;
        const Cell& cell = layoutOf(text, r.width(), font);
        const QStaticText& shown = cell.shown;
        const QSizeF size = shown.size();
        qreal x = r.left();
        if (align & Qt::AlignRight) x = r.right() + 1 - size.width();
        else if (align & Qt::AlignHCenter) x = r.left() + (r.width() - size.width()) / 2;
        const qreal y = r.top() + (r.height() - size.height()) / 2;
        if (p->font() != cell.font) p->setFont(cell.font);
        p->setClipRect(cellRect);
        p->drawStaticText(QPointF(x, y), shown);
    }

    // A cell's size as the style measures it, kept per text, width and font: a view lays its rows out
    // again after each row put in and measures every cell of its first row (the recent contacts: each
    // contact), and the measure lays the text out.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant display = index.data(Qt::DisplayRole);
        if (display.metaType().id() != QMetaType::QString || index.data(Qt::DecorationRole).isValid() ||
            index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid() ||
            index.data(Qt::FontRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        if (option.font != sizeFont_ || style != sizeStyle_) {
            sizes_.clear();
            lineHeight_ = -1;
            sizeFont_ = option.font;
            sizeStyle_ = style;
        }
        const QString text = display.toString();
        const bool wraps = option.features & QStyleOptionViewItem::WrapText;
        // A tree of rows of one height measures its first row at every layout and takes only the
        // height, which for a line of printable ASCII is the face's: measured once, without the text.
        // Its column fitting asks for the whole size (ExactSizes).
        if (!exact_ && !wraps && printableAscii(text) && uniformRows(option.widget)) {
            if (lineHeight_ < 0) {
                QStyleOptionViewItem one = option;
                initStyleOption(&one, index);
                one.text = QStringLiteral("X");
                lineHeight_ = style->sizeFromContents(QStyle::CT_ItemViewItem, &one, QSize(), option.widget).height();
            }
            return QSize(0, lineHeight_);
        }
        const SizeKey key{text, option.rect.width(), int(wraps)};
        auto it = sizes_.find(key);
        if (it != sizes_.end()) return *it;
        if (sizes_.size() >= 4096) sizes_.clear();
        return *sizes_.insert(key, QStyledItemDelegate::sizeHint(option, index));
    }

    // While one lives, sizeHint gives every cell's whole size, width included.
    class ExactSizes {
    public:
        explicit ExactSizes(const QAbstractItemDelegate* d) : d_(dynamic_cast<const TextCellDelegate*>(d)) {
            if (d_) d_->exact_ = true;
        }
        ~ExactSizes() {
            if (d_) d_->exact_ = false;
        }
        ExactSizes(const ExactSizes&) = delete;
        ExactSizes& operator=(const ExactSizes&) = delete;

    private:
        const TextCellDelegate* d_;
    };

private:
    static bool printableAscii(const QString& text) {
        if (text.isEmpty()) return false;
        for (QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
        return true;
    }
    static bool uniformRows(const QWidget* view) {
        const auto* tree = qobject_cast<const QTreeView*>(view);
        return tree && tree->uniformRowHeights();
    }
    mutable bool exact_ = false;
    mutable int lineHeight_ = -1; // one line's, in sizeFont_ and sizeStyle_
    struct Cell {
        QStaticText shown;
        QFont font;
    };
    struct SizeKey {
        QString text;
        int width = 0;
        int wrap = 0;
        bool operator==(const SizeKey&) const = default;
        friend size_t qHash(const SizeKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.width, k.wrap); }
    };
    mutable QHash<SizeKey, QSize> sizes_;
    mutable QFont sizeFont_;
    mutable const QStyle* sizeStyle_ = nullptr;
    const Cell& layoutOf(const QString& text, int width, const QFont& font) const {
        if (font != font_) {
            cache_.clear();
            font_ = font;
        }
        const auto key = qMakePair(text, width);
        auto it = cache_.find(key);
        if (it != cache_.end()) return *it;
        // Bounded: a list seldom shows more than a few hundred different cells.
        if (cache_.size() >= 4096) cache_.clear();
        const FittedCell fit = FitCellText(text, width, font);
        Cell cell{QStaticText(fit.text), fit.font};
        cell.shown.setTextFormat(Qt::PlainText);
        cell.shown.prepare(QTransform(), cell.font);
        return *cache_.insert(key, cell);
    }
    mutable QHash<QPair<QString, int>, Cell> cache_;
    mutable QFont font_;
};

} // namespace

// ---- ListBox -----------------------------------------------------------------------------------

ListBox::ListBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::ListBox, name, container, index) {
    auto* l = new QListWidget;
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    l->setItemDelegate(new TextCellDelegate(l));
    l->verticalScrollBar()->setStyle(PlainControlStyle::Instance());
    l->horizontalScrollBar()->setStyle(PlainControlStyle::Instance());
    connect(l, &QListWidget::currentRowChanged, this, [this](int) { RaiseClick(); });
    attach(l);
    l->viewport()->installEventFilter(this);
    l->setFocusPolicy(Qt::StrongFocus);
    keepNoChoiceOnFocus();
}

void ListBox::keepNoChoiceOnFocus() {
    // A Qt view makes its first row current when it takes the focus with none chosen, unless a current
    // index was set on it since the last reset; taking the focus chooses nothing here.
    const QSignalBlocker b(list());
    list()->setCurrentIndex(QModelIndex());
}

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget()); }

void ListBox::AddItem(const QString& item, int index) {
    if (Sorted) {
        int i = 0;
        while (i < list()->count() && QString::compare(list()->item(i)->text(), item, Qt::CaseInsensitive) <= 0) ++i;
        list()->insertItem(i, item);
    } else if (index < 0 || index >= list()->count()) {
        list()->addItem(item);
    } else {
        list()->insertItem(index, item);
    }
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= list()->count())
        throw VbError(VbError::SubscriptOutOfRange, "Invalid property array index");
    const QSignalBlocker b(list()); // no Click: the program changes the items, the user chose nothing
    delete list()->takeItem(index);
}

void ListBox::Clear() {
    {
        const QSignalBlocker b(list());
        list()->clear();
    }
    keepNoChoiceOnFocus();
}

int ListBox::ListCount() const { return list()->count(); }

QString ListBox::List(int index) const {
    const QListWidgetItem* it = list()->item(index);
    return it ? it->text() : QString();
}

void ListBox::setList(int index, const QString& text) {
    if (QListWidgetItem* it = list()->item(index)) it->setText(text);
}

int ListBox::ListIndex() const { return list()->currentRow(); }

void ListBox::setListIndex(int index) {
    if (index == list()->currentRow()) return;
    list()->setCurrentRow(index);
}

QString ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Selected(int index) const {
    const QListWidgetItem* it = list()->item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool sel) {
    if (QListWidgetItem* it = list()->item(index)) it->setSelected(sel);
}

int ListBox::TopIndex() const {
    const QListWidgetItem* it = list()->itemAt(2, 2);
    return it ? list()->row(it) : 0;
}

void ListBox::setTopIndex(int index) {
    if (QListWidgetItem* it = list()->item(index)) list()->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

long ListBox::ItemData(int index) const {
    const QListWidgetItem* it = list()->item(index);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::setItemData(int index, long value) {
    if (QListWidgetItem* it = list()->item(index)) it->setData(Qt::UserRole, static_cast<qlonglong>(value));
}

bool ListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list()->viewport()) {
        // Mouse events arrive at the list's viewport: report them in the list's own coordinates.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return Control::eventFilter(watched, event);
        default:
            return false;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) return false; // reported by the viewport
    return Control::eventFilter(watched, event);
}

// ---- ComboBox ----------------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::ComboBox, name, container, index) {
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    connect(c, &QComboBox::currentIndexChanged, this, [this](int) { RaiseClick(); });
    connect(c, &QComboBox::editTextChanged, this, [this](const QString&) { if (Change) runHandler("Change", Change); });
    attach(c);
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }
void ComboBox::AddItem(const QString& item) { combo()->addItem(item); }
void ComboBox::Clear() { combo()->clear(); }
int ComboBox::ListCount() const { return combo()->count(); }
QString ComboBox::List(int index) const { return combo()->itemText(index); }
int ComboBox::ListIndex() const { return combo()->currentIndex(); }
void ComboBox::setListIndex(int index) { combo()->setCurrentIndex(index); }
QString ComboBox::Text() const { return combo()->currentText(); }
void ComboBox::setText(const QString& t) { combo()->setEditText(t); }

// ---- Frame -------------------------------------------------------------------------------------

namespace {
// A group box measures its title as it is given, which loads the title's face at the font it has then
// (a few million instructions): a hidden one takes its title when it is shown, in the font it has by
// then, as a text box takes its font.
class TitledFrame : public QGroupBox {
public:
    QString Caption() const { return caption_; }
    void setCaption(const QString& c) {
        caption_ = c;
        if (isVisible()) setTitle(c);
    }

protected:
    void showEvent(QShowEvent* e) override {
        if (title() != caption_) setTitle(caption_);
        QGroupBox::showEvent(e);
    }

private:
    QString caption_;
};
} // namespace

Frame::Frame(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::Frame, name, container, index) {
    auto* g = new TitledFrame;
    g->setFlat(false);
    g->setStyle(PlainControlStyle::Instance());
    attach(g);
}

QString Frame::Caption() const { return static_cast<TitledFrame*>(widget())->Caption(); }
void Frame::setCaption(const QString& c) { static_cast<TitledFrame*>(widget())->setCaption(c); }
void Frame::setBorderStyle(int s) { static_cast<QGroupBox*>(widget())->setFlat(s == 0); }

// ---- Image -------------------------------------------------------------------------------------

Image::Image(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::Image, name, container, index) {
    auto* l = new QLabel;
    l->setScaledContents(true);
    attach(l);
}

void Image::setPicture(const QPixmap& p) {
    auto* l = static_cast<QLabel*>(widget());
    l->setScaledContents(Stretch);
    l->setPixmap(p);
    // A stretched picture without a transparent pixel covers its whole box: what lies behind it is not
    // drawn first (the logo covers its window, whose background would be two megabytes of pixels).
    l->setAttribute(Qt::WA_OpaquePaintEvent, Stretch && !p.isNull() && !p.hasAlphaChannel());
}

bool Image::HasPicture() const { return !static_cast<QLabel*>(widget())->pixmap().isNull(); }

QPixmap LoadPicture(const QString& path) {
    // Read as a regular file only, so that a picture's path naming a named pipe cannot block.
    QByteArray bytes;
    QString why;
    const FileFailure failure = ReadRegularFile(path, &bytes, &why);
    if (failure == FileFailure::Missing) throw VbError(VbError::FileNotFound, "File not found");
    if (failure != FileFailure::None) throw VbError(VbError::PathFileAccess, "Path/File access error: " + why);
    QPixmap p;
    if (!p.loadFromData(bytes)) throw VbError(481, "Invalid picture");
    return p;
}

// ---- Line --------------------------------------------------------------------------------------

class LineWidget : public QWidget {
public:
    explicit LineWidget(Line* owner) : owner_(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(ToQColor(owner_->BorderColor()), owner_->BorderWidth);
        if (owner_->BorderStyle == 2) pen.setStyle(Qt::DashLine);
        else if (owner_->BorderStyle == 3) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        Screen& s = *platform().screen;
        const double tx = s.TwipsPerPixelX(), ty = s.TwipsPerPixelY();
        const QPointF origin(std::min(owner_->X1(), owner_->X2()) / tx - 1, std::min(owner_->Y1(), owner_->Y2()) / ty - 1);
        p.drawLine(QPointF(owner_->X1() / tx, owner_->Y1() / ty) - origin, QPointF(owner_->X2() / tx, owner_->Y2() / ty) - origin);
    }

private:
    Line* owner_;
};

Line::Line(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::Line, name, container, index) {
    attach(new LineWidget(this));
    widget()->setFocusPolicy(Qt::NoFocus);
}

void Line::SetPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    applyGeometry();
}

void Line::setBorderColor(long c) {
    borderColor_ = c;
    if (widget()) widget()->update();
}

void Line::applyGeometry() {
    if (!widget()) return;
    Screen& s = *platform().screen;
    const double tx = s.TwipsPerPixelX(), ty = s.TwipsPerPixelY();
    const int x = static_cast<int>(std::floor(std::min(x1_, x2_) / tx)) - 1;
    const int y = static_cast<int>(std::floor(std::min(y1_, y2_) / ty)) - 1;
    const int w = static_cast<int>(std::ceil(std::fabs(x2_ - x1_) / tx)) + 3;
    const int h = static_cast<int>(std::ceil(std::fabs(y2_ - y1_) / ty)) + 3;
    widget()->setGeometry(x, y, w, h);
    widget()->update();
}

// ---- ListView ----------------------------------------------------------------------------------

namespace {
// The tree widget with the view's own layout pass at hand.
class TreeWidget : public QTreeWidget {
public:
    void layOutNow() { executeDelayedItemsLayout(); }

protected:
    // A row of plain text that is neither selected nor current with the focus in the view draws only
    // its cells' texts, in one pen: the view's own way of drawing a row sets up every cell for the
    // style and the delegate, which draw nothing else for such a row (the recent contacts draw a new
    // row after every contact).
    void drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* cells = dynamic_cast<const TextCellDelegate*>(itemDelegate());
        const QTreeWidgetItem* item = itemFromIndex(index);
        if (!cells || !item || !plainRow(option, index, *item)) {
            QTreeWidget::drawRow(p, option, index);
            return;
        }
        const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        const QHeaderView* h = header();
        const int shown = viewport()->width();
        p->save();
        p->setPen(option.palette.color(group, QPalette::Text));
        for (int visual = 0; visual < h->count(); ++visual) {
            const int column = h->logicalIndex(visual);
            const int x = columnViewportPosition(column), width = h->sectionSize(column);
            if (h->isSectionHidden(column) || width <= 0 || x >= shown || x + width <= 0) continue;
            const QVariant a = item->data(column, Qt::TextAlignmentRole);
            cells->drawText(p, this, QRect(x, option.rect.y(), width, option.rect.height()), item->text(column),
                            a.isValid() ? Qt::Alignment(a.toInt()) : Qt::Alignment(Qt::AlignLeft), option.font);
        }
        p->restore();
    }

private:
    bool plainRow(const QStyleOptionViewItem& option, const QModelIndex& index, const QTreeWidgetItem& item) const {
        const QModelIndex current = currentIndex();
        return (option.state & QStyle::State_Enabled) && (item.flags() & Qt::ItemIsEnabled) &&
               !selectionModel()->hasSelection() && !(current.isValid() && current.row() == index.row() && hasFocus()) &&
               !alternatingRowColors() && !rootIsDecorated() && !isFirstColumnSpanned(index.row(), index.parent()) &&
               !isRightToLeft() && !index.parent().isValid();
    }

public:
    // Fitting a column to its cells (a double click on a heading's edge) takes their widths.
    int sizeHintForColumn(int column) const override {
        const TextCellDelegate::ExactSizes exact(itemDelegate());
        return QTreeWidget::sizeHintForColumn(column);
    }
};

// A header that keeps its size hint while nothing it is measured from changed. The view asks for it at
// every layout of its rows, and the header forgets its own each time it fits its stretched last
// section to the view, which each layout has it do: it measured every heading's text again after
// each contact.
class Header : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override {
        Key key{font(), style(), isSortIndicatorShown() ? sortIndicatorSection() : -1, {}, {}};
        const int n = count();
        key.texts.reserve(n);
        key.hidden.reserve(n);
        for (int i = 0; i < n; ++i) {
            key.texts << (model() ? model()->headerData(i, orientation(), Qt::DisplayRole) : QVariant());
            key.hidden << isSectionHidden(i);
        }
        if (!(key == key_)) {
            hint_ = QHeaderView::sizeHint();
            key_ = std::move(key);
        }
        return hint_;
    }

private:
    struct Key {
        QFont font;
        const QStyle* style = nullptr;
        int sortSection = -1;
        QVariantList texts;
        QList<bool> hidden;
        bool operator==(const Key&) const = default;
    };
    mutable Key key_;
    mutable QSize hint_;
};
} // namespace

ListView::ListView(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::ListView, name, container, index) {
    auto* t = new TreeWidget;
    {
        // The view's own header, as it set it up, with a size hint it keeps.
        QHeaderView* own = t->header();
        auto* header = new Header(Qt::Horizontal, t);
        header->setSectionsMovable(own->sectionsMovable());
        header->setStretchLastSection(own->stretchLastSection());
        header->setDefaultAlignment(own->defaultAlignment());
        header->setSectionsClickable(own->sectionsClickable());
        header->setStyle(PlainControlStyle::Instance());
        t->setHeader(header);
    }
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAllColumnsShowFocus(true);
    t->setItemDelegate(new TextCellDelegate(t));
    t->verticalScrollBar()->setStyle(PlainControlStyle::Instance());
    t->horizontalScrollBar()->setStyle(PlainControlStyle::Instance());
    // No row lights up under the pointer (it would stay lit where a row moved away from under it).
    t->viewport()->setAttribute(Qt::WA_Hover, false);
    t->setColumnCount(0);
    attach(t);
    t->viewport()->installEventFilter(this);
    // Widths are the program's, in twips; a column of width 0 exists but takes no room.
    t->header()->setMinimumSectionSize(0);
    t->header()->setSectionsClickable(true);
    connect(t->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (ColumnClick) runHandler("ColumnClick", [&] { ColumnClick(section + 1); });
    });
}

QTreeWidget* ListView::tree() const { return static_cast<QTreeWidget*>(widget()); }

void ListView::AddColumn(const QString& text, double widthTwips) {
    columns_.push_back({text, widthTwips});
    QStringList labels;
    for (const auto& c : columns_) labels << c.Text;
    tree()->setColumnCount(static_cast<int>(columns_.size()));
    tree()->setHeaderLabels(labels);
    applyGeometry();
}

void ListView::ClearColumns() {
    columns_.clear();
    tree()->setColumnCount(0);
}

void ListView::ClearItems() { tree()->clear(); }

int ListView::AddItem(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(tree(), texts);
    alignCells(item);
    return tree()->indexOfTopLevelItem(item);
}

namespace {
Qt::Alignment columnAlignment(int a) {
    return (a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft)) | Qt::AlignVCenter;
}
} // namespace

void ListView::alignCells(QTreeWidgetItem* item) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].Alignment != 0) item->setTextAlignment(static_cast<int>(i), columnAlignment(columns_[i].Alignment));
}

bool ListView::slides() const {
    const QTreeWidget* t = tree();
    return t->isVisible() && t->updatesEnabled() && t->uniformRowHeights() && t->verticalScrollBar()->value() == 0 &&
           t->topLevelItemCount() > 0;
}

void ListView::changeQuietly(const std::function<void()>& change) {
    // The view would lay its rows out on its next pass and then draw every row it shows: here it lays
    // them out at once and draws nothing, and the caller says what changed on the screen.
    // The header's sections and the scroll bar stay as they are unless its range changes.
    auto* t = static_cast<TreeWidget*>(tree());
    QScrollBar* bar = t->verticalScrollBar();
    QHeaderView* header = t->header();
    const int top = bar->minimum(), bottom = bar->maximum();
    const auto sections = [header] {
        QList<int> sizes;
        for (int i = 0; i < header->count(); ++i) sizes << header->sectionSize(i);
        return sizes;
    };
    const QList<int> before = sections();
    const std::initializer_list<QWidget*> quiet = {t->viewport(), header->viewport(), bar};
    for (QWidget* w : quiet) w->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    t->layOutNow();
    // The layout leaves the header a resize of its stretched last section for later, which draws the
    // whole header again: it runs here, and the header is drawn only when a section did change.
    const bool resized = sections() != before;
    for (QWidget* w : quiet) w->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (resized) {
        header->viewport()->update();
        t->viewport()->update();
    }
    if (bar->minimum() != top || bar->maximum() != bottom) bar->update();
}

int ListView::InsertItem(int row, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    alignCells(item);
    row = std::clamp(row, 0, ItemCount());
    if (row == 0 && slides()) {
        // A row put in at the top moves every row shown one down: their pixels are moved and only the
        // new row is drawn. The recent-contacts list takes one after every contact.
        const int rowHeight = tree()->visualItemRect(tree()->topLevelItem(0)).height();
        changeQuietly([&] { tree()->insertTopLevelItem(0, item); });
        tree()->viewport()->scroll(0, rowHeight);
        return 0;
    }
    tree()->insertTopLevelItem(row, item);
    return tree()->indexOfTopLevelItem(item);
}

void ListView::PushItem(const QStringList& texts, int maxRows) {
    maxRows = std::max(maxRows, 1);
    QTreeWidget* t = tree();
    if (!slides()) {
        InsertItem(0, texts);
        while (ItemCount() > maxRows) RemoveItem(ItemCount() - 1);
        return;
    }
    // The rows shown move one down; rows from the first one to go onwards are drawn again where their
    // moved pixels would land.
    auto* item = new QTreeWidgetItem(texts);
    alignCells(item);
    const int rowHeight = t->visualItemRect(t->topLevelItem(0)).height();
    const int going = std::min(maxRows - 1, ItemCount());
    QRect dropped;
    if (ItemCount() >= maxRows) {
        const QRect from = t->visualItemRect(t->topLevelItem(going));
        dropped = QRect(0, from.top() + rowHeight, t->viewport()->width(), t->viewport()->height());
    }
    const auto showMoved = [&] {
        t->viewport()->scroll(0, rowHeight);
        dropped &= t->viewport()->rect();
        if (!dropped.isEmpty()) t->viewport()->update(dropped);
    };
    if (ItemCount() == maxRows && !t->currentIndex().isValid() && !t->selectionModel()->hasSelection()) {
        // A full list keeps its rows: each takes the texts (and alignment) of the one above it, the
        // first the new ones. No row comes or goes, so the view has nothing to lay out and no later
        // pass to run. A row current or selected would stay in place while its contact moved on.
        for (int i = maxRows - 1; i > 0; --i) *t->topLevelItem(i) = *t->topLevelItem(i - 1);
        *t->topLevelItem(0) = *item;
        delete item;
        showMoved();
        return;
    }
    changeQuietly([&] {
        t->insertTopLevelItem(0, item);
        if (t->topLevelItemCount() > maxRows) t->model()->removeRows(maxRows, t->topLevelItemCount() - maxRows);
    });
    showMoved();
}

void ListView::RemoveItem(int row) {
    QTreeWidgetItem* item = tree()->topLevelItem(row);
    if (!item) return;
    if (row == ItemCount() - 1 && row > 0 && slides()) {
        // The last row goes: only where it was shown is drawn again.
        const QRect shown = tree()->visualItemRect(item);
        changeQuietly([&] { delete tree()->takeTopLevelItem(row); });
        if (!shown.isEmpty()) tree()->viewport()->update(shown);
        return;
    }
    delete tree()->takeTopLevelItem(row);
}

int ListView::ColumnAlignment(int i) const { return columns_.at(static_cast<size_t>(i)).Alignment; }

void ListView::setColumnAlignment(int i, int alignment) {
    columns_.at(static_cast<size_t>(i)).Alignment = alignment;
    tree()->headerItem()->setTextAlignment(i, columnAlignment(alignment));
    for (int r = 0; r < ItemCount(); ++r) tree()->topLevelItem(r)->setTextAlignment(i, columnAlignment(alignment));
}

void ListView::SetItems(const QList<QStringList>& rows) {
    // Rows already there take the new texts in place; only the difference in count is inserted or
    // removed. A refill then costs no new layout of the whole view, which matters after every contact.
    QTreeWidget* t = tree();
    const int keep = std::min(static_cast<int>(rows.size()), t->topLevelItemCount());
    // Cell by cell: the view then repaints only the cells that changed.
    for (int r = 0; r < keep; ++r) {
        QTreeWidgetItem* item = t->topLevelItem(r);
        const QStringList& texts = rows[r];
        for (int c = 0; c < std::max(static_cast<int>(texts.size()), item->columnCount()); ++c) {
            const QString text = c < texts.size() ? texts[c] : QString();
            if (item->text(c) != text) item->setText(c, text);
        }
    }
    if (t->topLevelItemCount() > keep) t->model()->removeRows(keep, t->topLevelItemCount() - keep);
    QList<QTreeWidgetItem*> items;
    for (int r = keep; r < rows.size(); ++r) items << new QTreeWidgetItem(rows[r]);
    for (QTreeWidgetItem* item : items) alignCells(item);
    if (!items.isEmpty()) t->insertTopLevelItems(keep, items);
}

int ListView::ItemCount() const { return tree()->topLevelItemCount(); }

QString ListView::ItemText(int row, int column) const {
    const QTreeWidgetItem* it = tree()->topLevelItem(row);
    return it ? it->text(column) : QString();
}

int ListView::SelectedRow() const {
    // The view gives a row the keyboard focus on its own (when it takes the focus); only a row shown
    // as selected counts.
    QTreeWidgetItem* it = tree()->currentItem();
    return it && it->isSelected() ? tree()->indexOfTopLevelItem(it) : -1;
}

QString ListView::ColumnText(int i) const { return columns_.at(static_cast<size_t>(i)).Text; }

void ListView::SortOnce(int column) {
    QTreeWidget* t = tree();
    QTreeWidgetItem* current = t->currentItem();
    const bool selected = current && current->isSelected();
    std::vector<QTreeWidgetItem*> rows;
    while (t->topLevelItemCount() > 0) rows.push_back(t->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return a->text(column).compare(b->text(column), Qt::CaseInsensitive) < 0;
    });
    for (QTreeWidgetItem* r : rows) t->addTopLevelItem(r);
    if (current) {
        t->setCurrentItem(current);
        current->setSelected(selected);
    }
}

void ListView::setSelectedRow(int row) {
    if (QTreeWidgetItem* it = tree()->topLevelItem(row)) tree()->setCurrentItem(it);
}

int ListView::ColumnCount() const { return static_cast<int>(columns_.size()); }
double ListView::ColumnWidth(int i) const { return columns_.at(static_cast<size_t>(i)).Width; }

void ListView::setColumnWidth(int i, double twips) {
    columns_.at(static_cast<size_t>(i)).Width = twips;
    applyGeometry();
}

void ListView::FitColumnsToWidth() {
    QTreeWidget* t = tree();
    if (!t || columns_.empty()) return;
    const double tx = platform().screen->TwipsPerPixelX();
    const QStyle* style = t->style();
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t->verticalScrollBar());
    const double room = Width() - (2 * t->frameWidth() + scrollBar) * tx;
    double total = 0;
    for (const ColumnHeader& c : columns_) total += c.Width;
    if (total <= room) return;
    // Each heading as the header draws it: its text and the margins on either side, one pixel spare.
    const QFontMetricsF fm(fontAt(FontSize()), t);
    const double margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->header()) + 1;
    std::vector<double> slack(columns_.size());
    double slackTotal = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const double heading = (std::ceil(fm.horizontalAdvance(columns_[i].Text)) + margins) * tx;
        slack[i] = std::max(0.0, columns_[i].Width - heading);
        slackTotal += slack[i];
    }
    if (slackTotal <= 0) return;
    const double share = std::min(1.0, (total - room) / slackTotal);
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i].Width -= slack[i] * share;
    applyGeometry();
}

void ListView::applyGeometry() {
    Control::applyGeometry();
    if (!widget()) return;
    const double tx = platform().screen->TwipsPerPixelX();
    for (size_t i = 0; i < columns_.size(); ++i)
        tree()->setColumnWidth(static_cast<int>(i), static_cast<int>(std::lround(columns_[i].Width / tx)));
}

// ---- Timer -------------------------------------------------------------------------------------

Timer::Timer(Form& form, const QString& name, int interval, bool enabled)
    : QObject(&form), Name(name), timer_(new EngineTimer(name, this)) {
    setObjectName(name);
    timer_->Tick = [this] {
        if (Tick) Tick();
    };
    timer_->setInterval(interval);
    timer_->setEnabled(enabled);
}

int Timer::Interval() const { return timer_->Interval(); }
void Timer::setInterval(int ms) { timer_->setInterval(ms); }
bool Timer::Enabled() const { return timer_->Enabled(); }
void Timer::setEnabled(bool e) { timer_->setEnabled(e); }
bool Timer::Running() const { return timer_->Running(); }

// ---- Menu --------------------------------------------------------------------------------------

Menu::Menu(Form& form, const QString& name, const QString& caption) : QObject(&form), Name(name), form_(form) {
    setObjectName(name);
    action_ = form.menuBar()->addAction(caption);
    connect(action_, &QAction::triggered, this, [this] { triggered(); });
}

Menu::Menu(Menu& parent, const QString& name, const QString& caption)
    : QObject(&parent), Name(name), form_(parent.form_), parent_(&parent) {
    setObjectName(name);
    if (caption == "-") {
        action_ = parent.ensureMenu()->addSeparator();
        return;
    }
    action_ = parent.ensureMenu()->addAction(caption);
    connect(action_, &QAction::triggered, this, [this] { triggered(); });
}

QMenu* Menu::ensureMenu() {
    if (!menu_) {
        menu_ = new QMenu(action_->text(), &form_);
        // A menu with items shows them; its own Click runs as it opens.
        connect(menu_, &QMenu::aboutToShow, this, [this] { RaiseClick(); });
        action_->setMenu(menu_);
    }
    return menu_;
}

void Menu::triggered() {
    // Qt flips a checkable item by itself; here the Click handler decides the check mark.
    if (action_->isCheckable()) action_->setChecked(!action_->isChecked());
    RaiseClick();
}

void Menu::RaiseClick() {
    if (Click) RunHandler(this, "Click", Click);
}

void Menu::AddSeparator() { ensureMenu()->addSeparator(); }
QString Menu::Caption() const { return action_->text(); }

void Menu::setCaption(const QString& c) {
    action_->setText(c);
    if (menu_) menu_->setTitle(c);
}

bool Menu::Checked() const { return action_->isChecked(); }

void Menu::setChecked(bool c) {
    action_->setCheckable(true);
    action_->setChecked(c);
}

bool Menu::Enabled() const { return action_->isEnabled(); }
void Menu::setEnabled(bool e) { action_->setEnabled(e); }
bool Menu::Visible() const { return action_->isVisible(); }
void Menu::setVisible(bool v) { action_->setVisible(v); }

void Menu::setShortcut(const QKeySequence& k) {
    action_->setShortcut(k);
    action_->setShortcutContext(Qt::WindowShortcut);
    form_.addAction(action_);
}

} // namespace tylog::vb
