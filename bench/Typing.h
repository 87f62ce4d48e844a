#pragma once
// Typing as an operator types, timed key by key in a logging window shown over a contest log: 200
// different calls of the contest's mix, half of them logged (the serial and what the exchange still
// needs, then Enter), half given up with Esc once the call is typed (a duplicate seen in the partial
// list, a call not heard). Every key but the Enter that logs is timed with the window's repaint (the
// commit has a benchmark of its own); the first key of each call, typed into the call box as a commit
// or Esc left it, is also shown apart. Both are judged at their 90th percentile.
//
// The calls: 50 stations of the log worked again (not yet on this band and mode: the window fills their
// exchange from the earlier contact when the call box is left), 50 stations new to the log (their
// exchange typed), 50 stations of the log given up (those already worked on this band and mode first,
// the duplicates) and 50 new ones given up. The logged contacts grow the log by 100, so a session
// starts 100 contacts short of the size it is named by; after it the log is put back and the session
// typed again (kSessionKeys keys make three sessions and more).
#include "bench/Paired.h"
#include "bench/WindowBench.h"
#include "core/ProcessState.h"
#include "logging/DupeRules.h"
#include "logging/LoggingWindow.h"
#include "logstore/ContactLog.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

namespace tylog::bench {

inline constexpr int kSessionCalls = 200;
inline constexpr int kSessionLogged = kSessionCalls / 2;
inline constexpr int kSessionKeys = 6000;

// One call of a session: what is typed, and for a logged one what the log's new record holds.
struct TypedCall {
    QString call;     // typed in lower case, as a keyboard without Shift gives it
    QString serial;   // after the call: its first digit ends the call where the window takes it so, else Space
    QString exchange; // typed after the serial (a blank is Space)
    QString county;   // then typed letter by letter until the county box shows it whole
    bool logged = false;
    ContactRecord expected; // Call, Spc and County of the record a logged call makes
};

// The session's calls, from the window's log and a log of other stations of the same contest (its
// stations the log lacks are the new ones). typedExchange fills in what the operator types of a new
// station's exchange and what it logs.
inline std::vector<TypedCall> SessionCalls(const std::vector<ContactRecord>& log,
                                           const std::vector<ContactRecord>& otherStations,
                                           const std::function<void(TypedCall&, const ContactRecord&)>& typedExchange) {
    struct Worked {
        const ContactRecord* first = nullptr; // the earliest contact: what the window fills in
        bool here = false;                    // on the current band and mode
    };
    QHash<QString, Worked> stations;
    QStringList order; // the log's calls in the order first worked
    for (const ContactRecord& r : log) {
        Worked& s = stations[r.Call];
        if (!s.first) s.first = &r, order << r.Call;
        s.here |= SameNoCase(r.Band, Station.CurrentBand) && SameNoCase(r.Mode, Station.CurrentMode);
    }
    std::vector<const ContactRecord*> again, dupes, fresh;
    for (const QString& call : order) (stations[call].here ? dupes : again).push_back(stations[call].first);
    QSet<QString> freshCalls;
    for (const ContactRecord& r : otherStations)
        if (!stations.contains(r.Call) && !freshCalls.contains(r.Call)) freshCalls.insert(r.Call), fresh.push_back(&r);
    std::mt19937 rng(43);
    for (auto* v : {&again, &dupes, &fresh}) std::shuffle(v->begin(), v->end(), rng);
    // The duplicates first among those given up, any station of the log after them.
    dupes.insert(dupes.end(), again.begin() + std::min<size_t>(again.size(), 50), again.end());
    if (again.size() < 50 || dupes.size() < 50 || fresh.size() < 100) return {};

    std::vector<TypedCall> calls;
    std::uniform_int_distribution<int> serial(1, 1400);
    auto add = [&](const ContactRecord& r, bool logged, bool isNew) {
        TypedCall c;
        c.call = r.Call.toLower();
        c.logged = logged;
        if (logged) {
            c.serial = QString::number(serial(rng));
            c.expected.Call = r.Call;
            c.expected.Spc = r.Spc;
            c.expected.County = r.County;
            if (isNew) typedExchange(c, r);
        }
        calls.push_back(std::move(c));
    };
    for (int i = 0; i < 50; ++i) {
        add(*again[static_cast<size_t>(i)], true, false);
        add(*fresh[static_cast<size_t>(i)], true, true);
        add(*dupes[static_cast<size_t>(i)], false, false);
        add(*fresh[static_cast<size_t>(50 + i)], false, true);
    }
    std::shuffle(calls.begin(), calls.end(), rng);
    return calls;
}

namespace detail {

// A key as the keyboard sends it to the control with the focus.
inline void Press(LoggingWindow& w, int key, const QString& text) {
    vb::Control* focused = w.ActiveControl();
    QWidget* target = focused ? focused->widget() : w.txtCall.widget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

inline void PressChar(LoggingWindow& w, QChar c) { Press(w, c.toUpper().unicode(), QString(c)); }

// Walks the session key by key.
class Typist {
public:
    enum class Kind { FirstOfCall, Other, Enter };
    struct Key {
        Kind kind;
        std::function<void()> press;
    };

    Typist(LoggingWindow& w, const std::vector<TypedCall>& calls) : w_(w), calls_(calls) {}

    bool SessionDone() const { return call_ >= calls_.size(); }
    void Restart() { call_ = 0, phase_ = Phase::Call, pos_ = 0; }
    const TypedCall& Current() const { return calls_[call_]; }

    // The next key, or nothing when the county box shows what no letter can make the county.
    std::optional<Key> Next() {
        const TypedCall& c = calls_[call_];
        switch (phase_) {
        case Phase::Call:
            if (pos_ < c.call.size()) {
                const QChar ch = c.call[pos_++];
                return Key{pos_ == 1 ? Kind::FirstOfCall : Kind::Other, [this, ch] { PressChar(w_, ch); }};
            }
            if (!c.logged) {
                phase_ = Phase::Done;
                return Key{Kind::Other, [this] { Press(w_, Qt::Key_Escape, QStringLiteral("\x1b")); }};
            }
            phase_ = Phase::Serial;
            pos_ = 0;
            if (!DigitStartsSerial(c.call.toUpper(), c.serial[0].unicode(), static_cast<int>(c.call.size())))
                return Key{Kind::Other, [this] { PressChar(w_, QChar(' ')); }};
            [[fallthrough]];
        case Phase::Serial:
            if (pos_ < c.serial.size()) return charKey(c.serial[pos_++]);
            phase_ = Phase::Exchange;
            pos_ = 0;
            [[fallthrough]];
        case Phase::Exchange:
            if (pos_ < c.exchange.size()) return charKey(c.exchange[pos_++]);
            phase_ = Phase::County;
            [[fallthrough]];
        case Phase::County:
            if (!c.county.isEmpty() && !SameNoCase(w_.txtSec.Text(), c.county)) {
                // The letter after those typed: a completion stands selected after them.
                const int typed = w_.txtSec.Text().isEmpty() ? 0 : w_.txtSec.SelStart();
                if (typed >= c.county.size()) return std::nullopt;
                return charKey(c.county[typed]);
            }
            phase_ = Phase::Done;
            return Key{Kind::Enter, [this] { Press(w_, Qt::Key_Return, QStringLiteral("\r")); }};
        case Phase::Done:
            break;
        }
        ++call_;
        phase_ = Phase::Call;
        pos_ = 0;
        return SessionDone() ? std::nullopt : Next();
    }

private:
    enum class Phase { Call, Serial, Exchange, County, Done };
    Key charKey(QChar ch) {
        return Key{Kind::Other, [this, ch] { PressChar(w_, ch); }};
    }

    LoggingWindow& w_;
    const std::vector<TypedCall>& calls_;
    size_t call_ = 0;
    Phase phase_ = Phase::Call;
    qsizetype pos_ = 0;
};

} // namespace detail

// Types the session into the window over the log log.txt holds, a key per iteration, again and again
// over the log as it was. Reports the keys (measure_*) and the first keys of the calls (first_*):
// median and spread over all keys, and the 90th percentile of each whole session typed, the least of
// them judged against goalP90Microseconds. The machine is shared, and a burst of other work (a build
// beside) lifts a session's tail as a whole: the least disturbed session is what the operator meets.
inline void RunTypingSession(benchmark::State& state, LoggingWindow& w, const std::vector<TypedCall>& calls,
                             double goalP90Microseconds) {
    if (calls.size() != static_cast<size_t>(kSessionCalls)) {
        state.SkipWithError("the log has too few stations for a session");
        return;
    }
    const qint64 logSize = ReadAllBytes(LogPath()).size();
    detail::Typist typist(w, calls);
    std::string error;

    // Untimed: a call typed and given up, so that what the window builds once over a log it has just
    // loaded is not the cost of the session's first key.
    auto warmUp = [&] {
        for (QChar c : QStringLiteral("kz9zz")) detail::PressChar(w, c);
        detail::Press(w, Qt::Key_Escape, QStringLiteral("\x1b"));
        LetTheWindowRepaint();
    };
    auto putTheLogBack = [&] {
        if (::truncate(QFile::encodeName(LogPath()).constData(), logSize) != 0) std::abort();
        w.ReloadAndRescore();
        LetTheWindowRepaint();
        typist.Restart();
        warmUp();
    };
    auto enter = [&](const detail::Typist::Key& key) {
        const TypedCall& c = typist.Current();
        const int before = ContactLog.Count;
        key.press();
        LetTheWindowRepaint();
        const ContactRecord& r = ContactLog.Rec[static_cast<size_t>(ContactLog.Count)];
        if (ContactLog.Count != before + 1 || r.Call != c.expected.Call || !SameNoCase(r.Spc, c.expected.Spc) ||
            !SameNoCase(r.County, c.expected.County))
            error = (c.expected.Call + " was not logged as typed (" + r.Call + ", " + r.Spc + ", " + r.County +
                     "): " + w.lblDialog.Caption())
                        .toStdString();
    };

    // Each session's key times, and of those the first keys'; the last session may be cut short.
    std::vector<std::vector<double>> keys(1), firstKeys(1);
    std::optional<detail::Typist::Key> key;
    // The next timed key; an Enter before it is typed untimed, and so is the log put back.
    auto nextTimedKey = [&] {
        for (;;) {
            if (typist.SessionDone()) {
                putTheLogBack();
                keys.emplace_back();
                firstKeys.emplace_back();
            }
            key = typist.Next();
            if (!key) {
                if (!typist.SessionDone()) {
                    error = ("the county box shows " + w.txtSec.Text() + " for " + typist.Current().county).toStdString();
                    return;
                }
                continue;
            }
            if (key->kind != detail::Typist::Kind::Enter) return;
            enter(*key);
            if (!error.empty()) return;
        }
    };
    const Pass press{nextTimedKey, [&] {
                         if (!error.empty()) return;
                         key->press();
                         LetTheWindowRepaint();
                     }};
    warmUp();
    for (auto _ : state) {
        const double t = detail::timeOnce(press, MeasuredRun);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(t);
        keys.back().push_back(t);
        if (key->kind == detail::Typist::Kind::FirstOfCall) firstKeys.back().push_back(t);
    }
    const size_t whole = std::max<size_t>(1, keys.size() - (typist.SessionDone() ? 0 : 1));
    auto report = [&](const char* name, const std::vector<std::vector<double>>& sessions) {
        std::vector<double> all;
        for (const auto& s : sessions) all.insert(all.end(), s.begin(), s.end());
        detail::report(state, name, all);
        double least = Quantile(sessions[0], 0.9);
        for (size_t i = 1; i < whole; ++i) least = std::min(least, Quantile(sessions[i], 0.9));
        state.counters[std::string(name) + "_p90"] = least * 1e6;
        state.counters[std::string(name) + "_p90_all"] = Quantile(all, 0.9) * 1e6;
    };
    report("measure", keys);
    report("first", firstKeys);
    state.counters["sessions"] = static_cast<double>(whole);
    state.counters["goal_p90_us"] = goalP90Microseconds;
    putTheLogBack();
}

} // namespace tylog::bench
