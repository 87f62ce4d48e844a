#include "keying/CodePractice.h"
#include "keying/CWKeyer.h"
#include "keying/CodePracticeRules.h"
#include "keying/ExternalKeyer.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "keying/Keyers.h"
#include "platform/vb/FormScaling.h"
#include "platform/Session.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/vb/KeyFilters.h"

#include <random>
#include <utility>

namespace tylog {

namespace {
constexpr long kNavy = 0x800000; // BGR: blue 128
constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0x0000C0;
const QString kNothingKeyed = QStringLiteral("Keying is None: nothing goes on the air.");
} // namespace

frmCodePracticeWindow::frmCodePracticeWindow() : vb::Form("frmCodePractice") {
    EscapeCloses = true; // it has no button that closes it
    vb::ApplyDesign(*this, Design(), DesignTable());
    Option2.setValue(true);
    show_.setSingleShot(true);
    show_.Tick = [this] { showSent(); };
    wireEvents();
}

vb::FormDesign frmCodePracticeWindow::Design() {
    return {.Caption = "On the Air Code Practice", .ClientWidth = 9000, .ClientHeight = 6600};
}

std::vector<vb::ControlDesign> frmCodePracticeWindow::DesignTable() {
    const vb::ControlLook heading{.ForeColor = kWhite, .BackColor = kNavy};
    const vb::ControlLook big{.FontName = "Courier New", .ForeColor = kWhite, .BackColor = kNavy};
    return {
        // control        caption                    left  top   width height tab
        {lblInstructions,
         "You can transmit morse code practice using randomly generated characters, copying and pasting text or "
         "typing text into the \"Text to Send\" text box.  Click Send to send the characters. ",
         120, 120, 8760, 495},
        {lblGenerate, "Generate", 120, 735, 855, 255},
        {Text3, "10", 1020, 690, 615, 315, 0},
        {lblGroupsOf, "groups of", 1740, 735, 975, 255},
        {Text4, "5", 1020, 1050, 615, 315, 1},
        {lblCharsEach, "characters each.", 1740, 1095, 1695, 255},
        {Frame1, "Include:", 3600, 600, 2175, 855},
        {Option1, "Letters Only", 150, 240, 1815, 255, 2},
        {Option2, "All", 150, 525, 1815, 255, 3},
        {Command2, "&Generate Random Characters", 6000, 600, 2880, 375, 4},
        {Command1, "&Paste from Clipboard", 6000, 1080, 2880, 375, 5},
        {lblToSend, " Text to Send", 120, 1560, 7560, 255, {}, heading},
        {Text1, {}, 120, 1815, 7560, 1695, 6, big},
        {Command6, "&Clear", 7800, 1815, 1080, 375, 7},
        {lblSent, " Text Sent", 120, 3600, 7560, 255, {}, heading},
        {Text2, {}, 120, 3855, 7560, 1695, 8, big},
        {Command5, "Cl&ear", 7800, 3855, 1080, 375, 9},
        {Command3, "&Send", 120, 5670, 1095, 375, 10},
        {Command4, "S&top", 1320, 5670, 1095, 375, 11},
        {Command7, "&Faster", 2520, 5670, 1095, 375, 12},
        {Command8, "S&lower", 3720, 5670, 1095, 375, 13},
        {Label8, "13", 4920, 5730, 495, 255},
        {lblWPM, "WPM", 5460, 5730, 615, 255},
        {lblType, "Type characters here to send text from keyboard:", 120, 6180, 4560, 255},
        {Text5, {}, 4800, 6135, 4080, 315, 14},
        {lblNotKeyed, {}, 6180, 5730, 2700, 255, {}, {.ForeColor = kRed}},
    };
}

void frmCodePracticeWindow::wireEvents() {
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command6.Click = [this] { Text1.setText(QString()); };
    Command5.Click = [this] { Text2.setText(QString()); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Text1.KeyPress = [](int& KeyAscii) {
        if (KeyAscii != 9) KeyUpperCase(KeyAscii);
    };
    Text1.Change = [this] { textChanged(); };
    Text5.KeyPress = [this](int& KeyAscii) { Text5_KeyPress(KeyAscii); };

    // The CW keyer's run asks for each next character while it keys the one before (it is handed
    // ahead) and says when each is done; the send ends with its run.
    CWKeyer& cw = CWKeyerEngine();
    QObject::connect(&cw, &CWKeyer::BufferWanted, this, [this] {
        if (sending_ && Keyer.CWKeyingType != 5) give();
    });
    QObject::connect(&cw, &CWKeyer::CharacterDone, this, [this](QChar c) { characterDone(c); });
    QObject::connect(&cw, &CWKeyer::RunEnded, this, [this] { sendEnded(); });
    // The external keyer device keys what it holds itself: the next character goes to it as soon as
    // the one before has been handed over.
    ExternalKeyer& external = ExternalKeyerEngine();
    QObject::connect(&external, &ExternalKeyer::CharacterHandedOver, this, [this](QChar c) {
        characterDone(c);
        if (sending_ && Keyer.CWKeyingType == 5 && give()) CWKeyerEngine().LoopThroughCWBuffer();
    });
    QObject::connect(&external, &ExternalKeyer::TransmitEnded, this, [this] { sendEnded(); });
}

void frmCodePracticeWindow::Form_Load() {
    try {
        Screen& screen = *platform().screen;
        ScaleToolWindow(*this, screen.WorkArea(), screen.Width());
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
    }
    Label8.setCaption(KeyerSettings.CW.Speed);
}

void frmCodePracticeWindow::Command2_Click() {
    // Seeded from the time of day on every click, so the groups differ each time and from run to run
    // (the millisecond tick counts from the program's start and would repeat the first groups).
    const QDateTime now = platform().clock->NowUtc();
    std::seed_seq seed{static_cast<std::uint32_t>(now.toMSecsSinceEpoch()),
                       static_cast<std::uint32_t>(now.toMSecsSinceEpoch() >> 32), platform().clock->TimeGetTime()};
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const PracticeGroups groups =
        RandomPracticeGroups(Text3.Text(), Text4.Text(), Option1.Value(), [&] { return uniform(engine); });
    if (Text3.Text() != groups.groupsBox) Text3.setText(groups.groupsBox);
    if (Text4.Text() != groups.lengthBox) Text4.setText(groups.lengthBox);
    Text1.setText(groups.text);
}

void frmCodePracticeWindow::Command1_Click() { Text1.setText(platform().clipboard->GetText()); }

// ---- Sending ------------------------------------------------------------------------------------

void frmCodePracticeWindow::Command3_Click() {
    PracticeSendText = Text1.Text();
    Text1.SetFocus();
    // Said where the operator looks: with no keying the text is shown as sent, and nothing is keyed.
    lblNotKeyed.setCaption(Keyer.CWKeyingType == 0 ? kNothingKeyed : QString());
    given_.clear();
    nextPos_ = 1;
    sending_ = true;
    if (!give()) {
        sending_ = false;
        return;
    }
    // A run under way (keyboard CW) takes it as it comes.
    if (!Keyer.CWSending) CWKeyerEngine().LoopThroughCWBuffer();
}

bool frmCodePracticeWindow::give() {
    // The loop's test reads the text as it was last stored: Stop, which empties it, ends it here.
    if (nextPos_ < 1 || nextPos_ > PracticeSendText.size()) return false;
    PracticeSendText = Text1.Text(); // an edit takes effect from this character on
    if (nextPos_ > PracticeSendText.size()) return false;
    const QChar c = PracticeSendText.at(nextPos_ - 1);
    given_.push_back({nextPos_, c});
    ++nextPos_;
    Keyer.CWBuffer += c;
    return true;
}

void frmCodePracticeWindow::characterDone(QChar c) {
    // Stop forgets what was given: the character being keyed ends, but is not shown as sent.
    if (given_.empty() || given_.front().c != c) return;
    caret_ = given_.front().pos;
    given_.pop_front();
    sent_ += c;
    if (!show_.Running()) show_.Start(1);
}

void frmCodePracticeWindow::showSent() {
    // Once for what came done meanwhile: without keying the whole text is done at once.
    if (!sent_.isEmpty()) {
        Text2.setText(Text2.Text() + std::exchange(sent_, {}));
        Text2.setSelStart(static_cast<int>(Text2.Text().size()) - 1); // keeps the end in view
    }
    Text1.setSelStart(std::min(caret_, static_cast<int>(Text1.Text().size())));
}

void frmCodePracticeWindow::sendEnded() {
    // The keyer's run (or hand-over) ended: with the text, at Stop, or at a failure that dropped the rest.
    if (!sending_) return;
    sending_ = false;
    given_.clear();
    nextPos_ = 0;
}

void frmCodePracticeWindow::textChanged() {
    // An edit while sending reaches what the keyer holds ahead: that is taken back and given again
    // from the text as it now stands.
    if (!sending_ || Keyer.CWKeyingType == 5 || !Keyer.CWSending) return;
    CWKeyer& cw = CWKeyerEngine();
    Keyer.CWBuffer.clear();
    cw.CWBufferCut();
    // What the keyer still holds has started (or passes before it): the rest is given again.
    while (static_cast<int>(given_.size()) > cw.Held()) {
        nextPos_ = given_.back().pos;
        given_.pop_back();
    }
    cw.LoopThroughCWBuffer();
}

void frmCodePracticeWindow::Command4_Click() {
    PracticeSendText.clear();
    given_.clear();
    Keyer.CWBuffer.clear();
    CWKeyerEngine().CWBufferCut();
}

// The speed steps of the keyboard map's Up and Down: the settings' speed, which the CW window shows and
// the keyer takes from the next character on.
void frmCodePracticeWindow::Command7_Click() {
    keyers().CWSpeedUp();
    Label8.setCaption(KeyerSettings.CW.Speed);
}

void frmCodePracticeWindow::Command8_Click() {
    keyers().CWSpeedDown();
    Label8.setCaption(KeyerSettings.CW.Speed);
}

void frmCodePracticeWindow::Text5_KeyPress(int& KeyAscii) {
    if (KeyAscii != 9) KeyUpperCase(KeyAscii);
    if (KeyAscii == 8) {
        if (!Keyer.CWBuffer.isEmpty()) {
            Keyer.CWBuffer.chop(1);
            CWKeyerEngine().CWBufferCut();
        }
        QString sent = Text2.Text();
        if (!sent.isEmpty()) {
            sent.chop(1);
            Text2.setText(sent);
        }
    } else if (KeyAscii != 0) {
        const QChar c(KeyAscii);
        Text2.setText(Text2.Text() + c);
        Keyer.CWBuffer += c;
        if (!Keyer.CWSending) CWKeyerEngine().LoopThroughCWBuffer();
    }
    KeyAscii = 0; // the box itself stays empty
}

// ---- Closing ------------------------------------------------------------------------------------

void frmCodePracticeWindow::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    Keyer.CWBuffer.clear();
    CWKeyerEngine().CWBufferCut();
    PracticeSendText.clear();
    given_.clear();
    // The character being keyed finishes first; the next close goes through.
    if (Keyer.CWSending) Cancel = 1;
}

void frmCodePracticeWindow::Form_Unload(int& Cancel) {
    (void)Cancel;
    show_.Stop();
    sending_ = false;
    given_.clear();
    nextPos_ = 0;
}

} // namespace tylog
