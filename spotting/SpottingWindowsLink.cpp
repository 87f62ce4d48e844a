/*
 * Answers the logging windows' SpottingLink questions from SpottingSettings and from whether each
 * window is loaded, so asking loads neither the spotting window nor the spectrum map. Showing the
 * spectrum map loads it, shows it modally and unloads it again.
 */
#include "spotting/SpottingWindowsLink.h"
#include "spotting/PacketSpotfrm.h"
#include "spotting/SpotSettings.h"
#include "spotting/SpectrumMap.h"

namespace tylog {

// ---- The spotting window ------------------------------------------------------------------------

bool SpottingWindowsLink::OptList() const { return SpottingSettings.OptList; }

SpotTransport SpottingWindowsLink::Transport() const {
    // The result is None until the spotting window is loaded, whatever the settings hold. After
    // that, a stored text that names no transport gives Unchosen.
    if (!vb::IfLoaded<PacketSpotfrmWindow>()) return SpotTransport::None;
    return SpottingSettings.Transport.Transport();
}

void SpottingWindowsLink::ShowSpottingWindow() {
    PacketSpotfrmWindow& w = PacketSpotfrm();
    w.setWindowState(vb::vbNormal);
    w.Show();
}

SpottingWindowsLink& InstalledSpottingLink() {
    // The instance is created on the first call and shared after that.
    static SpottingWindowsLink link;
    return link;
}

// ---- The spectrum map ---------------------------------------------------------------------------

bool SpottingWindowsLink::SpectrumMapVisible() const {
    const SpectrumMapWindow* map = vb::IfLoaded<SpectrumMapWindow>();
    return map && map->Visible();
}

void SpottingWindowsLink::SpectrumMapRedraw() {
    if (SpectrumMapWindow* map = vb::IfLoaded<SpectrumMapWindow>()) map->BandMapLabelDisplay();
}

void SpottingWindowsLink::ShowSpectrumMap() {
    // Already up (a second opening while it shows) it stays as it is: one modal show, one unload.
    if (SpectrumMapVisible()) return;
    // The modal show returns only when the map closes; it is then unloaded if it is still loaded.
    SpectrumMap().Show(vb::vbModal);
    if (SpectrumMapWindow* map = vb::IfLoaded<SpectrumMapWindow>()) vb::Unload(*map);
}

} // namespace tylog
