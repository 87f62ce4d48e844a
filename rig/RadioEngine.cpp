#include "rig/RadioEngine.h"
#include "core/ProcessState.h"
#include "platform/Diagnostics.h"
#include "platform/PowerLine.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "platform/vb/SerialOptions.h"
#include "rig/RigHex.h"
#include "rig/RigSettings.h"

#include <QDir>
#include <algorithm>

namespace tylog {

namespace {
QByteArray bytesOf(std::string_view bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The status file is a line of two values; a larger file is not read whole on every tick.
constexpr qint64 kPegasusReadLimit = 4096;

// How long the radio may be silent, and in how many polls at least, before it is said not to answer.
constexpr int kSilenceMs = 3000;
constexpr int kSilentPolls = 3;

// How long the Yaesu types' closing bytes may take to leave at unload (5 bytes take 42 ms at 1200 baud).
constexpr int kClosingBytesMs = 500;
} // namespace

QString RadioStoppedText(const QString& why) {
    return QStringLiteral("Radio polling stopped (%1): band and mode no longer follow the radio. Options > Rig "
                          "Interface (Ctrl+R), Test starts it again.")
        .arg(why);
}

QString PegasusFolder() {
    const QString set = qEnvironmentVariable("TYLOG_PEGASUS");
    if (!set.isEmpty()) return set;
    return JoinPath(Folders.DataFolder, "Pegasus");
}

RadioEngine::RadioEngine() {
    makePort();
    poll_.setInterval(1000);
    poll_.Tick = [this] { Tick(); };
    command_.setSingleShot(true);
    command_.Tick = [this] { runSteps(); };
    unkey_ = RegisterUnkey([this] { releasePower(); });
}

RadioEngine::~RadioEngine() {
    dropCommand();
    poll_.Stop();
    port_->Close();
}

void RadioEngine::makePort() {
    port_ = std::make_unique<SerialLine>();
    // RTS or DTR only power the interface: a port without modem lines still serves.
    port_->setLineUse(SerialLine::LineUse::Power);
    port_->setUser(QStringLiteral("the radio"));
    port_->Error = [this](const VbError& e) {
        if (!steps_.empty()) commandPortLost(e.Description);
        else if (poll_.Enabled()) portLost(e.Description);
    };
}

void RadioEngine::releasePower() {
    if (!port_->PortOpen()) return;
    try {
        port_->setRTSEnable(false);
        port_->setDTREnable(false);
    } catch (const VbError& e) {
        qCDebug(lcRig) << Q_FUNC_INFO << e.Description; // the port is going away with the run
    }
}

void RadioEngine::Test() {
    dropCommand(); // the port is opened afresh under it
    try {
        type_ = &RadioTypeNamed(Station.RigType);
        const RadioType& type = *type_;
        const bool link = type.reach != RadioReach::None;
        if (link) {
            emit PollingStarts();
            Decoded.RigModeText.clear();
            lost_ = false;
            pegasusTold_.clear();
            resetReading();
            queryOut_ = false;
            silentReads_ = 0;
            silenceSaid_ = false;
        }
        RigSettingsData& s = RigSettings;
        s.RigCommSettings = SerialSettingsText(s.RigBaud, s.RigParity, s.RigDataBits, s.RigStopBits);
        if (!link) return;

        const bool statusFile = type.reach == RadioReach::StatusFile;
        if (!statusFile) openRigPort();
        if (port_->PortOpen() || statusFile) {
            Tick();
            if (!lost_) startPollTimer();
        } else {
            poll_.setEnabled(false);
            emit PollingFailed();
        }
    } catch (const VbError& e) {
        qCDebug(lcRig) << Q_FUNC_INFO << e.Description;
    }
}

void RadioEngine::openRigPort() {
    const RadioType& type = *type_;
    const RigSettingsData& s = RigSettings;
    try {
        if (port_->PortOpen()) port_->Close();
        port_->setCommPort(s.RigPort);
        // RTS flow control or none, whatever was opened before.
        port_->setHandshaking(type.rtsHandshaking ? SerialLine::RTSHandshaking : SerialLine::NoHandshaking);
        port_->setSettings(s.RigCommSettings);
        port_->setDTREnable(false);
        port_->setRTSEnable(false);
        port_->Open();
        SwitchPowerOn(*port_, s.RigPowerLine);
        if (!type.openingBytes.empty()) port_->Output(bytesOf(type.openingBytes));
    } catch (const VbError& e) {
        qCWarning(lcRig).noquote() << "The radio's port did not open:" << e.Description;
        emit PortOpenFailed(e.Description);
    }
}

void RadioEngine::startPollTimer() {
    const QString rate = RigSettings.RigPollRate;
    if (rate == "F") poll_.setInterval(50);
    else if (rate == "M") poll_.setInterval(250);
    else if (rate == "S") poll_.setInterval(1000);
    else if (rate == "R") poll_.setInterval(5000);
    poll_.setEnabled(true);
}

void RadioEngine::EndTest() {
    dropCommand();
    resetReading();
    emit PollingEnded();
    poll_.setEnabled(false);
    if (port_->PortOpen()) port_->Close();
}

void RadioEngine::Unload() {
    dropCommand();
    const bool closing = !type_->closingBytes.empty() && poll_.Enabled();
    poll_.setEnabled(false);
    if (closing) {
        try {
            port_->Output(bytesOf(type_->closingBytes));
            // Closing at once would throw the bytes away: the port closes once they have gone out.
            CloseWhenSent(std::move(port_), kClosingBytesMs);
            makePort();
            return;
        } catch (const VbError& e) {
            qCDebug(lcRig) << Q_FUNC_INFO << e.Description; // a port gone already has nobody to tell
        }
    }
    port_->Close();
}

void RadioEngine::Tick() {
    try {
        if (RigPollPhase == 0) {
            sendTick();
            RigPollPhase = 1;
        } else {
            readTick();
            RigPollPhase = 0;
        }
        RigReplyBuffer.clear();
    } catch (const VbError& e) {
        // The tick ends where it failed and the next one repeats its phase; a port that closed under
        // it has gone away.
        if (type_->reach != RadioReach::StatusFile && !port_->PortOpen()) portLost(e.Description);
        else qCDebug(lcRig) << Q_FUNC_INFO << e.Description;
    }
}

void RadioEngine::sendTick() {
    const RadioType& type = *type_;
    if (type.reach == RadioReach::StatusFile) return;
    queryOut_ = false;
    // The radio has not taken the last query yet: the query waits, still owed its answer.
    if (port_->OutBufferCount() != 0) {
        queryOut_ = true;
        return;
    }
    // A record read by byte position is still arriving, or an answer is awaited: the query waits.
    if (type.readByPosition() && !readyToAsk()) return;
    const RigSettingsData& s = RigSettings;
    const QString& f = s.RigFrequencyQuery;
    const QString& m = s.RigModeQuery;
    // A query of hex pairs is sent only when all of its pairs were typed.
    const qsizetype pairsTyped = 3 * type.queryPairs - 1;
    QByteArray out;
    switch (type.poll) {
    case RadioPoll::None: break;
    case RadioPoll::BothTextOrHex:
        if (s.ConvertToHex) {
            if (!f.isEmpty()) out += HexSpacedToBytes(f);
            if (!m.isEmpty()) out += HexSpacedToBytes(m);
            break;
        }
        [[fallthrough]];
    case RadioPoll::BothText: out = ToAnsi(f) + ToAnsi(m); break;
    case RadioPoll::BothLines:
        if (!f.isEmpty()) out += ToAnsi(f) + '\r';
        if (!m.isEmpty()) out += ToAnsi(m) + '\r';
        break;
    case RadioPoll::FrequencyHex:
        if (f.size() >= pairsTyped) out = HexBytesAt(f, type.queryPairs);
        break;
    case RadioPoll::AlternateHex: {
        const QString& q = RigQueryToggle == 0 ? f : m;
        if (q.size() >= pairsTyped) out = HexBytesAt(q, type.queryPairs);
        RigQueryToggle ^= 1;
        break;
    }
    case RadioPoll::AlternateText: {
        const QString& q = RigQueryToggle == 0 ? f : m;
        if (q.size() >= 2) out = ToAnsi(q);
        RigQueryToggle ^= 1;
        break;
    }
    }
    if (!out.isEmpty()) {
        port_->Output(out);
        lastQuery_ = out;
        queryOut_ = true;
        if (realigning_) {
            realignAsked_ = true;
            realignReads_ = 0;
            realignAnswer_.clear();
        }
    }
}

// Whether the next query may go out, for a type read by byte position. Not while a record is still
// arriving: nothing marks where a record starts, so its rest, once the next query had gone out, would be
// read with the head of the next answer as one record the radio never sent. It waits while the bytes
// keep coming and through a pause as long as an answer is waited for (a pause part-way is no silence).
// A part whose rest has not come by then is dropped and the reading realigned: a query then goes out
// only when the line has been quiet since the last read, and the next only once its answer is read.
bool RadioEngine::readyToAsk() {
    if (!realigning_) {
        if (partReply_.isEmpty()) return true;
        if (partWaited_ < quietReadsLimit()) return false;
        dropReply("an incomplete reply");
    }
    if (realignAsked_) {
        queryOut_ = true; // still owed its answer
        return false;
    }
    if (!port_->Input().isEmpty()) {
        // Bytes since the last read, whatever they are: the line is not quiet, and they are not read.
        forgetSeen();
        return false;
    }
    return true;
}

// What the radio said before a frequency change is stale. A record it was still sending is kept
// instead of dropped: its rest then makes it whole and it is thrown away, instead of the rest being
// read with the head of the first answer after the change.
void RadioEngine::setReplyAside(const QByteArray& arrived) {
    if (realigning_) {
        setRealigning(true); // nothing from before the change counts towards it
        return;
    }
    partReply_ += arrived;
    if (!type_->readByPosition() || partReply_.isEmpty()) {
        forgetReply();
        return;
    }
    const FixedRecords records = SplitFixedRecords(partReply_, type_->fixedReply(RigQueryToggle == 0), lastQuery_);
    if (!records.framed) {
        dropReply("a reply that does not line up");
        return;
    }
    if (records.rest.isEmpty()) {
        forgetReply();
        return;
    }
    partReply_ = records.rest;
    partWaited_ = 0;
    partStale_ = true;
}

void RadioEngine::forgetReply() {
    partReply_.clear();
    partWaited_ = 0;
    partStale_ = false;
}

// A part dropped while its rest may still come: where the next record starts is no longer known.
void RadioEngine::dropReply(const char* what) {
    qCDebug(lcRig) << what << "dropped:" << partReply_.toHex(' ');
    forgetReply();
    setRealigning(true);
}

// Realigning from the start (or no longer): no answer awaited, none seen.
void RadioEngine::setRealigning(bool on) {
    realigning_ = on;
    realignAsked_ = false;
    realignAnswer_.clear();
    forgetSeen();
}

void RadioEngine::forgetSeen() {
    realignSeen_[0].reset();
    realignSeen_[1].reset();
}

void RadioEngine::resetReading() {
    forgetReply();
    setRealigning(false);
}

void RadioEngine::readFixedReply() {
    const FixedReply fixed = type_->fixedReply(RigQueryToggle == 0); // 0: the mode query went out
    RigReplyBuffer.clear();
    const QByteArray in = port_->Input();
    heard(!in.isEmpty());
    if (realigning_) {
        realignOn(in, fixed);
        return;
    }
    partReply_ += in;
    partWaited_ = in.isEmpty() ? partWaited_ + 1 : 0;
    if (partReply_.isEmpty()) return;
    const FixedRecords records = SplitFixedRecords(partReply_, fixed, lastQuery_);
    if (!records.framed) {
        dropReply("a reply that does not line up");
        return;
    }
    if (records.rest.isEmpty()) {
        if (partStale_)
            qCDebug(lcRig) << "a reply begun before a frequency change thrown away:" << records.last.toHex(' ');
        else
            RigReplyBuffer = records.last;
        forgetReply();
    } else if (records.whole > 0) {
        // Whole records before one still arriving (a backlog answered at once): that one holds the next
        // query back until its rest has come, and is read then, the newest; those before it are not read.
        partReply_ = records.rest;
        partStale_ = false; // a record begun before a frequency change was the first of them
    }
}

// Realigning: the answer to a query that went out on a quiet line counts when it comes whole, alone and
// within half an answer's wait. Two such answers in a row that agree put the reading back in line, and
// the second goes up; anything else is not read and starts the count again. A record made up of a late
// rest and the head of the answer after it comes only when a pause of the radio's ends, never promptly
// twice in a row.
void RadioEngine::realignOn(const QByteArray& in, const FixedReply& fixed) {
    if (!realignAsked_) {
        if (!in.isEmpty()) forgetSeen();
        return;
    }
    realignAnswer_ += in;
    ++realignReads_;
    const int promptReads = std::max(1, quietReadsLimit() / 2);
    if (realignAnswer_.size() < fixed.length && realignReads_ < promptReads) return;
    realignAsked_ = false;
    const FixedRecords records = SplitFixedRecords(realignAnswer_, fixed, lastQuery_);
    if (!records.Whole() || records.whole != 1) {
        forgetSeen();
        return;
    }
    RigDecoded values = Decoded;
    decodeInto(records.last, values);
    std::optional<RigDecoded>& seen = realignSeen_[RigQueryToggle & 1];
    if (seen && *seen == values) {
        qCDebug(lcRig) << "the replies line up again";
        resetReading();
        RigReplyBuffer = records.last;
        return;
    }
    seen = values;
}

// Read ticks in a row without an answer before the radio is said not to answer, and the longest a
// reply's pause is waited through: 3 s, and at least three polls.
int RadioEngine::quietReadsLimit() const {
    const int cycleMs = 2 * std::max(1, poll_.Interval());
    return std::max(kSilentPolls, (kSilenceMs + cycleMs - 1) / cycleMs);
}

// Whether the radio answered a read tick. Silence while queries go out is said once, after a few
// seconds and a few polls; an answer after it is said too.
void RadioEngine::heard(bool answered) {
    if (answered) {
        silentReads_ = 0;
        if (silenceSaid_) {
            silenceSaid_ = false;
            qCInfo(lcRig).noquote() << "The radio answers again";
            emit Said(QStringLiteral("The radio on %1 answers again: band and mode follow it.").arg(port_->PortName()));
        }
        return;
    }
    if (!queryOut_ || silenceSaid_) return;
    if (++silentReads_ < quietReadsLimit()) return;
    silenceSaid_ = true;
    qCWarning(lcRig).noquote() << "The radio does not answer on" << port_->PortName();
    emit NoResponse();
    emit Said(QStringLiteral("The radio on %1 does not answer: band and mode follow it again once it does.")
                  .arg(port_->PortName()));
}

void RadioEngine::readTick() {
    const RadioType& type = *type_;
    if (type.readByPosition()) {
        readFixedReply();
        if (RigReplyBuffer.isEmpty()) return; // nothing whole yet: nothing shown, nothing handed on
    } else if (type.reach != RadioReach::StatusFile) {
        RigReplyBuffer = port_->Input();
        // A CI-V bus gives the query back whether or not the radio is there: that is no answer.
        heard(!RigReplyBuffer.isEmpty() && RigReplyBuffer != lastQuery_);
        if (RigReplyBuffer.isEmpty()) return; // no answer: nothing shown, nothing handed on
    }
    decode();
    const RigSettingsData& s = RigSettings;
    if (s.RigModeSource == 2) ModeFromFrequency(Decoded);
    emit ReplyRead(Decoded, RigReplyBuffer);
    // The stored values go up, not only what this reply held.
    if (s.UseFrequency) emit FrequencyRead(Decoded.RigFrequencyMHz);
    if (s.RigModeSource != 3) emit ModeRead(Decoded.RigModeText);
}

void RadioEngine::decode() {
    if (type_->reach == RadioReach::StatusFile) {
        readStatusFile();
        return;
    }
    decodeInto(RigReplyBuffer, Decoded);
}

void RadioEngine::decodeInto(const QByteArray& reply, RigDecoded& d) const {
    if (!type_->decode) return;
    const RigSettingsData& s = RigSettings;
    // The toggle has moved on since the query: 1 means the frequency query went out.
    type_->decode({reply, s.RigFrequencyQuery, s.RigModeQuery, RigQueryToggle == 1}, d);
}

// The status file, opened so that it cannot block the tick (regular files only). A missing file is the
// radio's program not running yet and says nothing; anything else in its place is said once, until the
// file reads again or the next Test.
void RadioEngine::readStatusFile() {
    const QString path = FindNoCase(PegasusFolder(), "PEGASUS.OUT");
    QByteArray status;
    QString why;
    const FileFailure failure = ReadRegularFile(path, &status, &why, kPegasusReadLimit);
    if (failure == FileFailure::None) {
        pegasusTold_.clear();
        if (type_->decode) {
            const RigSettingsData& s = RigSettings;
            type_->decode({status, s.RigFrequencyQuery, s.RigModeQuery, true}, Decoded);
        }
        return;
    }
    if (failure == FileFailure::Missing || pegasusTold_ == why) return;
    pegasusTold_ = why;
    const QString text = "The Pegasus status file " + QDir::toNativeSeparators(path) + " is not read: " + why + ".";
    qCWarning(lcRig).noquote() << text;
    emit Said(text);
}

void RadioEngine::portLost(const QString& why) {
    poll_.setEnabled(false);
    if (port_->PortOpen()) port_->Close();
    if (lost_) return; // said once
    lost_ = true;
    qCWarning(lcRig).noquote() << "The radio's port went away:" << why << "- polling stopped";
    emit PortLost(why);
    sayStopped(why);
}

void RadioEngine::sayStopped(const QString& why) { emit Said(RadioStoppedText(why)); }

} // namespace tylog
