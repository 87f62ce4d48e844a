#pragma once
// A radio engine connected as the radio window connects its own: what it reports for the logging
// window reaches the installed logging-window link, a failed command a notice.
#include "rig/RadioEngine.h"
#include "rig/RigControlfrm.h"

namespace tylog::testing {

struct ConnectedRadioEngine : RadioEngine {
    ConnectedRadioEngine() { ConnectToLoggingWindow(*this); }
};

} // namespace tylog::testing
