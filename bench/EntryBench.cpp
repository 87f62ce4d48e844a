// Keys in the out-of-state window on a contest log: the partial-duplicate scan alone (the rule the call
// box's handler runs on every key; goal 0.05 ms), and typing as an operator types (bench/Typing.h):
// every key with the window's repaint, and the first key of each call, under 0.2 ms at the 90th
// percentile. At each log size, so that the growth shows: a key must grow no dearer than the log.
#include "bench/Paired.h"
#include "bench/Typing.h"
#include "bench/WindowBench.h"
#include "core/ProcessState.h"
#include "logging/DupeRules.h"
#include "logging/Outfrm.h"
#include "logstore/ContactLog.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tylog;
using namespace tylog::bench;

namespace {

OutfrmWindow& WindowOn(int contacts) {
    WriteContestLog(contacts);
    OutfrmWindow& w = Outfrm();
    if (!w.isVisible()) w.Show();
    Run.TimeOnRunning = true;
    w.ReloadAndRescore();
    LetTheWindowRepaint();
    return w;
}

// What is typed: arg 1 "KZ" then "9", a call in no log, so the whole band and mode is scanned for
// nothing; arg 0 "W9" then "A", a start that many logged calls share.
void PartialDupeScan(benchmark::State& state) {
    WindowOn(static_cast<int>(state.range(0)));
    const QString typed = state.range(1) != 0 ? "KZ9" : "W9A";
    QString list;
    RunAgainstGoal(state, {{}, [&] {
                               list = PartialDupes(ContactLog, Station.CurrentBand, Station.CurrentMode, typed);
                               benchmark::DoNotOptimize(list.data());
                           }},
                   50);
    state.SetLabel(state.range(1) != 0 ? "no match" : "shared start");
}
BENCHMARK(PartialDupeScan)->ArgsProduct({{1000, 5000, 11000}, {1, 0}})->UseManualTime()->Iterations(Pairs(2000))
    ->Unit(benchmark::kMicrosecond);

// The session ends at the log's size: it starts 100 contacts short of it. A new station's county is
// typed from the serial box, which hands its first letter to the county box.
void TypingCalls(benchmark::State& state) {
    const int contacts = static_cast<int>(state.range(0));
    OutfrmWindow& w = WindowOn(contacts - kSessionLogged);
    w.txtCall.SetFocus();
    const QStringList counties = ShippedCountyNames();
    const std::vector<TypedCall> calls =
        SessionCalls(ContestLog(contacts - kSessionLogged, NowUtc(), counties), ContestLog(contacts + 1, NowUtc(), counties),
                     [](TypedCall& c, const ContactRecord& r) { c.county = r.County; });
    RunTypingSession(state, w, calls, 200);
}
BENCHMARK(TypingCalls)->Arg(1000)->Arg(5000)->Arg(11000)->UseManualTime()->Iterations(Pairs(kSessionKeys))
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, {"TYCounty.txt"}); }
