// The real input box, as the program builds it, on screens of the sizes operators have.
#include "platform/Dialogs.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tylog;
using tylog::testing::Pump;

namespace {

// The prompts the program asks with: one short, the longest one-line one, and the tallest.
const QString kPrompts[] = {
    "Value:",
    "Please enter the power value that you would like to record.  This is an optional value that will be included "
    "in each QSO record and displayed in Hearthbook's power output column.",
    "Would you like to adjust the UTC offset in this program for your local time setting?\r\n\r\nCurrent System "
    "Time: 14:02\r\nCurrent Local Time: 09:02\r\n\r\nRecommended Offset Setting: 5\r\n\r\nCurrent Offset Setting: "
    "4\r\n\r\nPlease click OK to accept the recommended change or Cancel to keep the current setting.",
};

} // namespace

// The box lies inside the free part of its screen, shows its whole prompt, and its entry line and both
// buttons lie inside it.
TEST(InputBox, FitsTheScreenItShowsOn) {
    const QRect areas[] = {QRect(0, 0, 1024, 768), QRect(0, 0, 800, 600), QRect(1920, 0, 1024, 728),
                           QRect(0, 0, 1920, 1080)};
    for (const QRect& area : areas) {
        for (const QString& prompt : kPrompts) {
            SCOPED_TRACE(QString("%1x%2 at %3: %4").arg(area.width()).arg(area.height()).arg(area.x()).arg(prompt.left(20)).toStdString());
            const std::unique_ptr<QInputDialog> box = MakeInputBox(prompt, "Please enter a value.", "100", area);
            box->show();
            Pump();
            EXPECT_TRUE(area.contains(box->geometry())) << box->geometry().x() << "," << box->geometry().y() << " "
                                                        << box->width() << "x" << box->height();
            if (prompt.size() > 100) {
                EXPECT_LE(box->width(), 600) << "a long prompt wraps to a readable width";
            }
            const auto* label = box->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(),
                                                                   label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            EXPECT_LE(needed.width(), label->contentsRect().width());
            EXPECT_LE(needed.height(), label->contentsRect().height());
            QList<QWidget*> parts = {box->findChild<QLineEdit*>()};
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) parts << b;
            ASSERT_EQ(parts.size(), 3); // the entry line, OK and Cancel
            for (QWidget* w : parts) EXPECT_TRUE(box->rect().contains(QRect(w->mapTo(box.get(), QPoint()), w->size())));
            EXPECT_EQ(box->textValue(), "100");
        }
    }
}
