/*
 * Scales a window laid out for the design screen to the real screen, in two ways.
 * ScaleFormToScreen works in checked single precision: it sizes the form by screen-to-design
 * ratios, places it above the centre, scales its font, then walks every control with one set of
 * ratios. Any VbError stops the walk and is shown in a message box, and properties set before it
 * stay changed. The other functions apply ScaleFactor values in double precision without checks:
 * FitToWorkArea yields growth factors, ScaleControlsOfKinds filters controls by kind, and
 * ScaleToolWindow combines these for tool windows.
 */
#include "platform/vb/FormScaling.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/VbError.h"
#include "platform/vb/Controls.h"
#include "platform/vb/Form.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tylog {

namespace {

// Subtracted from the centred top, so the form sits this far above the middle of the screen.
constexpr float kRaiseAboveCentre = 170;

// The arithmetic is single precision. C++ raises nothing on overflow or a division by zero, so each
// result is checked here: a window never gets infinite or undefined geometry, and the failure goes
// to the message box instead.
float checked(double v) {
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw VbError(VbError::Overflow, "Overflow");
    return static_cast<float>(v);
}

float divide(float a, float b) {
    // A zero divisor throws before dividing, so no NaN or infinity is ever formed: 0 / 0 reports
    // Overflow, and any other numerator reports Division by zero.
    if (b == 0) {
        if (a == 0) throw VbError(VbError::Overflow, "Overflow");
        throw VbError(VbError::DivisionByZero, "Division by zero");
    }
    return checked(static_cast<double>(a) / b);
}

// Both operands are rounded to float and multiplied in float. An overflowing product becomes
// infinity, which checked turns into an Overflow error.
float mul(double a, double b) { return checked(static_cast<float>(a) * static_cast<float>(b)); }

// Sizes and font sizes cannot be negative; a font of 0 points cannot be shown.
float size(float v) {
    if (v < 0) throw VbError(380, "Invalid property value");
    return v;
}
double fontSize(double v) {
    if (!std::isfinite(v) || v <= 0) throw VbError(380, "Invalid property value");
    return v;
}

// Only these kinds get position, size and font scaled. Lines and list view columns have their own
// steps below, and every other kind is left untouched.
bool scalesGeometry(vb::Kind k) {
    switch (k) {
    case vb::Kind::Label:
    case vb::Kind::TextBox:
    case vb::Kind::CommandButton:
    case vb::Kind::ListBox:
    case vb::Kind::CheckBox:
    case vb::Kind::OptionButton:
    case vb::Kind::Frame:
    case vb::Kind::ComboBox:
    case vb::Kind::ListView:
    case vb::Kind::Image:
        return true;
    default:
        return false;
    }
}

// Ratios of one walk over the controls: horizontal, vertical and font.
struct Ratios {
    float x, y, font;
};

// Not ScaleControlGeometry: this walk is checked single precision, and sets each property on its own,
// so a failure leaves the ones before it scaled.
void scaleControl(vb::Control& c, const Ratios& r) {
    const vb::Kind k = c.kind();
    if (scalesGeometry(k)) {
        // A combo box keeps its height, and an image gets no font scaling.
        if (k != vb::Kind::ComboBox) c.setHeight(size(mul(c.Height(), r.y)));
        c.setLeft(mul(c.Left(), r.x));
        c.setTop(mul(c.Top(), r.y));
        c.setWidth(size(mul(c.Width(), r.x)));
        if (k != vb::Kind::Image) c.setFontSize(fontSize(mul(c.FontSize(), r.font)));
    }
    if (k == vb::Kind::Line) {
        auto& l = static_cast<vb::Line&>(c);
        l.setX1(mul(l.X1(), r.x));
        l.setX2(mul(l.X2(), r.x));
        l.setY1(mul(l.Y1(), r.y));
        l.setY2(mul(l.Y2(), r.y));
    }
    if (k == vb::Kind::ListView) {
        auto& lv = static_cast<vb::ListView&>(c);
        // List view columns follow the horizontal ratio, after the generic branch has already
        // scaled the view itself.
        for (int i = 0; i < lv.ColumnCount(); ++i) lv.setColumnWidth(i, size(mul(lv.ColumnWidth(i), r.x)));
    }
}

void walkControls(vb::Form& frm, const Ratios& r) {
    // The collection is taken once, as the count is.
    const std::vector<vb::Control*> controls = frm.Controls();
    for (vb::Control* c : controls) scaleControl(*c, r);
}

void showFailure(const VbError& e) { MsgBox(e.Description, vbOKOnly, "Form Resize Error"); }

} // namespace

void ScaleFormToScreen(vb::Form& frm) {
    try {
        Screen& screen = *platform().screen;
        const float sw = checked(screen.Width());
        const float sh = checked(screen.Height());
        // Width is scaled before Left is computed, because Left reads it back. Example: 4800 wide
        // / 9600 × a 19200 screen = 9600.
        frm.setWidth(size(mul(divide(checked(frm.Width()), DesignScreenWidth), sw)));
        frm.setHeight(size(mul(divide(checked(frm.Height()), DesignScreenHeight), sh)));
        // With the example numbers, (19200 - 9600) / 2 = 4800, which centres the form
        // horizontally.
        frm.setLeft(checked((static_cast<double>(sw) - static_cast<float>(frm.Width())) / 2));
        frm.setTop(checked((static_cast<double>(sh) - static_cast<float>(frm.Height())) / 2 - kRaiseAboveCentre));
        // The form's own font follows the vertical ratio alone. It is computed in double
        // precision, and fontSize still rejects a non-finite or non-positive result.
        frm.setFontSize(fontSize(frm.FontSize() * (static_cast<double>(sh) / DesignScreenHeight)));

        const float rx = divide(sw, DesignScreenWidth);
        const float ry = divide(sh, DesignScreenHeight);
        // Control fonts take the smaller ratio, so text grows no more than either direction. With
        // rx 2 and ry 1.5, fonts grow by 1.5.
        walkControls(frm, Ratios{rx, ry, ry < rx ? ry : rx});
    } catch (const VbError& e) {
        showFailure(e);
    }
}

void ScaleControlGeometry(vb::Control& c, ScaleFactor x, ScaleFactor y) {
    if (c.kind() == vb::Kind::Line) {
        auto& l = static_cast<vb::Line&>(c);
        l.SetPoints(x.of(l.X1()), y.of(l.Y1()), x.of(l.X2()), y.of(l.Y2()));
    } else {
        c.Move(x.of(c.Left()), y.of(c.Top()), x.of(c.Width()), y.of(c.Height()));
    }
}

void ScaleControlsOfKinds(vb::Form& frm, std::initializer_list<vb::Kind> kinds, ScaleFactor x, ScaleFactor y,
                          ScaleFactor font) {
    for (vb::Control* c : frm.Controls()) {
        if (std::find(kinds.begin(), kinds.end(), c->kind()) == kinds.end()) continue;
        ScaleControlGeometry(*c, x, y);
        if (c->kind() != vb::Kind::Line) c->setFontSize(font.of(c->FontSize()));
    }
}

bool UsableSize(double v) { return std::isfinite(v) && v > 0; }

bool FitToWorkArea(vb::Form& form, ScaleFactor* x, ScaleFactor* y) {
    const double oldW = form.Width(), oldH = form.Height();
    const QRectF area = platform().screen->WorkArea();
    if (!UsableSize(oldW) || !UsableSize(oldH) || !UsableSize(area.width()) || !UsableSize(area.height()))
        return false;
    // The factors use the size the form reports after the move, over its old size. Example: 800
    // wide grown to 1200 gives {1200, 800}, which is 1.5.
    form.Move(0, 0, area.width(), area.height());
    *x = {form.Width(), oldW};
    *y = {form.Height(), oldH};
    return true;
}

void ScaleToolWindow(vb::Form& form, const QRectF& area, double screenWidth) {
    const double rx = area.width() / 9600.0;
    const double ry = area.height() / 7200.0;
    // The control font ratio is capped. A screen 19200 wide would give 2, but it is held to 1.5.
    const double rf = std::min(screenWidth / 9600.0, 1.5);

    const double w = form.Width() * rx;
    const double h = form.Height() * ry;
    // The left and top offsets centre the window within the area itself, not within the whole
    // screen.
    form.Move(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    // The form font follows the new width, not rx. Example: 4800 wide with rx 2 gives w 9600, so
    // the font is unchanged.
    form.setFontSize(form.FontSize() * w / 9600.0);

    using vb::Kind;
    ScaleControlsOfKinds(form,
                         {Kind::CheckBox, Kind::OptionButton, Kind::Frame, Kind::ListBox, Kind::CommandButton,
                          Kind::TextBox, Kind::Label, Kind::Line},
                         {rx}, {ry}, {rf});
}

} // namespace tylog
