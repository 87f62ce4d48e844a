/*
 * Form6Window lets the user pick the two colours shown for multipliers, one for those still
 * remaining and one for those worked. Each button opens the platform colour dialog and writes the
 * choice straight into Station.RemainingColor or Station.WorkedColor, repainting its sample label.
 * Form_Load scales and centres the window to the screen, then paints both samples from Station.
 * Done only hides the window, so nothing else needs saving here.
 */
#include "logtools/ColorChooser.h"
#include "core/ProcessState.h"
#include "platform/Platform.h"
#include "platform/vb/Design.h"

namespace tylog {

namespace {
// The colour dialog starts from the current colour, and Cancel keeps it.
void ChooseColor(std::int32_t& color, vb::Label& sample) {
    // The dialog opens on the current colour; when ShowColor returns false (Cancel), both the
    // colour and the sample keep their old values.
    long chosen = color;
    if (!platform().dialogs->ShowColor(chosen)) return;
    color = static_cast<std::int32_t>(chosen);
    sample.setForeColor(chosen);
}
} // namespace

Form6Window::Form6Window() : vb::Form("Form6") {
    const vb::ControlLook sample{.FontName = "Arial", .FontSize = 9};
    vb::ApplyDesign(*this, {.Caption = " Modify Multiplier Color Selections", .ClientWidth = 5595, .ClientHeight = 2115},
                    {
                        // control  caption                                left  top   width height tab
                        {Command1, "Change \"Remaining\" Color", 120, 120, 2535, 495, 0},
                        {Command3, "Change \"Worked\" Color", 2880, 120, 2535, 495, 1},
                        {Label2, "Appearance of multiplier remaining", 480, 840, 1935, 495, {}, sample},
                        {Label1, "Appearance of multiplier worked", 3240, 840, 1935, 495, {}, sample},
                        {Line2, {}, 2760, 0, 2760, 1440},
                        {Line1, {}, 120, 1440, 5520, 1440},
                        {Command6, "Done", 2160, 1680, 1095, 375, 2},
                    });

    Command1.Click = [this] { Command1_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    // Esc runs Done too, so it also just hides the window.
    Command6.Cancel = true;
}

void Form6Window::Form_Load() {
    // Scaled like every window, but centred exactly and with every font by the horizontal ratio.
    Screen& screen = *platform().screen;
    const float sw = static_cast<float>(screen.Width()), sh = static_cast<float>(screen.Height());
    // The design is laid out against a 9600 by 7200 screen; a screen reporting 19200 by 14400
    // gives rx = ry = 2, doubling every position and size.
    const float rx = sw / 9600.0f, ry = sh / 7200.0f;
    const float w = static_cast<float>(Width()) / 9600.0f * sw;
    const float h = static_cast<float>(Height()) / 7200.0f * sh;
    // The window is centred: half of the space left over on each axis goes before it.
    Move((sw - w) / 2, (sh - h) / 2, w, h);
    setFontSize(FontSize() * rx);
    for (vb::Control* c : Controls()) {
        // Lines are moved by scaling their end points, and they skip the font step below.
        if (c->kind() == vb::Kind::Line) {
            auto* l = static_cast<vb::Line*>(c);
            l->SetPoints(static_cast<float>(l->X1()) * rx, static_cast<float>(l->Y1()) * ry,
                         static_cast<float>(l->X2()) * rx, static_cast<float>(l->Y2()) * ry);
            continue;
        }
        c->Move(static_cast<float>(c->Left()) * rx, static_cast<float>(c->Top()) * ry,
                static_cast<float>(c->Width()) * rx, static_cast<float>(c->Height()) * ry);
        // Fonts scale by the horizontal ratio only, even on screens with a different aspect.
        c->setFontSize(static_cast<float>(c->FontSize()) * rx);
    }

    // The samples are painted after scaling, from the colours currently held in Station.
    Label1.setForeColor(Station.WorkedColor);
    Label2.setForeColor(Station.RemainingColor);
}

void Form6Window::Command1_Click() { ChooseColor(Station.RemainingColor, Label2); }

void Form6Window::Command3_Click() { ChooseColor(Station.WorkedColor, Label1); }

void Form6Window::Command6_Click() { Hide(); }

} // namespace tylog
