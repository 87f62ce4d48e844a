/*
 * Checks how a designed form is fitted to the screen. The window is scaled by width/9600 across
 * and height/7200 down, centred, then raised 170, and each control is moved and resized by the
 * same ratios, with its font scaled by the smaller one. The test form holds one control of each
 * kind the walk treats differently. Its design geometry is recorded in Controls() order before
 * scaling, so each result is compared with its own start. Bad screens and oversized values must
 * show one "Form Resize Error" box and leave all geometry finite.
 */
#include "platform/vb/FormScaling.h"
#include "platform/vb/Controls.h"
#include "platform/vb/Form.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tylog;
using namespace tylog::testing;

namespace {

// One control of every kind the walk tells apart, at design values, and a timer it must skip.
class ScalingForm : public vb::Form {
public:
    // The window is designed at 6000 by 4500. The form keeps font 8.25, while every control is set
    // to 10 at the end, so form and control fonts can be told apart after scaling.
    ScalingForm() : vb::Form("ScalingForm") {
        Move(1200, 900, 6000, 4500);
        setFontSize(8.25);
        label.Move(120, 240, 1200, 285);
        text.Move(1440, 240, 1500, 285);
        button.Move(120, 3600, 1200, 405);
        list.Move(3000, 600, 1500, 1800);
        check.Move(120, 720, 1500, 255);
        option.Move(120, 1080, 1500, 255);
        frame.Move(120, 1500, 2400, 1200);
        inFrame.Move(120, 240, 900, 255);
        combo.Move(3000, 2520, 1500, 315);
        view.Move(4560, 600, 1200, 1500);
        // These 600 and 480 column widths scale by rx on the screen walk but stay as they are in
        // the plain walk.
        view.AddColumn("Call", 600);
        view.AddColumn("Time", 480);
        bareView.Move(4560, 2200, 1200, 900);
        image.Move(4800, 3300, 480, 480);
        line.SetPoints(100, 3000, 5800, 3100);
        for (vb::Control* c : Controls()) c->setFontSize(10);
    }
    vb::Label label{*this, "label"};
    vb::TextBox text{*this, "text"};
    vb::CommandButton button{*this, "button"};
    vb::ListBox list{*this, "list"};
    vb::CheckBox check{*this, "check"};
    vb::OptionButton option{*this, "option"};
    vb::Frame frame{*this, "frame"};
    // inFrame is placed in frame and must still scale by the same rule as any other option button.
    vb::OptionButton inFrame{*this, "inFrame", &frame};
    vb::ComboBox combo{*this, "combo"};
    vb::ListView view{*this, "view"};
    vb::ListView bareView{*this, "bareView"};
    vb::Image image{*this, "image"};
    vb::Line line{*this, "line"};
    vb::Timer timer{*this, "timer", 1000, false};
};

// A snapshot of one control's box and font, taken before scaling so results can be compared with
// design.
struct Geometry {
    double left, top, width, height, font;
};
Geometry Of(const vb::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height(), c.FontSize()}; }

// Results are narrowed to float before comparing, so the checks allow single-precision rounding.
float F(double v) { return static_cast<float>(v); }

// The screen size is in form units, with the ratios expected from it: rx is width/9600 and ry is
// height/7200. For example, 28800 by 16200 gives 3 and 2.25.
struct ScreenCase {
    double width, height;
    float rx, ry;
};

class ScaleFormToScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScaleFormToScreenTest, ScalesWindowAndEveryKindByItsRule) {
    const ScreenCase sc = GetParam();
    Fakes().screen.width = sc.width;
    Fakes().screen.height = sc.height;
    // Fonts use the smaller ratio: at 28800 by 16200 that is 2.25, so a 10-point control font
    // becomes 22.5.
    const float rx = sc.rx, ry = sc.ry, rf = std::min(rx, ry);

    ScalingForm f;
    std::vector<Geometry> design;
    // Recorded before scaling, in the same order the loop below walks, so design[i] belongs to
    // Controls()[i].
    for (vb::Control* c : f.Controls()) design.push_back(Of(*c));

    ScaleFormToScreen(f);

    EXPECT_FLOAT_EQ(F(f.Width()), F(6000 * rx));
    EXPECT_FLOAT_EQ(F(f.Height()), F(4500 * ry));
    // The window is centred across, and its top is 170 above the vertical centre.
    EXPECT_FLOAT_EQ(F(f.Left()), F((sc.width - f.Width()) / 2));
    EXPECT_FLOAT_EQ(F(f.Top()), F((sc.height - f.Height()) / 2 - 170));
    // The form's own font follows height alone and is checked in double precision. At 19200 by
    // 7200 it stays 8.25 even though rx is 2.
    EXPECT_DOUBLE_EQ(f.FontSize(), 8.25 * (sc.height / 7200));

    for (size_t i = 0; i < f.Controls().size(); ++i) {
        const vb::Control& c = *f.Controls()[i];
        const Geometry& d = design[i];
        SCOPED_TRACE(c.Name.toStdString());
        // A line has no box to scale; only its ends move, X by rx and Y by ry.
        if (c.kind() == vb::Kind::Line) {
            EXPECT_FLOAT_EQ(F(f.line.X1()), F(100 * rx));
            EXPECT_FLOAT_EQ(F(f.line.X2()), F(5800 * rx));
            EXPECT_FLOAT_EQ(F(f.line.Y1()), F(3000 * ry));
            EXPECT_FLOAT_EQ(F(f.line.Y2()), F(3100 * ry));
            continue;
        }
        EXPECT_FLOAT_EQ(F(c.Left()), F(d.left) * rx);
        EXPECT_FLOAT_EQ(F(c.Top()), F(d.top) * ry);
        EXPECT_FLOAT_EQ(F(c.Width()), F(d.width) * rx);
        // A combo box keeps its design height on every screen, and an image keeps its font.
        EXPECT_FLOAT_EQ(F(c.Height()), c.kind() == vb::Kind::ComboBox ? F(d.height) : F(d.height) * ry);
        EXPECT_FLOAT_EQ(F(c.FontSize()), c.kind() == vb::Kind::Image ? F(d.font) : F(d.font) * rf);
    }
    EXPECT_FLOAT_EQ(F(f.view.ColumnWidth(0)), 600 * rx);
    EXPECT_FLOAT_EQ(F(f.view.ColumnWidth(1)), 480 * rx);
    EXPECT_EQ(f.timer.Interval(), 1000);
    // A walk that succeeds shows no message box.
    EXPECT_TRUE(Fakes().dialogs.shown.isEmpty());
}

// The cases are the design screen, equal ratios, and unequal ratios both ways, e.g. 19200 by 7200
// scales across only.
INSTANTIATE_TEST_SUITE_P(Screens, ScaleFormToScreenTest,
                         ::testing::Values(ScreenCase{9600, 7200, 1, 1}, ScreenCase{15360, 11520, 1.6f, 1.6f},
                                           ScreenCase{19200, 15360, 2, 15360.0f / 7200.0f},
                                           ScreenCase{28800, 16200, 3, 2.25f}, ScreenCase{19200, 14400, 2, 2},
                                           ScreenCase{19200, 7200, 2, 1}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Each case is named by its screen, such as W9600xH7200.
                             return "W" + std::to_string(static_cast<int>(info.param.width)) + "xH" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST(ScaleFormToScreen, DesignScreenCentresAndRaisesTheWindow) {
    Fakes().screen.width = 9600;
    Fakes().screen.height = 7200;
    ScalingForm f;
    ScaleFormToScreen(f);
    // (9600 - 6000) / 2 = 1800 across and (7200 - 4500) / 2 - 170 = 1180 down. On the design
    // screen, controls keep their widths.
    EXPECT_DOUBLE_EQ(f.Left(), 1800);
    EXPECT_DOUBLE_EQ(f.Top(), 1180);
    EXPECT_DOUBLE_EQ(f.label.Width(), 1200);
}

TEST(ScaleFormToScreen, AWindowTallerThanTheScreenGetsANegativeTop) {
    Fakes().screen.width = 9600;
    Fakes().screen.height = 7200;
    ScalingForm f;
    f.setHeight(9000);
    ScaleFormToScreen(f);
    // (7200 - 9000) / 2 - 170 = -1070: the top is not clamped to the screen.
    EXPECT_DOUBLE_EQ(f.Top(), (7200.0 - 9000) / 2 - 170);
}

// The walk stops at the first control that fails. Controls before it stay scaled, later ones stay
// at design, and one error box names the failure.
TEST(ScaleFormToScreen, AFailureAtTheFifthControlLeavesTheFirstFourScaledAndTheRestAtDesign) {
    Fakes().screen.width = 19200;
    Fakes().screen.height = 14400;
    vb::Form f("Ten");
    std::vector<std::unique_ptr<vb::Label>> labels;
    for (int i = 0; i < 10; ++i) {
        labels.push_back(std::make_unique<vb::Label>(f, QString("Label%1").arg(i)));
        labels.back()->Move(100, 100 * i, 1000, 200);
    }
    // Twice this does not fit a single.
    labels[4]->setWidth(2e38);
    // Queues OK as the answer to the error box the failure shows.
    Fakes().dialogs.AnswerMsgBox(vbOK);

    ScaleFormToScreen(f);

    // At 19200 by 14400 both ratios are 2, so the first four widths go from 1000 to 2000.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(labels[i]->Width(), 2000) << i;
    EXPECT_DOUBLE_EQ(labels[4]->Height(), 400);      // scaled before the failing width
    EXPECT_FLOAT_EQ(F(labels[4]->Width()), 2e38f);   // left as it was, not infinite
    // The font is not scaled either, since the width fails before it.
    EXPECT_DOUBLE_EQ(labels[4]->FontSize(), 8.25);
    for (int i = 5; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(labels[i]->Width(), 1000) << i;
        EXPECT_DOUBLE_EQ(labels[i]->Top(), 100 * i) << i;
    }
    // Exactly one box is shown, with only an OK button, and the walk does not go on past it.
    ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
    EXPECT_EQ(Fakes().dialogs.shown[0].prompt, "Overflow");
    EXPECT_EQ(Fakes().dialogs.shown[0].title, "Form Resize Error");
    EXPECT_EQ(Fakes().dialogs.shown[0].buttons, vbOKOnly);
}

// Checks every value the walk can write for infinity or NaN: the form, each control, the line ends
// and the first column.
bool AllFinite(const ScalingForm& f) {
    for (double v : {f.Left(), f.Top(), f.Width(), f.Height(), f.FontSize()})
        if (!std::isfinite(v)) return false;
    for (const vb::Control* c : f.Controls())
        for (double v : {c->Left(), c->Top(), c->Width(), c->Height(), c->FontSize()})
            if (!std::isfinite(v)) return false;
    for (double v : {f.line.X1(), f.line.X2(), f.line.Y1(), f.line.Y2(), f.view.ColumnWidth(0)})
        if (!std::isfinite(v)) return false;
    return true;
}

// A zero side is reported as an invalid value, while NaN, infinity or a width beyond single range
// is reported as an overflow. In each case the form must stay finite.
TEST(ScaleFormToScreen, AnUnusableScreenTakesTheFailurePathAndNeverMakesInfiniteGeometry) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double width, height; const char* description; };
    const Case cases[] = {
        {0, 7200, "Invalid property value"},   // fonts would become 0 points
        {9600, 0, "Invalid property value"},
        {nan, 7200, "Overflow"},
        {9600, inf, "Overflow"},
        {1e39, 7200, "Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.height);
        // Each case starts from a cleared dialog record and a fresh form, so exactly one box is
        // expected per screen.
        Fakes().dialogs.Reset();
        Fakes().screen.width = c.width;
        Fakes().screen.height = c.height;
        Fakes().dialogs.AnswerMsgBox(vbOK);
        ScalingForm f;
        ScaleFormToScreen(f);
        EXPECT_TRUE(AllFinite(f));
        ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
        EXPECT_EQ(Fakes().dialogs.shown[0].title, "Form Resize Error");
        EXPECT_EQ(Fakes().dialogs.shown[0].prompt, c.description);
    }
}

// The plain walk: the kinds named move, resize and scale their font (lines their ends only); the rest
// stay as they were.
TEST(ScaleControlsOfKinds, ScalesOnlyTheKindsNamed) {
    ScalingForm f;
    std::vector<Geometry> design;
    for (vb::Control* c : f.Controls()) design.push_back(Of(*c));

    // The factors are 2 across, 3 down and 1.5 for fonts. Line is among the named kinds, but only
    // its ends change.
    ScaleControlsOfKinds(f, {vb::Kind::Label, vb::Kind::ListView, vb::Kind::Line}, {2}, {3}, {1.5});

    for (size_t i = 0; i < f.Controls().size(); ++i) {
        const vb::Control& c = *f.Controls()[i];
        const Geometry& d = design[i];
        SCOPED_TRACE(c.Name.toStdString());
        // Lines are left out of this check because their box stays at design while their ends are
        // checked below.
        const bool named = c.kind() == vb::Kind::Label || c.kind() == vb::Kind::ListView;
        EXPECT_DOUBLE_EQ(c.Left(), named ? d.left * 2 : d.left);
        EXPECT_DOUBLE_EQ(c.Top(), named ? d.top * 3 : d.top);
        EXPECT_DOUBLE_EQ(c.Width(), named ? d.width * 2 : d.width);
        EXPECT_DOUBLE_EQ(c.Height(), named ? d.height * 3 : d.height);
        EXPECT_DOUBLE_EQ(c.FontSize(), named ? d.font * 1.5 : d.font);
    }
    // The ends are 100 x 2 = 200, 3000 x 3 = 9000, 5800 x 2 = 11600 and 3100 x 3 = 9300.
    EXPECT_DOUBLE_EQ(f.line.X1(), 200);
    EXPECT_DOUBLE_EQ(f.line.Y1(), 9000);
    EXPECT_DOUBLE_EQ(f.line.X2(), 11600);
    EXPECT_DOUBLE_EQ(f.line.Y2(), 9300);
    EXPECT_DOUBLE_EQ(f.view.ColumnWidth(0), 600) << "column widths are the caller's";
}

// A percentage factor multiplies before it divides, as v * p / 100 does.
TEST(ScaleControlsOfKinds, APercentageIsAppliedAsTimesThenPer) {
    const ScaleFactor percent{83, 100};
    // The checks use exact equality, because times 83 then per 100 can round differently from one
    // multiply by 0.83. For example, 1135 must give exactly 1135 * 83 / 100.
    for (double v : {1135.0, 2970.0, 8.25, 0.1, 12345.678}) EXPECT_EQ(percent.of(v), v * 83 / 100) << v;
    vb::Form f("Plain");
    vb::TextBox t(f, "t");
    t.Move(1135, 2970, 1015, 285);
    // The same factor is given for across and down, so all four values are scaled by 83/100.
    ScaleControlGeometry(t, percent, percent);
    EXPECT_EQ(t.Left(), 1135.0 * 83 / 100);
    EXPECT_EQ(t.Top(), 2970.0 * 83 / 100);
    EXPECT_EQ(t.Width(), 1015.0 * 83 / 100);
    EXPECT_EQ(t.Height(), 285.0 * 83 / 100);
}

} // namespace
