#include "keying/CWKeyer.h"
#include "core/Link.h"
#include "core/LoggingWindowLink.h"
#include "keying/KeyerBoxes.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerState.h"
#include "keying/Morse.h"
#include "logstore/CountyTable.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/VbError.h"

#include <cmath>
#include <mutex>
#include <utility>

namespace tylog {

struct CWKeyer::Failure {
    std::mutex mutex;
    QString why;
    void Note(const QString& text) {
        const std::lock_guard lock(mutex);
        if (why.isEmpty()) why = text;
    }
    QString Take() {
        const std::lock_guard lock(mutex);
        return std::exchange(why, {});
    }
};

namespace {
const QString KeyboardCWNotice = QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.");
} // namespace

CWKeyer::CWKeyer()
    : thread_(std::make_unique<KeyingThread>(QStringLiteral("CWKeyer.keying"))), failure_(std::make_shared<Failure>()) {
    thread_->JobDone = [this](int tag, bool ok) { onJobDone(tag, ok); };
    repeat_.setSingleShot(true);
    repeat_.Tick = [this] { repeatTick(); };
    // The device may close the port itself (unplugged): the keying thread must stop before the
    // descriptor it keys through goes.
    comm_.AboutToClose = [this] {
        if (closing_) return;
        abortKeying();
        QMetaObject::invokeMethod(this, [this, port = comm_.PortName()] {
            if (running_) failRun(port + " closed");
        }, Qt::QueuedConnection);
    };
    comm_.Error = [](const VbError& e) { qCWarning(lcKeying).noquote() << "CW keying port:" << e.Description; };
    comm_.setUser(QStringLiteral("the CW keyer"));
    unkey_ = RegisterUnkey([this] {
        if (thread_->Stop()) keyed_.ReleaseAll(); // else the keying thread lets go once its call is back
        closing_ = true;
        comm_.Close();
        closing_ = false;
    });
}

CWKeyer::~CWKeyer() {
    unkey_.Reset();
    if (thread_->Stop()) keyed_.ReleaseAll();
    closing_ = true;
    comm_.Close();
    KeyingPortOwner().Give(KeyingPortUser::CW);
}

// ---- Function keys and the repeat ---------------------------------------------------------------

void CWKeyer::FKeyCW(int KeyCode) {
    Keyer.CWBuffer.clear();
    takeBackAhead(); // what has started is keyed, and not the new message's
    if (Keyer.CWKeyingType == 0) return;
    const CWSettings& s = KeyerSettings.CW;
    const int index = CWMessageIndex(KeyCode);
    double repeatSeconds = 0;
    if (KeyCode == 112 && IsNumericText(s.RepeatSeconds, &repeatSeconds) && repeatSeconds > 0)
        Keyer.CWRepeatArmed = true;
    if (index < 0 || s.Messages[static_cast<size_t>(index)].isEmpty()) return;
    try {
        Keyer.CWBuffer = ExpandCWMacros(s.Messages[static_cast<size_t>(index)], Keyer.CWMacroCall, Keyer.CWMacroSerial,
                                        Keyer.CWMacroRst, [] { return CountyAbbrevForCW(Keyer.CWMacroCounty); });
    } catch (const VbError& e) {
        qCDebug(lcKeying) << Q_FUNC_INFO << e.Description;
        return;
    }
    LoopThroughCWBuffer();
}

void CWKeyer::repeatTick() { FKeyCW(112); }

void CWKeyer::DisableCWRepeat() {
    repeat_.Stop();
    repeatAfterHandOver_ = false;
    CWBufferCut();
}

// ---- The buffer loop ----------------------------------------------------------------------------

void CWKeyer::LoopThroughCWBuffer() {
    if (Keyer.CWKeyingType == 5) {
        // The device keys the text itself; the contact is logged before it is sent.
        if (Keyer.CWBuffer.contains(u'!')) logEnteredContact();
        // The repeat's interval starts once the whole message is with the device, not when the
        // hand-over starts.
        if (Keyer.CWRepeatArmed) repeatAfterHandOver_ = true;
        emit HandOver();
        return;
    }
    if (!running_) {
        running_ = true;
        Keyer.CWSending = true;
    }
    feed();
}

void CWKeyer::HandOverEnded() {
    if (!std::exchange(repeatAfterHandOver_, false)) return;
    if (Keyer.CWRepeatArmed) repeat_.Start(repeatIntervalMs());
}

int CWKeyer::repeatIntervalMs() const {
    int ms = 0;
    RepeatIntervalMs(KeyerSettings.CW.RepeatSeconds, &ms);
    return ms;
}

void CWKeyer::feed() {
    // Handlers reached from here (Mains, the port's refusal, a character's report) may run this again
    // or change the buffer: every pass reads the state afresh.
    while (running_) {
        if (HoldsAhead()) return; // one keyed, one ahead
        qsizetype taken = ahead();
        if (Keyer.CWBuffer.size() <= taken) {
            emit BufferWanted(); // a handler may add the next character now
            taken = ahead();
            if (!running_ || Keyer.CWBuffer.size() <= taken) {
                if (running_ && held_.empty()) endRun();
                return;
            }
        }
        const QChar c = Keyer.CWBuffer.at(taken);
        KeyingJob job;
        const Next next = prepare(c, &job);
        if (next == Next::Stop) return;
        if (next == Next::Pass) {
            if (!held_.empty()) {
                // Its place comes when the character before it ends; the one after it is handed
                // ahead meanwhile, so it costs no time.
                held_.push_back({0, c, false, true});
                continue;
            }
            Keyer.CWBuffer.remove(0, 1);
            passed(c);
            continue;
        }
        const bool first = held_.empty();
        if (first) Keyer.CWBuffer.remove(0, 1);
        held_.push_back({job.tag, c, true, !first});
        if (!thread_->Hand(std::move(job))) {
            // The thread has stopped (the run's end): nothing more can be keyed.
            held_.pop_back();
            abandonRun();
            return;
        }
    }
}

bool CWKeyer::HoldsAhead() const {
    int keyed = 0;
    for (const Taken& h : held_) keyed += h.keyed ? 1 : 0;
    return keyed >= 2;
}

int CWKeyer::Held() const { return static_cast<int>(held_.size()); }

qsizetype CWKeyer::ahead() const {
    qsizetype n = 0;
    for (const Taken& h : held_) n += h.inBuffer ? 1 : 0;
    return n;
}

void CWKeyer::passed(QChar c) {
    if (c == u'!' && Keyer.CWKeyingType != 0) logEnteredContact();
    echo(Keyer.CWBuffer);
    emit CharacterDone(c);
}

CWKeyer::Next CWKeyer::prepare(QChar c, KeyingJob* job) {
    const CWSettings& s = KeyerSettings.CW;
    const int type = Keyer.CWKeyingType;
    if (type != 1 && type != 2 && type != 3) return Next::Pass;
    if (c == u'!') return Next::Pass;
    if ((type == 1 || type == 2) && !comm_.PortOpen() && !openPort()) {
        // Said once, by the refusal; the run is over rather than asking again at every character.
        abandonRun();
        emit PortRefused(refusal_);
        return Next::Stop;
    }
    QString elements;
    if (c == u' ') {
        double units = 0;
        if (!IsNumericText(s.WordSpace, &units)) return Next::Pass;
        elements = WordSpaceElements(units);
    } else {
        elements = MorseElements(c);
    }
    double wpm = 0;
    if (elements.isEmpty() || !CWSpeed(s.Speed, &wpm)) return Next::Pass;
    const double element = ElementMicros(s.Timing, wpm, s.LoopsPer60ms, s.Timing == CWTiming::Loop ? stepsPerMs() : 0);
    if (!(element > 0) || !std::isfinite(element)) return Next::Pass;
    std::function<void(bool)> key = keyFor(type);
    if (!key) return Next::Pass;
    MorseSchedule schedule = ScheduleElements(elements, element);
    job->steps = std::move(schedule.steps);
    job->lengthMicros = schedule.lengthMicros;
    job->key = std::move(key);
    job->tag = ++nextTag_;
    return Next::Job;
}

std::function<void(bool)> CWKeyer::keyFor(int type) {
    const std::shared_ptr<Failure> failure = failure_;
    if (type == 3) {
        int base = 0;
        if (!ParallelBaseAddress(KeyerSettings.CW.ParallelPort, &base) || base + 2 > 65535) return {};
        const int address = base + 2; // the control register: bit 0 keys, bit 1 stays set
        keyed_.KeyedParallel(address, 2);
        return [address, failure](bool down) {
            try {
                Out32(address, down ? 3 : 2);
            } catch (const VbError& e) {
                failure->Note(e.Description);
                throw;
            }
        };
    }
    // Port "0": nothing to key, but the text is timed all the same.
    if (!comm_.PortOpen()) return [](bool) {};
    const ModemLine line = type == 1 ? ModemLine::RTS : ModemLine::DTR;
    keyed_.Keyed(comm_, line);
    return [handle = comm_.KeyHandle(), line, failure](bool down) {
        try {
            platform().keyLines->SetLine(handle, line, down);
        } catch (const VbError& e) {
            failure->Note(e.Description);
            throw;
        }
    };
}

void CWKeyer::onJobDone(int tag, bool ok) {
    // A job aborted after it finished may still report: only the one keyed first counts.
    if (held_.empty() || held_.front().tag != tag || !held_.front().keyed) return;
    const QChar c = held_.front().c;
    held_.pop_front();
    if (!ok) {
        const QString why = failure_->Take();
        // The line is gone: what follows would fail the same way.
        if (Keyer.CWKeyingType != 3) closePort();
        failRun(why.isEmpty() ? QStringLiteral("the key line failed") : why);
        return;
    }
    // The text still to send, from the character after it.
    echo(Keyer.CWBuffer);
    emit CharacterDone(c);
    // What passes without keying comes next, in its place; the keyed character after it has started.
    while (!held_.empty() && !held_.front().keyed) {
        const Taken pass = held_.front();
        held_.pop_front();
        if (pass.inBuffer && !Keyer.CWBuffer.isEmpty()) Keyer.CWBuffer.remove(0, 1);
        passed(pass.c);
    }
    if (!held_.empty() && held_.front().inBuffer) {
        if (!Keyer.CWBuffer.isEmpty()) Keyer.CWBuffer.remove(0, 1);
        held_.front().inBuffer = false;
    }
    feed();
}

void CWKeyer::CWBufferCut() {
    // Emptied (Esc, the window closing) while the run waits behind a key call that an abort gave up
    // on: none of it has started, and the device may never answer, so the run ends now and nothing
    // of it is keyed later.
    if (running_ && Keyer.CWBuffer.isEmpty() && thread_->DropBehindStalledCall()) {
        held_.clear();
        endRun();
        return;
    }
    // Nothing to do while the buffer still begins with what was taken from it.
    const qsizetype taken = ahead();
    if (taken == 0) return;
    if (Keyer.CWBuffer.size() >= taken) {
        const std::size_t first = held_.size() - static_cast<std::size_t>(taken); // they end held_
        bool same = true;
        for (qsizetype i = 0; i < taken && same; ++i) same = Keyer.CWBuffer.at(i) == held_[first + static_cast<std::size_t>(i)].c;
        if (same) return;
    }
    takeBackAhead();
}

void CWKeyer::takeBackAhead() {
    // From the last: a keyed character that has started stays, with what passes before it.
    while (!held_.empty() && held_.back().inBuffer) {
        if (held_.back().keyed && !thread_->TakeBack()) break;
        held_.pop_back();
    }
    // What stays has started or is passed by now: none of it is the buffer's any longer.
    for (Taken& h : held_) h.inBuffer = false;
}

void CWKeyer::TimingChanged() {
    if (ahead() == 0) return;
    takeBackAhead();
    feed();
}

void CWKeyer::KeyingChanged() {
    if (!abortKeying()) {
        failRun(QStringLiteral("the key line does not answer"));
        return;
    }
    if (running_) feed();
}

bool CWKeyer::abortKeying() {
    const bool released = thread_->Abort();
    held_.clear(); // what was in the buffer stays there
    // A key's call stuck in the device (not released): the keying thread lets that line go once the
    // call comes back, and only then keys what is handed to it since, so nothing lets go of a line a
    // later character keyed. The lines are left to it: a release from here would go into the device
    // that does not answer, with no bound. They stay remembered for the next release.
    if (released) keyed_.ReleaseAll();
    failure_->Take();
    return released;
}

void CWKeyer::abandonRun() {
    abortKeying();
    Keyer.CWBuffer.clear();
    if (running_) endRun();
}

void CWKeyer::failRun(const QString& why) {
    qCWarning(lcKeying).noquote() << "CW stopped:" << why;
    abandonRun();
    loggingWindow().SetDialogCaption(QStringLiteral("CW stopped: ") + why);
}

void CWKeyer::endRun() {
    running_ = false;
    if (Keyer.CWRepeatArmed) repeat_.Start(repeatIntervalMs());
    Keyer.CWSending = false;
    echo(Keyer.KeyboardCWMode ? KeyboardCWNotice : QString());
    emit RunEnded();
}

void CWKeyer::logEnteredContact() {
    try {
        loggingWindow().LogEnteredContact();
    } catch (const VbError& e) {
        // The contact stays on the entry line; the text goes on.
        qCWarning(lcKeying).noquote() << "the contact of a \"!\" was not logged:" << e.Description;
    }
}

void CWKeyer::echo(const QString& text) {
    if (KeyerSettings.CW.Echo) loggingWindow().SetDialogCaption(text);
}

// ---- The port -----------------------------------------------------------------------------------

bool CWKeyer::ReopenPort() {
    stalled_ = false;
    if (openPort()) {
        // A run goes on with its next character on the port now open.
        if (std::exchange(stalled_, false)) failRun(QStringLiteral("the key line does not answer"));
        else if (running_) feed();
        return true;
    }
    abandonRun();
    emit PortRefused(refusal_);
    return false;
}

bool CWKeyer::openPort() {
    closePort();
    try {
        double number = 0;
        if (!IsNumericText(KeyerSettings.CW.SerialPort, &number))
            throw VbError(SerialLine::InvalidPort, QStringLiteral("no port number: ") + KeyerSettings.CW.SerialPort);
        if (number > 0) {
            KeyingPortOwner().Take(KeyingPortUser::CW, [this] { letGo(); });
            comm_.setCommPort(static_cast<int>(std::nearbyint(std::min(number, 1e6))));
            comm_.setDTREnable(false);
            comm_.setRTSEnable(false);
            comm_.Open();
        }
        return true;
    } catch (const VbError& e) {
        qCWarning(lcKeying).noquote() << "CW keying port:" << e.Description;
        refusal_ = e.Description;
        KeyingPortOwner().Give(KeyingPortUser::CW);
        return false;
    }
}

void CWKeyer::closePort() {
    if (!comm_.PortOpen()) return;
    if (!abortKeying()) stalled_ = true;
    closing_ = true;
    comm_.Close();
    closing_ = false;
    KeyingPortOwner().Give(KeyingPortUser::CW);
}

void CWKeyer::ClosePort() {
    closePort();
    abandonRun();
}

void CWKeyer::letGo() {
    // Another keyer takes the port: this run cannot go on.
    abortKeying();
    closing_ = true;
    comm_.Close();
    closing_ = false;
    abandonRun();
}

// ---- The counting loop ----------------------------------------------------------------------------

double CWKeyer::stepsPerMs() {
    if (stepsPerMs_ > 0) return stepsPerMs_;
    Clock& clock = *platform().clock;
    const std::int64_t t0 = clock.SteadyMicros();
    CountSteps(CalibrationSteps);
    const double elapsedMs = static_cast<double>(clock.SteadyMicros() - t0) / 1000.0;
    stepsPerMs_ = LoopsPer60msFrom(CalibrationSteps, elapsedMs) / 60;
    return stepsPerMs_;
}

double CWKeyer::CalibrateCWLoop() {
    stepsPerMs_ = 0;
    KeyerSettings.CW.LoopsPer60ms = stepsPerMs() * 60;
    return KeyerSettings.CW.LoopsPer60ms;
}

} // namespace tylog
