// Every caption of every window, whole at the screen sizes operators have: for each window and each
// size, each label's, button's, option's and check box's text (the hidden ones' too, once shown)
// fits the part of its box it is drawn in, by the metrics of the font the widget draws it in.
#include "app/LogoWindow.h"
#include "app/StationSetupWindow.h"
#include "core/ProcessState.h"
#include "core/ReferenceTables.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "keying/CodePractice.h"
#include "keying/PhoneFrm.h"
#include "keying/WinKeySetup.h"
#include "logging/Infrm.h"
#include "logging/Outfrm.h"
#include "logstore/ContactLog.h"
#include "logstore/CountyTable.h"
#include "logtools/ColorChooser.h"
#include "logtools/CountyChange.h"
#include "logtools/CountyList.h"
#include "logtools/CountyMapTY.h"
#include "logtools/DECabrilloIn.h"
#include "logtools/DEEditInfrm.h"
#include "logtools/DEEditOut.h"
#include "logtools/GraphQSO.h"
#include "logtools/HelpWindow.h"
#include "platform/vb/Controls.h"
#include "rig/BandPlanChart.h"
#include "rig/FrequencyTest.h"
#include "rig/RigControlfrm.h"
#include "rig/RigTune.h"
#include "spotting/PacketSpotfrm.h"
#include "spotting/SpectrumMap.h"
#include "tests/app/WindowsFixture.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTreeWidget>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <functional>

namespace tylog::testing {

namespace {

struct ScreenSize {
    int width, height;     // pixels, at 15 twips each
    int taskbar = 0;       // pixels of the screen's height the taskbar takes
    const char* name;
};

const ScreenSize kSizes[] = {
    {1024, 768, 0, "1024x768"},
    {1280, 1024, 0, "1280x1024"},
    {1366, 768, 0, "1366x768"},
    {1366, 768, 40, "1366x768 less a taskbar"},
    {1920, 1080, 0, "1920x1080"},
};

// The columns of a list whose heading is cut, or which lie beyond the list's right edge: "" when
// every column shows whole with its heading.
QString ColumnsCut(const vb::ListView& list) {
    const QHeaderView* header = list.tree()->header();
    const QFontMetricsF fm(header->font(), header);
    const double margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int room = list.tree()->viewport()->width();
    QStringList cut;
    for (int i = 0; i < header->count(); ++i) {
        const int width = header->sectionSize(i);
        if (header->isSectionHidden(i) || width == 0) continue;
        const QString heading = list.ColumnText(i);
        const double needed = fm.horizontalAdvance(heading) + margins;
        const int right = header->sectionPosition(i) + width;
        if (needed > width || right > room)
            cut << QString("\"%1\" needs %2 px, has %3 px ending at %4 of %5").arg(heading).arg(needed, 0, 'f', 1)
                       .arg(width).arg(right).arg(room);
    }
    return cut.isEmpty() ? QString() : list.Name + " columns: " + cut.join("; ");
}

// What of a caption does not show: "" when the whole text lies inside the area it is drawn in.
QString Overflow(const vb::Control& c) {
    QWidget* w = c.widget();
    QString text;
    QRectF area;
    int flags = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        text = l->text();
        area = l->contentsRect();
        flags = l->wordWrap() ? Qt::TextWordWrap : 0;
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        text = b->text();
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        const QStyle::SubElement element = c.kind() == vb::Kind::CommandButton  ? QStyle::SE_PushButtonContents
                                           : c.kind() == vb::Kind::OptionButton ? QStyle::SE_RadioButtonContents
                                                                                : QStyle::SE_CheckBoxContents;
        area = b->style()->subElementRect(element, &opt, b);
        flags = Qt::TextShowMnemonic;
    } else if (c.kind() == vb::Kind::ListView) {
        // The spot list scrolls sideways by design: its Comments column alone is wider than it.
        if (c.Name == "txtDX") return {};
        return ColumnsCut(static_cast<const vb::ListView&>(c));
    } else {
        return {};
    }
    if (text.isEmpty()) return {};
    const QFontMetricsF fm(w->font(), w);
    const QRectF needed = fm.boundingRect(QRectF(0, 0, area.width(), 1e6), flags, text);
    if (needed.width() <= area.width() && needed.height() <= area.height()) return {};
    return QString("%1%2 \"%3\": needs %4 x %5 px, has %6 x %7")
        .arg(c.Name, c.Index >= 0 ? QString("(%1)").arg(c.Index) : QString(), text)
        .arg(needed.width(), 0, 'f', 1)
        .arg(needed.height(), 0, 'f', 1)
        .arg(area.width())
        .arg(area.height());
}

// Each window as the program opens it; the logging windows also as they stand with the clock running.
struct WindowCase {
    const char* name;
    std::function<vb::Form&()> open;
};

vb::Form& OpenLoggingWindow(LoggingWindow& w) {
    ShowActive(w);
    tylog::Run.TimeOnRunning = false;
    w.cmdLogOn.RaiseClick(); // the longer caption, `Log "Time Off"`
    EXPECT_EQ(w.cmdLogOn.Caption(), TimeOffCaption);
    return w;
}

const WindowCase kWindows[] = {
    {"logo", [] () -> vb::Form& { return frmQ7BZWLogo(); }},
    {"station setup", [] () -> vb::Form& { return frmStationID(); }},
    {"out-of-state logging", [] () -> vb::Form& {
         Station.OutOfStateFlag = 1;
         Fakes().dialogs.AnswerMsgBox(vbYes);
         return OpenLoggingWindow(Outfrm());
     }},
    {"in-state logging", [] () -> vb::Form& {
         Station.OutOfStateFlag = 0;
         Fakes().dialogs.AnswerMsgBox(vbYes);
         return OpenLoggingWindow(Infrm());
     }},
    {"in-state logging, rover", [] () -> vb::Form& {
         Station.OutOfStateFlag = 0;
         Station.RoverFlag = 1; // the recent contacts' list takes the County Sent column
         Fakes().dialogs.AnswerMsgBox(vbYes);
         return OpenLoggingWindow(Infrm());
     }},
    {"out-of-state editor", [] () -> vb::Form& { return DEEditOut(); }},
    {"in-state editor", [] () -> vb::Form& { return DEEditInfrm(); }},
    {"submission", [] () -> vb::Form& { return DECabrilloIn(); }},
    {"county change", [] () -> vb::Form& { return frmCountyChange(); }},
    {"rover counties", [] () -> vb::Form& { return frmCountyChangeRover(); }},
    {"county list", [] () -> vb::Form& { return frmCountyList(); }},
    {"county map", [] () -> vb::Form& { return CountyMapTY(); }},
    {"rate graph", [] () -> vb::Form& { return GraphQSO(); }},
    {"help", [] () -> vb::Form& { return Form5(); }},
    {"colours", [] () -> vb::Form& { return Form6(); }},
    {"CW keyer", [] () -> vb::Form& { return CWFrm(); }},
    {"voice keyer", [] () -> vb::Form& { return PhoneFrm(); }},
    {"voice navigation", [] () -> vb::Form& { return BlindFrm(); }},
    {"external keyer", [] () -> vb::Form& { return frmWinKey(); }},
    {"code practice", [] () -> vb::Form& { return frmCodePractice(); }},
    {"radio", [] () -> vb::Form& { return RigControlfrm(); }},
    {"frequency test", [] () -> vb::Form& { return frmFrequencyTest(); }},
    {"tuning keypad", [] () -> vb::Form& { return frmRigTune(); }},
    {"band privileges", [] () -> vb::Form& { return frmBandPlan(); }},
    {"spotting", [] () -> vb::Form& { return PacketSpotfrm(); }},
    {"spectrum map", [] () -> vb::Form& { return SpectrumMap(); }},
};

class CaptionFitTest : public WindowsFixture {};

TEST_F(CaptionFitTest, EveryCaptionOfEveryWindowIsWholeAtEveryScreenSize) {
    for (const ScreenSize& size : kSizes) {
        for (const WindowCase& window : kWindows) {
            SCOPED_TRACE(std::string(window.name) + " at " + size.name);
            Fakes().screen.width = size.width * 15.0;
            Fakes().screen.height = size.height * 15.0;
            Fakes().screen.workArea = QRectF(0, 0, size.width * 15.0, (size.height - size.taskbar) * 15.0);
            Station.TaskbarOption = size.taskbar > 0 ? 1 : 0;
            vb::Form& form = window.open();
            // As the operator sees it: the window shown, and each control it hides until it shows it.
            if (!form.isVisible()) ShowActive(form);
            // TYLOG_CAPTION_SHOTS=<folder> keeps pictures of each window at each size, to look at: as it
            // opens, and with every control shown.
            const QString shots = qEnvironmentVariable("TYLOG_CAPTION_SHOTS");
            if (!shots.isEmpty()) form.grab().save(QString("%1/%2 %3.png").arg(shots, window.name, size.name));
            for (vb::Control* c : form.Controls())
                if (!c->Visible()) c->setVisible(true);
            QStringList cut;
            for (const vb::Control* c : form.Controls())
                if (const QString o = Overflow(*c); !o.isEmpty()) cut << o;
            EXPECT_EQ(cut, QStringList());
            if (!shots.isEmpty())
                form.grab().save(QString("%1/%2 %3 every control shown.png").arg(shots, window.name, size.name));
            vb::DiscardAllForms();
        }
    }
}

} // namespace

} // namespace tylog::testing
