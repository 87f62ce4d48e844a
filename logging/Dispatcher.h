#pragma once
// Form1: never shown; its hidden lblDX tells the cluster engine whether the logging window shows its
// band map (set only when the spot area switches between its views). The engines reach the logging
// window itself through its link (LoggingWindowLink), which the window installs while it exists.
#include "platform/vb/Controls.h"
#include "platform/vb/Form.h"
#include "platform/vb/Forms.h"

namespace tylog {

class LoggingWindow;

class Form1Window : public vb::Form {
    Q_OBJECT
public:
    Form1Window();
    vb::Label lblDX{*this, "lblDX"};
};

inline Form1Window& Form1() { return vb::Instance<Form1Window>(); }

// A logging window installs itself as the engines' way up while it exists (the newest one living,
// should a second be made); its going puts back the one before it, or the do-nothing link.
void InstallLoggingWindowLink(LoggingWindow& window, bool install);

} // namespace tylog
