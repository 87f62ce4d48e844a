// The keyboard map's operations (Keyers), and the process's keyer engines with what each tells the
// operator: the engines report through their signals, and this is where those reports become message
// boxes, notices and requests for a window (KeyerRequests()), and where the CW keyer is joined to the
// external keyer it hands text to.
#include "keying/Keyers.h"
#include "keying/CWKeyer.h"
#include "keying/ExternalKeyer.h"
#include "keying/KeyerBoxes.h"
#include "keying/KeyerSettings.h"
#include "keying/VoiceKeyer.h"
#include "keying/WinKeyProtocol.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

#include <utility>

namespace tylog {

KeyerWindowRequests& KeyerRequests() {
    static KeyerWindowRequests requests;
    return requests;
}

// ---- The default: the settings' speed steps ---------------------------------------------------------

namespace {
// The speed is the settings'; the CW window, when loaded, shows it.
void stepCWSpeed(int delta) {
    QString& speed = KeyerSettings.CW.Speed;
    speed = SteppedSpeed(speed, delta);
    emit KeyerRequests().CWSpeedStepped();
}
} // namespace

void Keyers::FKeyCW(int KeyCode) { (void)KeyCode; }
void Keyers::LoopThroughCWBuffer() {}
void Keyers::CWSpeedUp() { stepCWSpeed(+1); }
void Keyers::CWSpeedDown() { stepCWSpeed(-1); }
QString Keyers::CWSpeedText() { return KeyerSettings.CW.Speed; }
void Keyers::DisableCWRepeat() {}
void Keyers::CWBufferCut() {}
void Keyers::FKeyPhone(int KeyCode) { (void)KeyCode; }
bool Keyers::PhonePlaying() { return false; }
void Keyers::StopPhone() {}
void Keyers::DisablePhoneRepeat() {}
void Keyers::ClearExternalBuffer() {}
std::int32_t Keyers::ExternalStatus() { return 0; }
void Keyers::ExternalBackspace() {}

// ---- The engines ------------------------------------------------------------------------------------

namespace {
// Not destroyed at the program's exit: the unkey steps have released the lines and stopped the device
// by then, and their serial ports must not outlive the application object.
CWKeyer* cwKeyer = nullptr;
ExternalKeyer* externalKeyer = nullptr;
VoiceKeyer* voiceKeyer = nullptr;

void showInvalidCWPort(const QString& why) {
    Beep();
    MsgBox("The port you have selected for CW keying is invalid.  Please select another or enter 0 for none." +
               QString(CrLf) + why,
           vbOKOnly, "Invalid port.");
    emit KeyerRequests().CWPortToCorrect();
}

void showInvalidVoicePort(const QString& why) {
    Beep();
    MsgBox("The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none." +
               QString(CrLf) + why,
           vbOKOnly, "Invalid port.");
    emit KeyerRequests().VoicePortToCorrect();
}

void showNotConnected(int port, const QString& why) {
    MsgBox(WinKeyConnectionMessage(port) + (why.isEmpty() ? QString() : QString(CrLf) + why), vbOKOnly,
           WinKeyConnectionTitle());
}

// The CW keyer follows the hand-overs of the external keyer it hands its text to; each is made on its
// own, and they are joined once both are.
void joinCWToExternal() {
    if (!cwKeyer || !externalKeyer) return;
    QObject::connect(externalKeyer, &ExternalKeyer::TransmitEnded, cwKeyer, &CWKeyer::HandOverEnded);
    QObject::connect(externalKeyer, &ExternalKeyer::RepeatDropped, cwKeyer, &CWKeyer::DisableCWRepeat);
}
} // namespace

CWKeyer& CWKeyerEngine() {
    if (!cwKeyer) {
        cwKeyer = new CWKeyer;
        QObject::connect(cwKeyer, &CWKeyer::PortRefused, cwKeyer, showInvalidCWPort);
        QObject::connect(cwKeyer, &CWKeyer::HandOver, cwKeyer, [] { ExternalKeyerEngine().Transmit(); });
        joinCWToExternal();
    }
    return *cwKeyer;
}

CWKeyer* CWKeyerIfMade() { return cwKeyer; }

void ResetCWKeyer() { delete std::exchange(cwKeyer, nullptr); }

ExternalKeyer& ExternalKeyerEngine() {
    if (!externalKeyer) {
        externalKeyer = new ExternalKeyer;
        QObject::connect(externalKeyer, &ExternalKeyer::NotConnected, externalKeyer, showNotConnected);
        QObject::connect(externalKeyer, &ExternalKeyer::Told, externalKeyer,
                         [](const QString& text) { platform().dialogs->Notice(text, QStringLiteral("External keyer")); });
        joinCWToExternal();
    }
    return *externalKeyer;
}

ExternalKeyer* ExternalKeyerIfMade() { return externalKeyer; }

void ResetExternalKeyer() { delete std::exchange(externalKeyer, nullptr); }

VoiceKeyer& VoiceKeyerEngine() {
    if (!voiceKeyer) {
        voiceKeyer = new VoiceKeyer;
        QObject::connect(voiceKeyer, &VoiceKeyer::PortRefused, voiceKeyer, showInvalidVoicePort);
        QObject::connect(voiceKeyer, &VoiceKeyer::CannotPlay, voiceKeyer,
                         [](const QString& text) { platform().dialogs->Notice(text, QStringLiteral("No Sound")); });
    }
    return *voiceKeyer;
}

VoiceKeyer* VoiceKeyerIfMade() { return voiceKeyer; }

void ResetVoiceKeyer() { delete std::exchange(voiceKeyer, nullptr); }

// ---- The operations on the engines ------------------------------------------------------------------

namespace {
class OnEngineKeyers final : public Keyers {
public:
    void FKeyCW(int KeyCode) override { CWKeyerEngine().FKeyCW(KeyCode); }
    void LoopThroughCWBuffer() override { CWKeyerEngine().LoopThroughCWBuffer(); }
    // The settings' step, after which the engine works out again what it has not started yet.
    void CWSpeedUp() override {
        Keyers::CWSpeedUp();
        if (cwKeyer) cwKeyer->TimingChanged();
    }
    void CWSpeedDown() override {
        Keyers::CWSpeedDown();
        if (cwKeyer) cwKeyer->TimingChanged();
    }
    void DisableCWRepeat() override {
        if (cwKeyer) cwKeyer->DisableCWRepeat();
    }
    void CWBufferCut() override {
        if (cwKeyer) cwKeyer->CWBufferCut();
    }

    void FKeyPhone(int KeyCode) override { VoiceKeyerEngine().FKeyPhone(KeyCode); }
    bool PhonePlaying() override { return VoiceKeyerEngine().Playing(); }
    void StopPhone() override { VoiceKeyerEngine().Stop(); }
    void DisablePhoneRepeat() override { VoiceKeyerEngine().DisableRepeat(); }

    // An external keyer not made yet has nothing to clear and holds nothing.
    void ClearExternalBuffer() override {
        if (externalKeyer) externalKeyer->Device().ClearBuffer();
    }
    std::int32_t ExternalStatus() override { return externalKeyer ? externalKeyer->Device().Status() : 0; }
    void ExternalBackspace() override {
        if (externalKeyer) externalKeyer->Device().Backspace();
    }
};
} // namespace

Keyers& Keyers::OnEngines() {
    static OnEngineKeyers keyers;
    return keyers;
}

} // namespace tylog
