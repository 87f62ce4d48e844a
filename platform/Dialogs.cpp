/*
 * The free functions MsgBox, InputBox and Beep forward to the platform's dialogs object, putting
 * AppTitle in place of an empty title. QtDialogs implements those dialogs with Qt. It maps the
 * VB-style button and icon flags onto QMessageBox, sizes and centres the input box to the current
 * screen, converts VB-style filter strings for the file dialogs and converts colour values for the
 * colour picker.
 */
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/vb/Color.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace tylog {

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return platform().dialogs->MsgBox(prompt, buttons, title.isEmpty() ? QString(AppTitle) : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return platform().dialogs->InputBox(prompt, title.isEmpty() ? QString(AppTitle) : title, defaultText);
}

void Beep() { platform().dialogs->Beep(); }

int QtDialogs::MsgBox(const QString& prompt, int buttons, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    // The low four bits choose the buttons and bits 0x70 the icon, as the two switches split them.
    switch (buttons & 0x0F) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbAbortRetryIgnore: box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case vbRetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    // vbOKOnly and any unknown button value give a single OK.
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    // Any other result, such as a box closed without a standard button, counts as OK for a
    // one-button box and Cancel otherwise.
    default: return (buttons & 0x0F) == vbOKOnly ? vbOK : vbCancel;
    }
}

void QtDialogs::Notice(const QString& prompt, const QString& title) {
    // Made on the heap and deleted by Qt when closed; it shows without taking focus and returns at
    // once.
    auto* box = new QMessageBox(QMessageBox::Warning, title, prompt, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

namespace {
// Room left around a dialog for the window manager's frame and caption, in pixels.
constexpr int kFrameRoom = 16, kCaptionRoom = 40;
// The widest a wrapped prompt is laid out, in pixels: longer lines are hard to read.
constexpr int kReadableWidth = 560;
} // namespace

QRect DialogArea() {
    QScreen* screen = nullptr;
    // The screen is that of the active window, else the one under the cursor, else the primary,
    // else a fixed 1024 by 768 area.
    if (QWidget* w = QApplication::activeWindow()) screen = w->screen();
    if (!screen) screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void FitDialogToArea(QDialog& dialog, const QRect& area) {
    // Held at 1 or more so a tiny area never gives a zero or negative size.
    const int maxWidth = std::max(1, area.width() - 2 * kFrameRoom);
    const int maxHeight = std::max(1, area.height() - 2 * kFrameRoom - kCaptionRoom);
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // One line when it fits a readable width; otherwise wrapped at that width, or the area's if smaller.
    for (QLabel* l : labels) l->setWordWrap(false);
    int width = dialog.sizeHint().width();
    const int wrapAt = std::min(kReadableWidth, maxWidth);
    // For example, a 900-pixel prompt on a wide screen wraps at 560; on an area 400 wide, maxWidth
    // is 368 and the prompt wraps at 368.
    if (width > wrapAt) {
        for (QLabel* l : labels) l->setWordWrap(true);
        width = std::min(std::max(wrapAt, dialog.minimumSizeHint().width()), maxWidth);
    }
    QLayout* layout = dialog.layout();
    // The height comes from the layout's height for the chosen width when it offers one, and is
    // capped at the area.
    int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : dialog.sizeHint().height();
    height = std::min(height, maxHeight);
    dialog.resize(width, height);
    // Centred, with the caption room taken out of the height first.
    dialog.move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height - kCaptionRoom) / 2);
}

std::unique_ptr<QInputDialog> MakeInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                           const QRect& area) {
    auto d = std::make_unique<QInputDialog>();
    d->setInputMode(QInputDialog::TextInput);
    d->setWindowTitle(title);
    d->setLabelText(prompt);
    d->setTextValue(defaultText);
    FitDialogToArea(*d, area);
    return d;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const std::unique_ptr<QInputDialog> d = MakeInputBox(prompt, title, defaultText, DialogArea());
    // A cancelled box returns an empty string, the same as an accepted empty entry.
    return d->exec() == QDialog::Accepted ? d->textValue() : QString();
}

namespace {
// "Text (*.txt)|*.txt|All (*.*)|*.*" becomes Qt's "Text (*.txt);;All (*.*)".
QString qtFilter(const QString& filter, int index, QString* selected) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Pieces are read as name and pattern pairs, and a trailing odd piece is dropped. A name
    // without a "(" gets its pattern appended, with ';' turned into spaces, so "Text|*.txt;*.log"
    // becomes "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains('(')) name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << name;
    }
    // FilterIndex counts from 1; an index out of range leaves no filter selected.
    if (index >= 1 && index <= out.size()) *selected = out[index - 1];
    return out.join(";;");
}
QString startPath(const FileDialogOptions& o) {
    if (o.FileName.isEmpty()) return o.InitDir;
    // A file name holding a '/' is taken as a full path and InitDir is ignored.
    if (o.FileName.contains('/')) return o.FileName;
    return o.InitDir.isEmpty() ? o.FileName : o.InitDir + '/' + o.FileName;
}
} // namespace

QString QtDialogs::ShowOpen(const FileDialogOptions& o) {
    QString selected;
    const QString filter = qtFilter(o.Filter, o.FilterIndex, &selected);
    return QFileDialog::getOpenFileName(nullptr, o.DialogTitle, startPath(o), filter, &selected);
}

QString QtDialogs::ShowSave(const FileDialogOptions& o) {
    QString selected;
    const QString filter = qtFilter(o.Filter, o.FilterIndex, &selected);
    QString path = QFileDialog::getSaveFileName(nullptr, o.DialogTitle, startPath(o), filter, &selected);
    // The default extension is added only to a chosen name without a suffix; a cancelled dialog's
    // empty path is left as it is.
    if (!path.isEmpty() && !o.DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += '.' + o.DefaultExt;
    return path;
}

bool QtDialogs::ShowColor(long& color) {
    const QColor c = QColorDialog::getColor(vb::ToQColor(color));
    // A cancelled picker returns an invalid colour, which leaves color unchanged and returns
    // false.
    if (!c.isValid()) return false;
    color = vb::FromQColor(c);
    return true;
}

void QtDialogs::Beep() { QApplication::beep(); }

} // namespace tylog
