/*
 * The frequency privileges window: a fixed design of six licence class buttons, a title, CW and
 * Phone keys, a rule line and a Done button, stretched over the desktop's work area when it loads.
 * Loading reads BandPlan.txt from the program folder into plan_ and, when the plan is complete,
 * shows the Extra class. Each class button calls ShowClass, which sets the title and rebuilds the
 * chart. The rebuild unloads every label of the three control arrays, then adds new ones from the
 * layout that LayOutPrivilegeChart works out from plan_, the window's size and the rule's height.
 */
#include "rig/BandPlanChart.h"
#include "core/ProcessState.h"
#include "platform/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "platform/vb/Color.h"
#include "platform/vb/Design.h"
#include "platform/vb/FormScaling.h"

#include <algorithm>
#include <cmath>

namespace tylog {

namespace {
const long kNavy = vb::RGB(0, 0, 128);

// Ties a button member to the class code and title it shows; the constructor wires each button's
// Click from this table.
struct ClassButton {
    vb::CommandButton frmBandPlanWindow::*button;
    const char* cls;
    const char* title;
};
constexpr ClassButton kClasses[] = {
    {&frmBandPlanWindow::Command1, "N", "Novice Frequency Privileges"},
    {&frmBandPlanWindow::Command2, "T", "Technician Frequency Privileges"},
    {&frmBandPlanWindow::Command3, "P", "Technician Plus Frequency Privileges"},
    {&frmBandPlanWindow::Command4, "G", "General Frequency Privileges"},
    {&frmBandPlanWindow::Command5, "A", "Advanced Frequency Privileges"},
    {&frmBandPlanWindow::Command6, "E", "Extra Frequency Privileges"},
};

// Fonts grow with the screen's width, at most half as large again.
double fontFactor() { return std::min(platform().screen->Width() / 9600.0, 1.5); }
} // namespace

frmBandPlanWindow::frmBandPlanWindow() : vb::Form("frmBandPlan") {
    const vb::ControlLook banner{.FontName = "Arial", .ForeColor = vb::vbWhite, .BackColor = kNavy};
    vb::ApplyDesign(*this, {.Caption = "Frequency Privileges", .ClientWidth = 9480, .ClientHeight = 6690, .BorderStyle = 1},
                    {
                        // control  caption  left  top   width height tab
                        {Command1, "Novice", 120, 80, 1035, 300, 0},
                        {Command2, "Technician", 1200, 80, 1035, 300, 1},
                        {Command3, "Tech +", 2280, 80, 1035, 300, 2},
                        {Command4, "General", 3360, 80, 1035, 300, 3},
                        {Command5, "Advanced", 4440, 80, 1035, 300, 4},
                        {Command6, "Extra", 5520, 80, 1035, 300, 5},
                        {Label2, "Privelages", 6600, 120, 2775, 255, {}, {.FontName = "Arial Narrow", .ForeColor = vb::vbWhite, .BackColor = kNavy}},
                        {Label1, "Frequencies Effective", 120, 400, 6375, 300, {}, banner},
                        {Label3, "CW", 6600, 420, 1335, 255, {}, {.ForeColor = vb::vbWhite}},
                        {Label4, "Phone", 8040, 420, 1335, 255},
                        {Line1, {}, 120, 720, 9360, 720},
                        {Command7, "Done", 4080, 6360, 1215, 300, 6},
                    });
    for (vb::Label* l : {&Label2, &Label3, &Label4}) l->setAlignment(2);
    for (const ClassButton& c : kClasses) {
        // The lambda holds its own copies of code and title, so each button keeps its class for
        // the window's life.
        const QString cls = c.cls, title = c.title;
        (this->*c.button).Click = [this, cls, title] { ShowClass(cls, title); };
    }
    Command7.Click = [this] { Hide(); };
    // As the cancel button, Done is clicked by the Escape key too.
    Command7.Cancel = true;
}

void frmBandPlanWindow::Form_Load() {
    fitToWorkArea();
    Label4.setBackColor(vb::vbGreen);
    Label3.setBackColor(vb::vbBlue);
    readPlan();
}

// The window covers the desktop's work area from its top left corner; its controls keep their places
// in it.
void frmBandPlanWindow::fitToWorkArea() {
    // Filled by FitToWorkArea with the stretch across and down; they are used only when it
    // succeeds.
    ScaleFactor x{1}, y{1};
    if (!FitToWorkArea(*this, &x, &y)) {
        qCDebug(lcRig) << "privileges chart: no usable work area, the window keeps its design";
        return;
    }
    // Fonts scale by fontFactor, not by x or y: a screen 12000 wide gives 1.25, one 14400 or wider
    // gives 1.5.
    ScaleControlsOfKinds(*this, {vb::Kind::CommandButton, vb::Kind::Label, vb::Kind::Line}, x, y, {fontFactor()});
}

void frmBandPlanWindow::readPlan() {
    try {
        // A read error leaves an empty plan, so the chart shows no privileges and the message
        // below appears.
        plan_ = ReadBandPlan(ReadAllBytes(FindNoCase(Folders.ProgramFolder, "BandPlan.txt")));
    } catch (const VbError& e) {
        qCDebug(lcRig) << "BandPlan.txt:" << e.Description;
        plan_ = {};
    }
    // Without a date the banner keeps its design caption.
    if (plan_.DateRead) Label1.setCaption("Frequencies Effective: " + plan_.EffectiveDate);
    if (!plan_.Complete) {
        // What was read stays: the class buttons draw from it.
        MsgBox("Band data not available.", vbOKOnly, "Band Data Not Available.");
        return;
    }
    // Opens on Extra, with the same title Command6 gives.
    ShowClass("E", "Extra Frequency Privileges");
}

void frmBandPlanWindow::ShowClass(const QString& cls, const QString& title) {
    Label2.setCaption(title);
    DrawPrivilegeChart(cls);
}

void frmBandPlanWindow::DrawPrivilegeChart(const QString& cls) {
    // Each array is emptied from its top index down, so the labels added below are numbered from 1
    // again.
    for (auto* labels : {&blbl, &bnlb, &priv})
        while (labels->Count() > 0) labels->Unload(labels->UBound());

    // The layout is in the window's current size, after fitToWorkArea has stretched it.
    const PrivilegeChart chart = LayOutPrivilegeChart(plan_, cls, Width(), Height(), Line1.Y1());
    const double f = fontFactor();
    auto add = [this](vb::ControlArray<vb::Label>& labels, const char* name, const ChartLabel& c) -> vb::Label& {
        // Count() + 1 gives each new label the next index: 1, 2, 3 after the arrays were emptied.
        vb::Label& l = labels.Add(*this, name, labels.Count() + 1);
        l.Move(c.Left, c.Top, c.Width, c.Height);
        l.setCaption(c.Caption);
        l.setToolTipText(c.ToolTip);
        l.setBorderStyle(1);
        l.setAlignment(2);
        return l;
    };
    for (const ChartLabel& c : chart.Bars) {
        vb::Label& bar = add(blbl, "blbl", c);
        // Black text on black makes a bar a solid strip; its tool tip still carries its caption.
        bar.setBackColor(vb::vbBlack);
        bar.setForeColor(vb::vbBlack);
    }
    for (const ChartLabel& c : chart.Tags) {
        vb::Label& tag = add(bnlb, "bnlb", c);
        tag.setBackColor(vb::vbYellow);
        tag.setForeColor(vb::vbBlack);
        tag.setFontName("ARIAL");
        tag.setFontBold(true);
        // At a factor of 1.25 a tag is 10 points and a segment below 8.75.
        tag.setFontSize(8 * f);
    }
    for (const ChartLabel& c : chart.Segments) {
        vb::Label& seg = add(priv, "priv", c);
        seg.setBackColor(c.CW ? vb::vbBlue : vb::vbGreen);
        seg.setForeColor(c.CW ? vb::vbWhite : vb::vbBlack);
        seg.setFontName("ARIAL NARROW");
        seg.setFontSize(7 * f);
        // Brought to the front, so a segment lies over bars and tags it overlaps.
        seg.ZOrder(0);
        // A segment too narrow for its edges at a size that can be read shows none: its tool tip
        // gives them.
        if (seg.ShownFontSize() < vb::SmallestReadableShare * seg.FontSize()) seg.setCaption({});
    }
}

void ShowBandPrivileges() {
    // A modal Show returns only once the window is hidden, by Done or Escape; the window is then
    // unloaded if still loaded.
    frmBandPlan().Show(vb::vbModal);
    if (auto* chart = vb::IfLoaded<frmBandPlanWindow>()) vb::Unload(*chart);
}

} // namespace tylog
