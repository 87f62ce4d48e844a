#include "platform/vb/Controls.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "platform/vb/Form.h"
#include "platform/vb/KeptDrawings.h"
#include "platform/vb/Keys.h"
#include "platform/vb/PlainControlStyle.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

namespace tylog::vb {

// ---- TextBox -----------------------------------------------------------------------------------

namespace {

// A line edit lays its text out again at every change of font, and a layout in a face not used before
// loads that face (a few million instructions each). A window's design table and its scaling change a
// box's font more than once before the window is shown: a hidden box lays its text out in the font it
// has once it is shown.
class EntryLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // All that decides the pixels of a box without the focus (so without its caret).
    struct Look {
        QString text, placeholder;
        int selStart = 0, selLength = 0;
        QRect caret; // where the text stands as scrolled
        QSize size;
        qreal ratio = 1;
        QFont font;
        qint64 colours = 0;
        bool active = false, enabled = true, readOnly = false, frame = true, hovered = false;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QMargins margins;
        bool operator==(const Look&) const = default;
    };
    KeptDrawings<Look> kept; // TextBox::setKeptDrawings

protected:
    void paintEvent(QPaintEvent* e) override {
        if (kept.keep == 0 || hasFocus()) return QLineEdit::paintEvent(e);
        Look look{text(),           placeholderText(), selectionStart(), selectionLength(), cursorRect(),
                  size(),           devicePixelRatio(), font(),          palette().cacheKey(), isActiveWindow(),
                  isEnabled(),      isReadOnly(),      hasFrame(),       underMouse(),      alignment(),
                  layoutDirection(), echoMode(),       textMargins()};
        // A new text repaints the text's part of the box, inside the frame: that part is kept.
        if (kept.Put(this, look, e->region())) return;
        QLineEdit::paintEvent(e);
        kept.Painted(this, std::move(look), e->region(), false, [&] { return e->region().boundingRect() & rect(); });
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange && !isVisible()) {
            fontLate_ = true;
            QWidget::changeEvent(e);
            return;
        }
        QLineEdit::changeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        if (fontLate_) {
            fontLate_ = false;
            QEvent change(QEvent::FontChange);
            QLineEdit::changeEvent(&change);
        }
        QLineEdit::showEvent(e);
    }

private:
    bool fontLate_ = false;
};

} // namespace

TextBox::TextBox(Form& form, const QString& name, Control* container, int index, bool multiLine)
    : Control(form, Kind::TextBox, name, container, index) {
    QWidget* w = nullptr;
    if (multiLine) {
        multi_ = new QPlainTextEdit;
        multi_->setContextMenuPolicy(Qt::NoContextMenu);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] { if (Change) runHandler("Change", Change); });
        // Mouse, drop and middle-button paste events arrive at the viewport.
        multi_->viewport()->setAcceptDrops(false);
        multi_->viewport()->installEventFilter(this);
        w = multi_;
    } else {
        edit_ = new EntryLine;
        edit_->setFrame(true);
        edit_->setStyle(PlainControlStyle::Instance());
        edit_->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit_->setDragEnabled(false);
        connect(edit_, &QLineEdit::textChanged, this, [this] { if (Change) runHandler("Change", Change); });
        w = edit_;
    }
    // Drops would bypass the key filters.
    w->setAcceptDrops(false);
    attach(w);
    w->setFocusPolicy(Qt::StrongFocus);
}

namespace {
// The length of a multi-line box's text as the program counts it: a line end is CR LF, two characters.
int crLfLength(const QString& plain) { return static_cast<int>(plain.size() + plain.count('\n')); }
// Positions in a multi-line box count a line end as two characters too: plain position -> CR LF one.
int crLfPos(const QString& plain, int pos) { return pos + static_cast<int>(plain.left(pos).count('\n')); }
// CR LF position -> plain one; a position inside a line end goes before it.
int plainPos(const QString& plain, int pos) {
    int i = 0, used = 0;
    while (i < plain.size() && used + (plain[i] == '\n' ? 2 : 1) <= pos) used += plain[i++] == '\n' ? 2 : 1;
    return i;
}
// The longest start of `plain` whose CR LF length fits into `room`.
QString fitCrLf(const QString& plain, int room) {
    int n = 0, used = 0;
    while (n < plain.size() && used + (plain[n] == '\n' ? 2 : 1) <= room) used += plain[n++] == '\n' ? 2 : 1;
    return plain.left(n);
}
} // namespace

QString TextBox::Text() const {
    if (edit_) return edit_->text();
    QString t = multi_->toPlainText();
    t.replace('\n', "\r\n");
    return t;
}

void TextBox::setText(const QString& t) {
    if (edit_) {
        QString v = t;
        if (maxLength_ > 0 && v.size() > maxLength_) v.truncate(maxLength_);
        edit_->setText(v);
        edit_->setCursorPosition(0);
    } else {
        QString v = t;
        v.replace("\r\n", "\n");
        if (maxLength_ > 0) v = fitCrLf(v, maxLength_);
        multi_->setPlainText(v);
    }
}

int TextBox::SelStart() const {
    if (edit_) return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    return crLfPos(multi_->toPlainText(), multi_->textCursor().selectionStart());
}

void TextBox::setSelStart(int s) {
    if (edit_) {
        edit_->setCursorPosition(std::clamp(s, 0, static_cast<int>(edit_->text().size())));
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(plainPos(multi_->toPlainText(), std::max(0, s)));
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const {
    if (edit_) return edit_->hasSelectedText() ? static_cast<int>(edit_->selectedText().size()) : 0;
    const QTextCursor c = multi_->textCursor();
    const QString plain = multi_->toPlainText();
    return crLfPos(plain, c.selectionEnd()) - crLfPos(plain, c.selectionStart());
}

void TextBox::setSelLength(int n) {
    const int start = SelStart();
    if (edit_) {
        const int len = std::clamp(n, 0, static_cast<int>(edit_->text().size()) - start);
        if (len > 0) edit_->setSelection(start, len);
        else edit_->setCursorPosition(start);
    } else {
        const QString plain = multi_->toPlainText();
        QTextCursor c = multi_->textCursor();
        c.setPosition(plainPos(plain, start));
        c.setPosition(plainPos(plain, start + std::max(0, n)), QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const {
    if (edit_) return edit_->selectedText();
    return multi_->textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n");
}

void TextBox::setSelText(const QString& t) { insertText(t); }

void TextBox::setMaxLength(int n) {
    maxLength_ = n;
    if (edit_) edit_->setMaxLength(n > 0 ? n : 32767);
}

void TextBox::setKeptDrawings(int n) {
    if (edit_) static_cast<EntryLine*>(edit_)->kept.keep = n;
}

void TextBox::setLocked(bool l) {
    locked_ = l;
    if (edit_) edit_->setReadOnly(l);
    else multi_->setReadOnly(l);
}

void TextBox::setAlignment(int a) {
    if (edit_) edit_->setAlignment(a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
}

void TextBox::insertText(const QString& t) {
    if (edit_) {
        edit_->insert(t); // replaces the selection and keeps to the maximum length
        return;
    }
    QString v = t;
    v.replace("\r\n", "\n");
    QTextCursor c = multi_->textCursor();
    if (maxLength_ > 0) {
        const QString selected = c.selectedText().replace(QChar::ParagraphSeparator, '\n');
        v = fitCrLf(v, maxLength_ - (crLfLength(multi_->toPlainText()) - crLfLength(selected)));
    }
    c.insertText(v);
    multi_->setTextCursor(c);
}

void TextBox::copySelection() {
    if (!SelText().isEmpty()) platform().clipboard->SetText(SelText());
}

void TextBox::cutSelection() {
    if (locked_ || SelText().isEmpty()) return;
    platform().clipboard->SetText(SelText());
    insertText(QString());
}

bool TextBox::deliverChar(int keyAscii, QKeyEvent* e) {
    (void)e;
    if (locked_) {
        if (keyAscii == 3) copySelection(); // a locked box still copies
        return true;
    }
    switch (keyAscii) {
    case 8:
        if (edit_) edit_->backspace();
        else multi_->textCursor().deletePreviousChar();
        return true;
    case 13:
        if (multi_) insertText("\n");
        return true;
    case 27: return true;
    case 3: // Ctrl+C
        copySelection();
        return true;
    case 24: // Ctrl+X
        cutSelection();
        return true;
    case 22: // Ctrl+V
        PasteFiltered(platform().clipboard->GetText());
        return true;
    default:
        break;
    }
    if (keyAscii < 32) return true;
    insertText(FromAnsi(QByteArray(1, static_cast<char>(keyAscii))));
    return true;
}

void TextBox::keyDownPassed(int keyCode, int shift) {
    // Ctrl+A selects the whole text. It types nothing, so it still goes on as the KeyPress of code 1
    // that the handlers have always had, and whatever they make of that, the box inserts no character.
    if (keyCode != 'A' || shift != vbCtrlMask) return;
    if (edit_) edit_->selectAll();
    else multi_->selectAll();
}

bool TextBox::deliverKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The system's other clipboard keys, through the program's clipboard and the key filters.
    if (e->key() == Qt::Key_Insert && m == Qt::ShiftModifier) {
        PasteFiltered(platform().clipboard->GetText());
        return true;
    }
    if (e->key() == Qt::Key_Insert && m == Qt::ControlModifier) {
        copySelection();
        return true;
    }
    if (e->key() == Qt::Key_Delete && m == Qt::ShiftModifier) {
        cutSelection();
        return true;
    }
    // Undo and redo would bring back text around the filters; a key that carries text but gives no
    // character to the handlers (Alt+letter) must not type it either.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;
    return !e->text().isEmpty() && e->text()[0].isPrint();
}

void TextBox::PasteFiltered(const QString& text) {
    if (locked_) return;
    QPointer<TextBox> self(this);
    for (const QChar qc : text) {
        const char ch = ToAnsi(QString(qc))[0];
        // A character the files cannot hold is left out, as typing it gives no key at all.
        if (ch == '?' && qc != QChar('?')) continue;
        int k = static_cast<unsigned char>(ch);
        if (k < 32) continue; // line ends and tabs of the pasted text
        // A failing handler ends the paste: the rest of it was not checked.
        if (form_.KeyPreview && !RunHandler(&form_, "Form_KeyPress", [&] { form_.Form_KeyPress(k); })) return;
        if (k != 0 && KeyPress && !runHandler("KeyPress", [&] { KeyPress(k); })) return;
        if (!self) return;
        if (k >= 32) insertText(FromAnsi(QByteArray(1, static_cast<char>(k))));
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (multi_ && watched == multi_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The X11 middle-button paste would bypass the filters.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
            return Control::eventFilter(watched, event);
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return Control::eventFilter(watched, event);
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Let the window's menu shortcuts have Ctrl and Alt keys: the box would claim its editing keys
        // (Ctrl+X, Ctrl+A) for itself. Without a shortcut the key still arrives as a key press.
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
        // A typing key the box takes as typing, as the line edit would decide after trying its every
        // editing shortcut (about a tenth of a keystroke).
        const Qt::KeyboardModifiers m = e->modifiers();
        if (edit_ && !edit_->isReadOnly() && e->key() < Qt::Key_Escape &&
            (m == Qt::NoModifier || m == Qt::ShiftModifier || m == Qt::KeypadModifier)) {
            e->accept();
            return true;
        }
        return Control::eventFilter(watched, event);
    }
    case QEvent::InputMethod: {
        // Text composed by an input method is typed through the filters like a paste.
        auto* e = static_cast<QInputMethodEvent*>(event);
        if (e->commitString().isEmpty()) return false;
        PasteFiltered(e->commitString());
        QInputMethodEvent done; // ends the composition without the committed text
        QCoreApplication::sendEvent(watched, &done);
        return true;
    }
    case QEvent::ContextMenu: {
        if (!edit_) return true;
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMenu menu;
        QAction* cut = menu.addAction("Cu&t");
        QAction* copy = menu.addAction("&Copy");
        QAction* paste = menu.addAction("&Paste");
        QAction* del = menu.addAction("&Delete");
        menu.addSeparator();
        QAction* all = menu.addAction("Select &All");
        const bool sel = edit_->hasSelectedText();
        cut->setEnabled(sel && !locked_);
        copy->setEnabled(sel);
        del->setEnabled(sel && !locked_);
        paste->setEnabled(!locked_ && !platform().clipboard->GetText().isEmpty());
        QAction* chosen = menu.exec(e->globalPos());
        if (chosen == cut) cutSelection();
        else if (chosen == copy) copySelection();
        else if (chosen == paste) PasteFiltered(platform().clipboard->GetText());
        else if (chosen == del && !locked_) insertText(QString());
        else if (chosen == all) edit_->selectAll();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The X11 middle-button paste would bypass the filters.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
        return Control::eventFilter(watched, event);
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return Control::eventFilter(watched, event);
    }
}

} // namespace tylog::vb
