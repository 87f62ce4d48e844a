// Esc in every tool window, pressed where the window puts the focus when it opens: a window with a Done
// or Close button goes as that button takes it (hidden, still loaded); one without closes as its close
// box does; a dialog whose Done commits a change leaves it undone.
#include "core/ProcessState.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "keying/CodePractice.h"
#include "keying/PhoneFrm.h"
#include "keying/WinKeySetup.h"
#include "logtools/ColorChooser.h"
#include "logtools/CountyChange.h"
#include "logtools/CountyList.h"
#include "logtools/CountyMapTY.h"
#include "logtools/DECabrilloIn.h"
#include "logtools/DEEditInfrm.h"
#include "logtools/DEEditOut.h"
#include "logtools/GraphQSO.h"
#include "logtools/HelpWindow.h"
#include "rig/BandPlanChart.h"
#include "rig/FrequencyTest.h"
#include "rig/RigControlfrm.h"
#include "rig/RigTune.h"
#include "spotting/SpectrumMap.h"
#include "tests/app/WindowsFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace tylog::testing {

namespace {

// AsDone means the window is hidden but still loaded after Esc. AsCloseBox means it is unloaded.
enum class EscGoes { AsDone, AsCloseBox };

// name labels the trace, and open returns the window.
struct EscCase {
    const char* name;
    std::function<vb::Form&()> open;
    EscGoes goes;
    // Typed into the window before Esc, and what must stand after it; both may be empty.
    std::function<void(vb::Form&)> edit = {};
    // An empty std::function tests false, so a case without edit or kept skips that step.
    std::function<void()> kept = {};
};

class ToolWindowEscTest : public WindowsFixture {};

TEST_F(ToolWindowEscTest, EscLeavesEveryToolWindowAsItsDoneOrCloseBoxWould) {
    Station.RigType = "None"; // the radio window's Done then starts no poll
    const EscCase cases[] = {
        {"out-of-state editor", [] () -> vb::Form& { return DEEditOut(); }, EscGoes::AsCloseBox,
         [](vb::Form&) { QTest::keyClicks(DEEditOut().txtEditCall.widget(), "XX"); },
         [] { EXPECT_EQ(ContactLog.Rec[1].Call, "K1ABC"); }},
        {"in-state editor", [] () -> vb::Form& { return DEEditInfrm(); }, EscGoes::AsCloseBox,
         [](vb::Form&) { QTest::keyClicks(DEEditInfrm().txtEditCall.widget(), "XX"); },
         [] { EXPECT_EQ(ContactLog.Rec[1].Call, "K1ABC"); }},
        {"submission", [] () -> vb::Form& { return DECabrilloIn(); }, EscGoes::AsDone},
        {"county change", [] () -> vb::Form& { return frmCountyChange(); }, EscGoes::AsCloseBox,
         [](vb::Form&) { frmCountyChange().Text1.setText("Ashford"); },
         [] { EXPECT_EQ(Station.CurrentCounty, "Larkmoor"); }},
        {"rover counties", [] () -> vb::Form& { return frmCountyChangeRover(); }, EscGoes::AsDone,
         [](vb::Form&) {
             // Return in Text1 puts the typed county in List1. The focus is put back on Text1 so
             // Esc is pressed in the box. One entry remaining afterwards shows that Esc, though it
             // goes as Done, does not undo the list.
             frmCountyChangeRoverWindow& rover = frmCountyChangeRover();
             rover.Text1.setText("Larkmoor");
             QTest::keyClick(rover.Text1.widget(), Qt::Key_Return);
             rover.Text1.SetFocus();
         },
         [] { EXPECT_EQ(frmCountyChangeRover().List1.ListCount(), 1); }},
        {"county list", [] () -> vb::Form& { return frmCountyList(); }, EscGoes::AsCloseBox},
        {"county map", [] () -> vb::Form& { return CountyMapTY(); }, EscGoes::AsCloseBox},
        {"rate graph", [] () -> vb::Form& { return GraphQSO(); }, EscGoes::AsCloseBox},
        {"help", [] () -> vb::Form& { return Form5(); }, EscGoes::AsDone},
        {"colours", [] () -> vb::Form& { return Form6(); }, EscGoes::AsDone},
        {"CW keyer", [] () -> vb::Form& { return CWFrm(); }, EscGoes::AsDone},
        {"voice keyer", [] () -> vb::Form& { return PhoneFrm(); }, EscGoes::AsDone},
        {"voice navigation", [] () -> vb::Form& { return BlindFrm(); }, EscGoes::AsDone},
        {"external keyer", [] () -> vb::Form& { return frmWinKey(); }, EscGoes::AsDone},
        {"code practice", [] () -> vb::Form& { return frmCodePractice(); }, EscGoes::AsCloseBox},
        {"radio", [] () -> vb::Form& { return RigControlfrm(); }, EscGoes::AsDone},
        {"frequency test", [] () -> vb::Form& { return frmFrequencyTest(); }, EscGoes::AsCloseBox},
        {"tuning keypad", [] () -> vb::Form& { return frmRigTune(); }, EscGoes::AsDone},
        {"band privileges", [] () -> vb::Form& { return frmBandPlan(); }, EscGoes::AsDone},
        {"spectrum map", [] () -> vb::Form& { return SpectrumMap(); }, EscGoes::AsCloseBox},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer becomes null if the form is destroyed. The later "form &&" checks can then
        // tell an unloaded window from a hidden one without touching a deleted object.
        QPointer<vb::Form> form(&c.open());
        ShowActive(*form);
        if (c.edit) c.edit(*form);
        // Esc goes to the focused widget when it lies in this window. Otherwise it goes to the
        // form's client area, so a window that gives the focus to nothing still gets the key.
        QWidget* focus = QApplication::focusWidget();
        const bool inWindow = focus && form->isAncestorOf(focus);
        QTest::keyClick(inWindow ? focus : form->client(), Qt::Key_Escape);
        EXPECT_FALSE(form && form->isVisible());
        EXPECT_EQ(form && form->IsLoaded(), c.goes == EscGoes::AsDone);
        if (c.kept) c.kept();
        // Forms are discarded after every case, so a window that one case left hidden but loaded
        // opens fresh in any later case.
        vb::DiscardAllForms();
    }
}

} // namespace

} // namespace tylog::testing
