/*
 * Builds the hidden Form1 with lblDX invisible. It also keeps the engines' LoggingWindowLink
 * pointing at the newest living logging window, tracked in a static list kept in install order.
 */
#include "logging/Dispatcher.h"
#include "core/LoggingWindowLink.h"
#include "logging/LoggingWindow.h"
#include "platform/vb/Design.h"

#include <algorithm>
#include <vector>

namespace tylog {

Form1Window::Form1Window() : vb::Form("Form1") {
    vb::ApplyDesign(*this, {.Caption = "Form1"}, {{.control = lblDX, .Look = {.Visible = false}}});
}

void InstallLoggingWindowLink(LoggingWindow& window, bool install) {
    static std::vector<LoggingWindow*> living;
    // Erasing first means installing a window twice still lists it once, at the end.
    std::erase(living, &window);
    if (install) living.push_back(&window);
    LoggingWindowLink* const installed = &Link<LoggingWindowLink>::get();
    // A link another installed (a test's double) stays unless it was a logging window's.
    const bool ours = installed == static_cast<LoggingWindowLink*>(&window) ||
                      std::any_of(living.begin(), living.end(),
                                  [&](LoggingWindow* w) { return installed == static_cast<LoggingWindowLink*>(w); });
    if (install) Link<LoggingWindowLink>::install(&window);
    else if (ours) Link<LoggingWindowLink>::install(living.empty() ? nullptr : living.back());
}

} // namespace tylog
