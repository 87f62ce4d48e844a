#pragma once
// What both contact editors' Done must do with a box whose own check fails, driven as the operator
// drives it: nothing written, the box's mark (or its message) shown, one beep, the focus in the box,
// whether Done ran from Enter in that box, from Enter in the call box or from the button.
#include "logstore/ContactLog.h"
#include "platform/vb/Controls.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tylog::testing {

template <class Editor>
struct FailingBox {
    vb::TextBox Editor::*box;
    const char* text;
    vb::Label Editor::*mark; // null: the check tells by a message box, titled message
    const char* message;
};

// open(record) shows the editor on record 1 of the log; checkAfter(editor) adds the editor's own
// checks after each refused Done.
template <class Editor, class Open, class CheckAfter>
void ExpectDoneRefusesEachFailingBox(const std::vector<FailingBox<Editor>>& cases, Open open, CheckAfter checkAfter) {
    const QByteArray stored = LogLine(ContactLog.Rec[1]);
    enum class From { EnterInTheBox, EnterInTheCall, DoneButton };
    for (const FailingBox<Editor>& c : cases) {
        for (From from : {From::EnterInTheBox, From::EnterInTheCall, From::DoneButton}) {
            Editor& e = open(1);
            vb::TextBox& box = e.*c.box;
            SCOPED_TRACE(box.Name.toStdString() + " '" + c.text + "' from " + std::to_string(static_cast<int>(from)));
            if (c.message) Fakes().dialogs.AnswerMsgBox(vbOK);
            if (from == From::EnterInTheBox) {
                box.SetFocus();
                box.setText(QString());
                QTest::keyClicks(box.widget(), c.text);
                QTest::keyClick(box.widget(), Qt::Key_Return);
            } else {
                box.setText(c.text);
                e.txtEditCall.SetFocus();
                if (from == From::EnterInTheCall) QTest::keyClick(e.txtEditCall.widget(), Qt::Key_Return);
                else QTest::mouseClick(e.cmdDone.widget(), Qt::LeftButton);
            }
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(LogLine(ContactLog.Rec[1]), stored) << "nothing written";
            if (c.mark) {
                EXPECT_TRUE((e.*c.mark).Visible());
                EXPECT_TRUE(Fakes().dialogs.shown.isEmpty());
            } else {
                ASSERT_EQ(Fakes().dialogs.shown.size(), 1);
                EXPECT_EQ(Fakes().dialogs.shown.back().title, c.message);
            }
            EXPECT_TRUE(box.HasFocus());
            EXPECT_EQ(Fakes().dialogs.beeps, 1);
            EXPECT_FALSE(e.Label1.Visible()) << "no duplicate scan";
            checkAfter(e);
            vb::Unload(e);
            Fakes().dialogs.shown.clear();
            Fakes().dialogs.beeps = 0;
        }
    }
}

} // namespace tylog::testing
