/*
 * Wraps Qt's push button, radio button and check box as the CommandButton, OptionButton and
 * CheckBox controls. Each constructor builds its widget, routes the widget's signal to RaiseClick,
 * then hands the widget to attach, which parents, sizes and shows it. Caption setters rerun
 * fitCaption so the base class can shrink the font. Each captionBox reports the text with the
 * rectangle the style draws it in, which is the box that fitting is measured against.
 */
#include "platform/vb/Controls.h"
#include "platform/vb/Form.h"
#include "platform/vb/PlainControlStyle.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace tylog::vb {

// ---- CommandButton -----------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::CommandButton, name, container, index) {
    auto* b = new QPushButton;
    // Keeps the button from becoming the one Enter presses when it has focus in a dialog.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this] { RaiseClick(); });
    attach(b);
    // A focus policy other than NoFocus lets setTabStop switch the control between StrongFocus and
    // ClickFocus later.
    b->setFocusPolicy(Qt::StrongFocus);
}

QString CommandButton::Caption() const { return static_cast<QPushButton*>(widget())->text(); }
void CommandButton::setCaption(const QString& c) {
    static_cast<QPushButton*>(widget())->setText(c);
    // The caption's text changed, so the fit worked out for the old text no longer holds.
    fitCaption();
}
void CommandButton::setPicture(const QPixmap& p) {
    static_cast<QPushButton*>(widget())->setIcon(QIcon(p));
    // With an icon set, captionBox returns false, so the caption is shown at FontSize with no
    // shrinking.
    fitCaption();
}

namespace {
// The part of a button, option or check box that the style draws the caption in.
QRectF styleTextArea(const QAbstractButton* b, QStyle::SubElement element) {
    // The option takes the widget's font, rectangle and state, plus its text, so the style's
    // rectangle matches what it would paint.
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
    // Example: a PM_ButtonMargin of 6 takes 3 pixels off each side, so the area is 6 pixels
    // narrower than the style's contents.
    return true;
}

// ---- OptionButton ------------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::OptionButton, name, container, index) {
    auto* r = new QRadioButton;
    r->setStyle(PlainControlStyle::Instance());
    // toggled fires for both checking and unchecking; only turning on raises Click, so a radio
    // losing its check to another in the group raises none.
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
        // The toggled(false) this emits raises no Click, and restoring exclusivity afterwards
        // leaves the group with no radio checked.
        radio()->setChecked(false);
        radio()->setAutoExclusive(true);
    }
}

// ---- CheckBox ----------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::CheckBox, name, container, index) {
    auto* c = new QCheckBox;
    c->setStyle(PlainControlStyle::Instance());
    // stateChanged fires only on a real change, so a setValue from code that changes the state
    // raises Click, while one that sets the same state raises nothing.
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
    // Unchecked maps to 0, Checked to 1 and PartiallyChecked to 2.
    switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int v) {
    auto* c = static_cast<QCheckBox*>(widget());
    // The partial state needs tristate on, and it stays on afterwards; any value but 1 or 2 clears
    // the box (5 gives Unchecked).
    if (v == 2) c->setTristate(true);
    c->setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

} // namespace tylog::vb
