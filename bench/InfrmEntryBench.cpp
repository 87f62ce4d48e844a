// Typing as an operator types in the in-state window on a contest log (host-state stations, other
// states and provinces, DX; bench/Typing.h): every key with the window's repaint (the partial-duplicate
// scan, the call-prefix lookup with bearing and distance, the St / Prv / Country box and its
// completion, the county box's, the labels they set), and the first key of each call, under 0.2 ms at
// the 90th percentile. At each log size, so that the growth shows: a key must grow no dearer than the
// log.
#include "bench/Paired.h"
#include "bench/Typing.h"
#include "bench/WindowBench.h"
#include "core/ProcessState.h"
#include "core/ReferenceTables.h"
#include "logging/Infrm.h"
#include "logstore/ContactLog.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tylog;
using namespace tylog::bench;

namespace {

InfrmWindow& WindowOn(int contacts) {
    WriteInStateContestLog(contacts);
    InfrmWindow& w = Infrm();
    if (!w.isVisible()) w.Show();
    Run.TimeOnRunning = true;
    w.ReloadAndRescore();
    LetTheWindowRepaint();
    return w;
}

// What a new station's exchange takes: a host-state station Space to the St / Prv / Country box
// (which offers the host state), Space to accept it and its county; a state or province its letters
// (typed from the serial box, which hands the first to the St / Prv / Country box); a DX station
// nothing, its call's prefix named the country.
void TypedExchange(TypedCall& c, const ContactRecord& r) {
    if (SameNoCase(r.Spc, Station.HostState)) {
        c.exchange = "  ";
        c.county = r.County;
    } else if (r.Spc.size() <= 2) {
        c.exchange = r.Spc.toLower();
    }
}

// The session ends at the log's size: it starts 100 contacts short of it.
void InStateTypingCalls(benchmark::State& state) {
    const int contacts = static_cast<int>(state.range(0));
    InfrmWindow& w = WindowOn(contacts - kSessionLogged);
    w.txtCall.SetFocus();
    const QStringList counties = ShippedCountyNames();
    const std::vector<TypedCall> calls =
        SessionCalls(InStateContestLog(contacts - kSessionLogged, NowUtc(), counties, kOwnCounty),
                     InStateContestLog(contacts + 1, NowUtc(), counties, kOwnCounty), TypedExchange);
    RunTypingSession(state, w, calls, 200);
}
BENCHMARK(InStateTypingCalls)->Arg(1000)->Arg(5000)->Arg(11000)->UseManualTime()->Iterations(Pairs(kSessionKeys))
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, {"TYCounty.txt", "arrlpre2.txt", "states.txt"}, [] {
        Station.OutOfStateFlag = 0;
        Station.OwnCall = "N0TY";
        Station.OwnSpc = "TY";
        Station.CurrentCounty = kOwnCounty;
        Station.OwnLatitude = 39.5f;
        Station.OwnLongitude = 98.2f;
        LoadPrefixTable();
        LoadStateCoords();
    });
}
