#include "platform/vb/Controls.h"
#include "platform/Platform.h"
#include "platform/vb/Form.h"
#include "platform/vb/PlainControlStyle.h"
#include "platform/vb/TextCellDelegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace tylog::vb {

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

} // namespace tylog::vb
