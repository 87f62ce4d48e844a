/*
 * Wraps QListWidget and QComboBox as ListBox and ComboBox controls with index-based item access.
 * The list allows a single selection, and any change of its current row raises Click. Removal and
 * clearing block signals so the program's own edits raise none. After construction and after
 * Clear, the list drops its current index so that taking the focus chooses nothing. Mouse events
 * are filtered from the viewport. The combo box is editable but never inserts typed text, and it
 * raises Click on an index change and Change on edited text.
 */
#include "platform/vb/Controls.h"
#include "platform/VbError.h"
#include "platform/vb/Form.h"
#include "platform/vb/PlainControlStyle.h"
#include "platform/vb/TextCellDelegate.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>

namespace tylog::vb {

// ---- ListBox -----------------------------------------------------------------------------------

ListBox::ListBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::ListBox, name, container, index) {
    auto* l = new QListWidget;
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    l->setItemDelegate(new TextCellDelegate(l));
    l->verticalScrollBar()->setStyle(PlainControlStyle::Instance());
    l->horizontalScrollBar()->setStyle(PlainControlStyle::Instance());
    // This fires for program changes too, such as setListIndex, not only for the user's choices.
    connect(l, &QListWidget::currentRowChanged, this, [this](int) { RaiseClick(); });
    attach(l);
    // Mouse events reach the viewport rather than the list, so the viewport needs the filter as
    // well; eventFilter tells the two sources apart.
    l->viewport()->installEventFilter(this);
    l->setFocusPolicy(Qt::StrongFocus);
    keepNoChoiceOnFocus();
}

void ListBox::keepNoChoiceOnFocus() {
    // A Qt view makes its first row current when it takes the focus with none chosen, unless a current
    // index was set on it since the last reset; taking the focus chooses nothing here.
    const QSignalBlocker b(list());
    // The signals are blocked, so clearing the current index raises no Click.
    list()->setCurrentIndex(QModelIndex());
}

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget()); }

void ListBox::AddItem(const QString& item, int index) {
    // A sorted list ignores index and inserts after every item that compares less or equal,
    // ignoring case. Example: with apple and Cherry, adding banana gives i = 1.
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
    // takeItem hands the item over without freeing it, so it is deleted here.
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

// With no current row, ListIndex is -1, item returns null, and Text is empty.
QString ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Selected(int index) const {
    const QListWidgetItem* it = list()->item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool sel) {
    if (QListWidgetItem* it = list()->item(index)) it->setSelected(sel);
}

int ListBox::TopIndex() const {
    // This takes the item under a point just inside the viewport's top-left corner. An empty list,
    // or no item at that point, gives 0.
    const QListWidgetItem* it = list()->itemAt(2, 2);
    return it ? list()->row(it) : 0;
}

void ListBox::setTopIndex(int index) {
    if (QListWidgetItem* it = list()->item(index)) list()->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

long ListBox::ItemData(int index) const {
    const QListWidgetItem* it = list()->item(index);
    // The value is stored under UserRole. A missing item or unset data reads back as 0.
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
    // A double click on the list itself is dropped, because the viewport already reports it;
    // passing it on would report it twice.
    if (event->type() == QEvent::MouseButtonDblClick) return false; // reported by the viewport
    return Control::eventFilter(watched, event);
}

// ---- ComboBox ----------------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::ComboBox, name, container, index) {
    auto* c = new QComboBox;
    c->setEditable(true);
    // NoInsert keeps typed text from being added to the items when Enter is pressed.
    c->setInsertPolicy(QComboBox::NoInsert);
    connect(c, &QComboBox::currentIndexChanged, this, [this](int) { RaiseClick(); });
    // Change runs only when a handler is set. setText also triggers it, since it changes the edit
    // text.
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

} // namespace tylog::vb
