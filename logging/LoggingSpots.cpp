// The DX list and band map of both logging windows: the handlers, over the spot area (SpotArea.cpp).
// The cluster engine reaches BandMapSpots, PacketResize and DisplayBandMapLabels through the window's
// link (LoggingWindowLink).
#include "logging/LoggingWindow.h"
#include "logging/SpotArea.h"
#include "spotting/SpottingLink.h"

namespace tylog {

void LoggingWindow::wireSpots() {
    txtDX.Click = [this] { txtDX_Click(); };
    txtDX.DblClick = [this] { txtDX_DblClick(); };
    lblDX.Click = [this] { lblDX_Click(); };
    lblDX.DblClick = [this] { lblDX_DblClick(); };
    mnuSpectrumMap.Click = [this] { mnuSpectrumMap_Click(); };
    // Each label's index is copied into i before the lambdas capture it, because a structured
    // binding cannot be captured before C++20; each handler then gets its own label's number.
    for (auto& [index, label] : lblDXSpot) {
        const int i = index;
        label->MouseDown = [this, i](int b, int s, double x, double y) { lblDXSpot_MouseDown(i, b, s, x, y); };
        label->MouseMove = [this, i](int b, int s, double x, double y) { lblDXSpot_MouseMove(i, b, s, x, y); };
    }
}

// Hands the spot and this window to the spot area, which places it on this window's band map.
void LoggingWindow::BandMapSpots(const Spot& spot) { TakeSpot(*this, spot); }

void LoggingWindow::PacketResize() { ResizeSpotArea(*this); }
void LoggingWindow::BandMapScale() { ScaleBandMap(*this); }
void LoggingWindow::DisplayBandMapLabels() { DrawBandMap(*this); }

// Only the label's index picks the tip; the button, shift and position are ignored.
void LoggingWindow::lblDXSpot_MouseMove(int Index, int Button, int Shift, double X, double Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    ShowSpotLabelTip(*this, Index);
}

// Only the label's index and the mouse button go on to the spot area; shift and position are
// dropped.
void LoggingWindow::lblDXSpot_MouseDown(int Index, int Button, int Shift, double X, double Y) {
    (void)Shift;
    (void)X;
    (void)Y;
    PressSpotLabel(*this, Index, Button);
}

void LoggingWindow::txtDX_Click() { TuneToListedSpot(*this); }
// A double click on the list or the band map, or the menu item, all open the spectrum map. A
// single click on the band map (lblDX) opens the spotting window instead.
void LoggingWindow::txtDX_DblClick() { spottingLink().ShowSpectrumMap(); }
void LoggingWindow::lblDX_DblClick() { spottingLink().ShowSpectrumMap(); }
void LoggingWindow::mnuSpectrumMap_Click() { spottingLink().ShowSpectrumMap(); }
void LoggingWindow::lblDX_Click() { spottingLink().ShowSpottingWindow(); }

} // namespace tylog
