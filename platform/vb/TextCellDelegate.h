#pragma once
// How list boxes and list views draw and measure their cells.
#include "platform/vb/Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace tylog::vb {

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

} // namespace tylog::vb
