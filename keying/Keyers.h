#pragma once
// What the logging windows' keyboard map asks of the keyers (the CW keyer, the voice keyer and the
// external keyer device), in one place, so the map does not depend on how or whether yet each is
// done. The installed instance is keyers() (Link<Keyers>); its own default does what needs no engine:
// the speed steps of the CW settings (shown by the CW window when it is loaded), and nothing else.
// Start-up installs Keyers::OnEngines(), whose operations call the engines. None of it loads a window.
#include "core/Link.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace tylog {

class Keyers {
public:
    virtual ~Keyers() = default;

    // CW keyer.
    virtual void FKeyCW(int KeyCode);   // sends the message of a function key
    virtual void LoopThroughCWBuffer(); // starts sending Keyer.CWBuffer
    virtual void CWSpeedUp();           // +1 WPM
    virtual void CWSpeedDown();         // -1 WPM
    virtual QString CWSpeedText();      // the speed as its box shows it
    virtual void DisableCWRepeat();     // stops the F1 repeat timer
    // Keyer.CWBuffer was emptied or shortened while CW is sent (Esc, Backspace, a close request): the
    // sender must not start what was cut.
    virtual void CWBufferCut();

    // Voice keyer.
    virtual void FKeyPhone(int KeyCode); // plays the message of F1 to F9
    virtual bool PhonePlaying();         // the voice player's mode is "playing"
    virtual void StopPhone();            // stops the voice player
    virtual void DisablePhoneRepeat();   // stops the F1 repeat timer

    // External keyer device, while it is open (Keyer.WinKeyVersion not 0).
    virtual void ClearExternalBuffer();     // drops what the device holds unsent
    virtual std::int32_t ExternalStatus();  // its status: 0 holds nothing unsent
    virtual void ExternalBackspace();       // takes back the last character handed over

    // The operations carried out by the keyer engines, as start-up installs them (app/Engines.cpp).
    static Keyers& OnEngines();
};

// The installed instance; the default one until another is installed.
inline Keyers& keyers() { return Link<Keyers>::get(); }

// What the keyers ask of a window, told by signal: the CW or voice window, shown modally when hidden so
// that the operator can correct a keying port that was refused, and the CW window's speed box kept to a
// speed stepped from the keyboard. Start-up connects the windows (ConnectCWWindow, keying/CWFrm.h;
// ConnectVoiceWindow, keying/PhoneFrm.h); unconnected, nothing shows.
class KeyerWindowRequests : public QObject {
    Q_OBJECT
signals:
    void CWPortToCorrect();
    void CWSpeedStepped();
    void VoicePortToCorrect();
};
KeyerWindowRequests& KeyerRequests();

} // namespace tylog
