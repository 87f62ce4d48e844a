/*
 * Builds the simpler controls: a frame whose title waits until it is shown, an image label, and a
 * line drawn in a widget sized around its two points. LoadPicture reads and decodes picture files
 * and raises VbError on failure. Timer and Menu are not Controls but QObjects owned by the form.
 * Timer forwards to an EngineTimer, and Menu maps each item onto a QAction in the menu bar or in a
 * submenu made on demand.
 */
#include "platform/vb/Controls.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "platform/vb/Color.h"
#include "platform/vb/Form.h"
#include "platform/vb/PlainControlStyle.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tylog::vb {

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
        // A hidden frame only stores the caption; showEvent gives it to the group box.
        if (isVisible()) setTitle(c);
    }

protected:
    void showEvent(QShowEvent* e) override {
        // The comparison skips setting an unchanged title, which would measure it again.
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
// BorderStyle 0 makes the frame flat; any other value draws its border.
void Frame::setBorderStyle(int s) { static_cast<QGroupBox*>(widget())->setFlat(s == 0); }

// ---- Image -------------------------------------------------------------------------------------

Image::Image(Form& form, const QString& name, Control* container, int index)
    : Control(form, Kind::Image, name, container, index) {
    auto* l = new QLabel;
    // Stretch is only applied when a picture is set, so changing it later takes effect at the next
    // setPicture.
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

// A null pixmap counts as no picture.
bool Image::HasPicture() const { return !static_cast<QLabel*>(widget())->pixmap().isNull(); }

QPixmap LoadPicture(const QString& path) {
    // Read as a regular file only, so that a picture's path naming a named pipe cannot block.
    QByteArray bytes;
    QString why;
    const FileFailure failure = ReadRegularFile(path, &bytes, &why);
    // Mapping: a missing file gives FileNotFound, any other read failure gives PathFileAccess with
    // the reason, and bytes Qt cannot decode give error 481.
    if (failure == FileFailure::Missing) throw VbError(VbError::FileNotFound, "File not found");
    if (failure != FileFailure::None) throw VbError(VbError::PathFileAccess, "Path/File access error: " + why);
    QPixmap p;
    if (!p.loadFromData(bytes)) throw VbError(481, "Invalid picture");
    return p;
}

// ---- Line --------------------------------------------------------------------------------------

class LineWidget : public QWidget {
public:
    // Mouse events go through to whatever lies under the line.
    explicit LineWidget(Line* owner) : owner_(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(ToQColor(owner_->BorderColor()), owner_->BorderWidth);
        // Style 2 is dashed and 3 is dotted; any other value stays solid.
        if (owner_->BorderStyle == 2) pen.setStyle(Qt::DashLine);
        else if (owner_->BorderStyle == 3) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        Screen& s = *platform().screen;
        const double tx = s.TwipsPerPixelX(), ty = s.TwipsPerPixelY();
        // This origin is the widget's top-left pixel as applyGeometry places it, so subtracting it
        // maps the endpoints into the widget. Example: X1 150 and X2 600 at 15 twips per pixel
        // give origin 9, so the endpoints fall at 1 and 31.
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
    // Line's own applyGeometry places the widget from these points, not from
    // Left/Top/Width/Height.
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
    // The widget starts one pixel before the line's start and is three pixels longer than its
    // span. Example: a span of 450 twips at 15 twips per pixel gives 30 + 3 = 33 pixels.
    const int x = static_cast<int>(std::floor(std::min(x1_, x2_) / tx)) - 1;
    const int y = static_cast<int>(std::floor(std::min(y1_, y2_) / ty)) - 1;
    const int w = static_cast<int>(std::ceil(std::fabs(x2_ - x1_) / tx)) + 3;
    const int h = static_cast<int>(std::ceil(std::fabs(y2_ - y1_) / ty)) + 3;
    widget()->setGeometry(x, y, w, h);
    widget()->update();
}

// ---- Timer -------------------------------------------------------------------------------------

Timer::Timer(Form& form, const QString& name, int interval, bool enabled)
    : QObject(&form), Name(name), timer_(new EngineTimer(name, this)) {
    setObjectName(name);
    // The engine timer calls through this control's Tick, so a handler set after construction is
    // still the one run.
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
    // A top-level item goes straight into the form's menu bar.
    action_ = form.menuBar()->addAction(caption);
    connect(action_, &QAction::triggered, this, [this] { triggered(); });
}

Menu::Menu(Menu& parent, const QString& name, const QString& caption)
    : QObject(&parent), Name(name), form_(parent.form_), parent_(&parent) {
    setObjectName(name);
    // A caption of "-" makes a separator with no triggered connection, so it never raises Click.
    if (caption == "-") {
        action_ = parent.ensureMenu()->addSeparator();
        return;
    }
    action_ = parent.ensureMenu()->addAction(caption);
    connect(action_, &QAction::triggered, this, [this] { triggered(); });
}

QMenu* Menu::ensureMenu() {
    if (!menu_) {
        // The submenu is made when the first child or separator is added, titled with the item's
        // text as it is then; setCaption keeps both in step.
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
    // Menu is not a Control, so it uses the free RunHandler with its own object.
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
    // Any setChecked call makes the item checkable from then on, so later clicks take the
    // flip-back path in triggered.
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
    // Adding the action to the form as well keeps its shortcut active anywhere in that window.
    form_.addAction(action_);
}

} // namespace tylog::vb
