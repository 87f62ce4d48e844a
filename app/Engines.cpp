/*
 * Installs the keyers', spotting and radio links, then connects the CW and voice windows;
 * RunStartup calls it before the setup window is shown.
 */
#include "app/Engines.h"
#include "core/Link.h"
#include "keying/CWFrm.h"
#include "keying/Keyers.h"
#include "keying/PhoneFrm.h"
#include "rig/RigControlfrm.h"
#include "spotting/SpottingWindowsLink.h"

namespace tylog {

void InstallEngines() {
    Link<Keyers>::install(&Keyers::OnEngines());
    Link<SpottingLink>::install(&InstalledSpottingLink());
    Link<RadioLink>::install(&InstalledRadio());
    ConnectCWWindow();
    ConnectVoiceWindow();
}

} // namespace tylog
