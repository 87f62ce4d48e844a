/*
 * Fakes of the platform services for the tests. InstallFakePlatform points platform() at the one
 * FakePlatform that Fakes() keeps, and ResetFakePlatform empties each fake in place and installs
 * them again. The fake clock and VirtualTimers share the tick: Advance and RunNextTimer move time
 * by running timers. Dialogs answer from a queue, players and key lines record instead of acting,
 * and a pseudo-terminal stands in as a serial device. Script faults go to
 * platform().reportScriptFault when it is set.
 */
#include "platform/testing/Fakes.h"
#include "platform/SerialLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The kernel's termios2 (asm/termbits.h clashes with termios.h), whose speed fields hold rates that
// have no B constant.
struct termios2 {
    // TCGETS2 fills this struct directly, so the field order and sizes must match the kernel's
    // struct.
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};

namespace tylog::testing {

namespace {
// Names the kind in fault messages; the return after the switch covers a value outside the enum.
const char* kindName(ScriptedDialogs::Kind k) {
    switch (k) {
    case ScriptedDialogs::Kind::MsgBox: return "message box";
    case ScriptedDialogs::Kind::InputBox: return "input box";
    case ScriptedDialogs::Kind::Open: return "open dialog";
    case ScriptedDialogs::Kind::Save: return "save dialog";
    case ScriptedDialogs::Kind::Color: return "colour dialog";
    case ScriptedDialogs::Kind::Notice: return "notice";
    }
    return "dialog";
}
// Does nothing when no fault hook is set, so the dialog still returns its Cancel-like answer.
void fault(const QString& text) {
    if (platform().reportScriptFault) platform().reportScriptFault(text);
}
} // namespace

// Only the front answer can match. A front answer of another kind stays queued for a later dialog
// of its kind. The returned pointer is to current_ and holds until the next take.
const ScriptedDialogs::Answer* ScriptedDialogs::take(Kind kind, const QString& what) {
    if (queue_.empty() || queue_.front().kind != kind) {
        fault(QString("unscripted %1: %2").arg(kindName(kind), what));
        return nullptr;
    }
    current_ = queue_.front();
    queue_.pop_front();
    return &current_;
}

// The box is recorded before it is answered, even when a standing answer applies. A queued MsgBox
// answer comes before the standing one: with standing "Save"=vbYes and vbNo queued, a "Save" box
// gets vbNo.
int ScriptedDialogs::MsgBox(const QString& prompt, int buttons, const QString& title) {
    shown.push_back({Kind::MsgBox, prompt, title, buttons, {}, {}});
    const bool queued = !queue_.empty() && queue_.front().kind == Kind::MsgBox;
    if (!queued && standing_.contains(title)) return standing_.value(title);
    const Answer* a = take(Kind::MsgBox, title + ": " + prompt);
    if (a) return a->number;
    // Unscripted: the answer that backs out, among the box's own buttons.
    switch (buttons & 0x0F) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    shown.push_back({Kind::InputBox, prompt, title, 0, defaultText, {}});
    const Answer* a = take(Kind::InputBox, title + ": " + prompt);
    return a ? a->text : QString();
}

QString ScriptedDialogs::ShowOpen(const FileDialogOptions& o) {
    shown.push_back({Kind::Open, o.DialogTitle, o.DialogTitle, 0, o.FileName, o});
    const Answer* a = take(Kind::Open, o.DialogTitle);
    return a ? a->text : QString();
}

QString ScriptedDialogs::ShowSave(const FileDialogOptions& o) {
    shown.push_back({Kind::Save, o.DialogTitle, o.DialogTitle, 0, o.FileName, o});
    const Answer* a = take(Kind::Save, o.DialogTitle);
    return a ? a->text : QString();
}

// CancelColor queues -1, so a negative number cancels; color is left as it was whenever false is
// returned.
bool ScriptedDialogs::ShowColor(long& color) {
    shown.push_back({Kind::Color, {}, {}, 0, {}, {}});
    const Answer* a = take(Kind::Color, "colour");
    if (!a || a->number < 0) return false;
    color = a->number;
    return true;
}

void ScriptedDialogs::Reset() {
    queue_.clear();
    standing_.clear();
    shown.clear();
    beeps = 0;
}

// A fixed start time keeps the tests repeatable on any machine.
FakeClock::FakeClock() { Set(QDateTime(QDate(2013, 9, 15), QTime(10, 0, 0), Qt::UTC)); }

void FakeClock::Set(const QDateTime& local, double utcAheadHours) {
    // Local time is kept as a plain date and time, whatever the machine's zone.
    local0_ = QDateTime(local.date(), local.time(), Qt::UTC);
    utcAheadMs_ = static_cast<qint64>(utcAheadHours * 3600000.0);
    tick0_ = tick_;
}

QDateTime FakeClock::Now() {
    // At its offset from UTC, as the machine's clock gives it.
    QDateTime t = local0_.addMSecs(static_cast<std::uint32_t>(tick_ - tick0_));
    // UTC two hours ahead gives an offset of -7200 s, so local time is shown as behind UTC.
    t.setOffsetFromUtc(static_cast<int>(-utcAheadMs_ / 1000));
    return t;
}

QDateTime FakeClock::NowUtc() {
    return local0_.addMSecs(static_cast<std::uint32_t>(tick_ - tick0_) + utcAheadMs_);
}

// steadyMs_ adds up unsigned tick differences, so it keeps growing after the 32-bit tick wraps.
// SetTick calls this before it jumps so that the jump is not counted.
std::int64_t FakeClock::SteadyMicros() {
    steadyMs_ += static_cast<std::uint32_t>(tick_ - steadyTick_);
    steadyTick_ = tick_;
    return steadyMs_ * 1000;
}

void FakeClock::SleepUntilMicros(std::int64_t deadline) {
    // Rounds up to whole ms so the deadline is reached: 1500 us left advances 2 ms. A deadline
    // already past does nothing.
    const std::int64_t left = deadline - SteadyMicros();
    if (left > 0) Advance(static_cast<std::uint32_t>((left + 999) / 1000));
}

// The tick is not changed here; it goes to the timer queue together with the target tick.
void FakeClock::Advance(std::uint32_t ms) { VirtualTimers::Instance().RunUntil(tick_, tick_ + ms); }

bool FakeClock::RunNextTimer() { return VirtualTimers::Instance().RunNext(tick_); }

namespace {
// There is no prepareSound override, so WavePlayer's base rules alone decide length and whether a
// sound plays.
class FakeWavePlayer : public WavePlayer {
public:
    explicit FakeWavePlayer(FakeSound& sound) : sound_(sound) {}

protected:
    void startSound(const QString& path) override { sound_.played << path; }
    void stopSound() override { ++sound_.stops; }

private:
    FakeSound& sound_;
};

// Little-endian, as RIFF needs: 0x12345678 is written as 78 56 34 12.
void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

std::unique_ptr<WavePlayer> FakeSound::NewPlayer() {
    ++made;
    return std::make_unique<FakeWavePlayer>(*this);
}

// At 8-bit mono, one byte per sample makes the byte rate equal the sample rate and the data size
// equal the sample count. For ms=250 that is 2000 bytes and a RIFF size of 2036: 4 for "WAVE", 24
// for fmt, 8 for the data header. 0x80 is the unsigned 8-bit midpoint. ms*rate wraps when ms is
// above 536870.
QByteArray FakeSound::Wave(std::uint32_t ms) {
    const std::uint32_t rate = 8000, samples = ms * rate / 1000;
    QByteArray b("RIFF");
    put32(b, 36 + samples);
    b += "WAVEfmt ";
    put32(b, 16);
    b += QByteArray("\x01\x00\x01\x00", 4); // PCM, mono
    put32(b, rate);                           // sample rate
    put32(b, rate);                           // byte rate
    b += QByteArray("\x01\x00\x08\x00", 4); // block align 1, 8 bits
    b += "data";
    put32(b, samples);
    b += QByteArray(static_cast<int>(samples), static_cast<char>(0x80));
    return b;
}

// ---- Devices -------------------------------------------------------------------------------------

QString FakePortMap::SerialPath(int port) {
    // A port out of range gives an empty path. An unmapped port gets a path numbered from zero:
    // port 3 gives ttyS2.
    if (port < FirstPort || port > LastPort) return {};
    return serial.value(port, QStringLiteral("/nonexistent/tylog-test/ttyS%1").arg(port - 1));
}

QString FakePortMap::ParallelPath(int port) {
    if (port < FirstPort || port > LastPort) return {};
    return parallel.value(port, QStringLiteral("/nonexistent/tylog-test/parport%1").arg(port - 1));
}

// The keying thread may record at the same time. The stamp is read before the lock is taken, and
// only the list is guarded.
void RecordingKeyLines::record(Change c) {
    c.micros = platform().clock->SteadyMicros();
    const std::lock_guard lock(mutex_);
    changes.push_back(std::move(c));
}

void RecordingKeyLines::SetLine(const KeyLineHandle& port, ModemLine line, bool on) {
    // Gives the same error a closed serial port would raise.
    if (port.fd < 0) throw VbError(SerialLine::PortNotOpen, port.device + ": the port is not open");
    record({platform().clock->TimeGetTime(), port.device, line == ModemLine::RTS ? Signal::RTS : Signal::DTR, on ? 1 : 0});
}

void RecordingKeyLines::WriteParallel(int port, ParallelRegister reg, std::uint8_t value) {
    record({platform().clock->TimeGetTime(), QStringLiteral("LPT%1").arg(port),
            reg == ParallelRegister::Data ? Signal::ParallelData : Signal::ParallelControl, value});
}

// Filters a copy, so the lock is not held while filtering.
QList<RecordingKeyLines::Change> RecordingKeyLines::Of(const QString& device, Signal signal) const {
    QList<Change> out;
    for (const Change& c : Snapshot())
        if (c.device == device && c.signal == signal) out << c;
    return out;
}

QList<RecordingKeyLines::Change> RecordingKeyLines::Snapshot() const {
    const std::lock_guard lock(mutex_);
    return changes;
}

void RecordingKeyLines::Clear() {
    const std::lock_guard lock(mutex_);
    changes.clear();
}

PseudoTerminal::PseudoTerminal() {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        fault(QStringLiteral("no pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // The port opens the device by a name of this process's own. The serial layer locks a port with a
    // file named after its path, and a freed pseudo-terminal's number goes to the next test process
    // at once, while the lock file of the port that had it may still be there for a moment.
    static QTemporaryDir names(QDir::tempPath() + QStringLiteral("/tylog-ports-XXXXXX"));
    // Counts for the whole process, so each terminal made here gets its own name in the shared
    // directory.
    static int made = 0;
    const QByteArray device = ::ptsname(fd_);
    path_ = names.path() + QStringLiteral("/pty%1").arg(++made);
    // If naming fails, the /dev path is used instead, and the destructor leaves that path alone.
    if (!names.isValid() || ::symlink(device.constData(), QFile::encodeName(path_).constData()) != 0) {
        fault(QStringLiteral("no name for the pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        path_ = QString::fromLocal8Bit(device);
    }
    // Raw from the start, so nothing the test writes before the port opens is echoed or changed.
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd_, TCSANOW, &t);
}

// Removes only the link this object made, never a /dev node.
PseudoTerminal::~PseudoTerminal() {
    HangUp();
    if (!path_.startsWith(QLatin1String("/dev/"))) ::unlink(QFile::encodeName(path_).constData());
}

void PseudoTerminal::HangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PseudoTerminal::PortOpen() const {
    // A zero timeout only samples the state; POLLHUP on this end means no process has the other
    // end open.
    pollfd p{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
}

void PseudoTerminal::MapAsSerial(int port) { Fakes().ports.serial[port] = path_; }

void PseudoTerminal::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    // Loops over partial writes and retries after EINTR; any other failure reports a fault and
    // drops the rest.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fault(QStringLiteral("writing to the pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return;
        }
        done += n;
    }
}

QByteArray PseudoTerminal::Read(int count, int timeoutMs) {
    QByteArray out;
    while (out.size() < count) {
        pollfd p{fd_, POLLIN, 0};
        // The timeout covers each wait, not the whole read, so bytes that keep trickling in can
        // make it take longer than timeoutMs.
        if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) break;
        char buffer[4096];
        // Asks for no more than is still missing, so later bytes stay queued for the next read.
        const ssize_t n = ::read(fd_, buffer, std::min<qsizetype>(sizeof buffer, count - out.size()));
        if (n <= 0) break; // EIO: the port end is closed
        out.append(buffer, n);
    }
    return out;
}

// Zero-timeout polls: stops as soon as nothing waits, without blocking.
QByteArray PseudoTerminal::ReadAvailable() {
    QByteArray out;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, n);
    }
    return out;
}

termios PseudoTerminal::Settings() const {
    termios t{};
    ::tcgetattr(fd_, &t); // on Linux the device end reads the port end's settings
    return t;
}

int PseudoTerminal::OutputBaud() const {
    termios2 t{};
    // Gives -1 when the ioctl fails, for instance after HangUp.
    if (::ioctl(fd_, TCGETS2, &t) != 0) return -1;
    return static_cast<int>(t.c_ospeed);
}

FakePlatform& Fakes() {
    // A function-local static: one set of fakes for each process, made on first use.
    static FakePlatform f;
    return f;
}

void InstallFakePlatform() {
    FakePlatform& f = Fakes();
    Platform& p = platform();
    p.dialogs = &f.dialogs;
    p.clock = &f.clock;
    p.screen = &f.screen;
    p.clipboard = &f.clipboard;
    p.programEnd = &f.end;
    p.sound = &f.sound;
    p.ports = &f.ports;
    p.keyLines = &f.keyLines;
    InstallRegistry(&f.registry);
}

// std::mutex cannot be copied, so keyLines is cleared rather than reassigned. The other fakes are
// reassigned or emptied in place, so the pointers installed in platform() stay valid. The test
// hooks are cleared too.
void ResetFakePlatform() {
    FakePlatform& f = Fakes();
    f.dialogs.Reset();
    VirtualTimers::Instance().Clear();
    f.clock = FakeClock();
    f.screen = FakeScreen();
    f.clipboard.text.clear();
    f.end = RecordingEnd();
    f.ports = FakePortMap();
    f.keyLines.Clear();
    f.registry.values.clear();
    f.sound.played.clear();
    f.sound.stops = 0;
    f.sound.made = 0;
    platform().onModalShown = nullptr;
    platform().onKeyingThreadStart = nullptr;
    InstallFakePlatform();
}

} // namespace tylog::testing
