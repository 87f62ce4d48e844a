#pragma once
// What the operator waits for in either logging window on a contest log, each against its floor,
// paired (LoggingBench.cpp runs them on the out-of-state window, InfrmBench.cpp on the in-state one):
//
// - every kind of reload and rescore, with the window's repaint, against reading log.txt and splitting
//   it into fields (goal 3x): after a band or mode change (the same file); after File > Restore of a
//   file that differs from the log in one record, of a backup taken before a delete and of another
//   contest's archive (the file put in place untimed, the reload timed); and at start, from the
//   read-ahead made while the setup window waited to the logging window drawn after Yes to "Open
//   existing log?", beside the loader alone (the same load with nothing read ahead);
// - an edit, from Done in the contact editor, and a delete, from Yes to "Are you sure?", each until
//   the window shows the log rewritten and reloaded, against a durable rewrite of the log's bytes (a
//   temporary file written, synced and renamed over another, and the folder synced; goal 3x);
// - the commit of a contact from Enter until the window shows it (the record synced, every control
//   set and the window repainted) against opening a file in the same folder, appending one line,
//   fsync and closing (goal 3x).
#include "bench/Paired.h"
#include "bench/WindowBench.h"
#include "core/ProcessState.h"
#include "logging/LoggingWindow.h"
#include "logstore/ContactLog.h"
#include "logstore/CountyTable.h"
#include "logtools/ContactEditor.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace tylog::bench {

enum class ReloadKind {
    BandChange,
    Edit,
    Delete,
    RestoreOneRecordOff,
    RestoreBackupBeforeDelete,
    RestoreOtherArchive,
    StartReadAhead,
    StartLoaderAlone
};
inline const char* const kReloadLabels[] = {
    "band change: reload",
    "edit: Done to the window drawn",
    "delete: Yes to the window drawn",
    "restore, one record off: reload",
    "restore, backup before a delete: reload",
    "restore, another contest: reload",
    "start: read-ahead, Yes to window drawn",
    "start: the loader alone, nothing read ahead"};
inline constexpr int kReloadKinds = static_cast<int>(std::size(kReloadLabels));

// What each window's benchmark gives the reloads: its contact editor, loaded before the edit as the
// window's Edit button loads it, and its county box; and another contest of the window's kind.
struct WindowParts {
    std::function<ContactEditorWindow&()> editor;
    std::function<vb::TextBox&(ContactEditorWindow&)> editorCounty;
    std::function<QByteArray(int contacts)> otherContest;
};

// The window's lists as a window that has just loaded holds them: empty.
inline void EmptyTheLists(LoggingWindow& w) {
    w.ListView1.ClearItems();
    for (vb::Control* c : w.Controls())
        if (c->kind() == vb::Kind::ListBox) static_cast<vb::ListBox*>(c)->Clear();
}

// The bytes of log.txt less the line of record k (1..): the log after record k was deleted.
inline QByteArray WithoutRecord(const QByteArray& log, int k) {
    qsizetype from = 0;
    for (int i = 1; i < k; ++i) from = log.indexOf("\r\n", from) + 2;
    const qsizetype to = log.indexOf("\r\n", from) + 2;
    return log.left(from) + log.mid(to);
}

// Write, sync, rename over and sync the folder: a durable rewrite of a file of these bytes in the log's
// folder (until the folder is synced, a crash may bring the old file back).
inline void DurableRewrite(const QByteArray& bytes) {
    const QByteArray folder = QFile::encodeName(Folders.ProgramFolder);
    const QByteArray path = QFile::encodeName(JoinPath(Folders.ProgramFolder, "floor.txt"));
    const QByteArray tmp = path + ".tmp";
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) std::abort();
    ::fsync(fd);
    ::close(fd);
    if (::rename(tmp.constData(), path.constData()) != 0) std::abort();
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) std::abort();
    ::fsync(dfd);
    ::close(dfd);
}

// arg 0: the log's size; arg 1: the ReloadKind. The window is shown over the log log.txt holds.
inline void RunReload(benchmark::State& state, LoggingWindow& w, const WindowParts& parts) {
    const int contacts = static_cast<int>(state.range(0));
    const auto kind = static_cast<ReloadKind>(state.range(1));
    const QByteArray original = ReadAllBytes(LogPath());
    w.ReloadAndRescore();
    LetTheWindowRepaint();
    std::vector<QByteArrayView> pieces;
    pieces.reserve(static_cast<size_t>(contacts) * 20 + 1);
    Pass floor{{}, [&] { ReadAndSplit(LogPath(), pieces); }};
    Pass measure{{}, [&] {
                     w.ReloadAndRescore();
                     LetTheWindowRepaint();
                 }};
    int expected = contacts;
    bool failed = false;
    // Puts bytes in log.txt's place with the window showing the log `before` (both untimed).
    const auto restoreOver = [&](const QByteArray& before, const QByteArray& restored) {
        WriteFileAtomic(LogPath(), before);
        w.ReloadAndRescore();
        LetTheWindowRepaint();
        WriteFileAtomic(LogPath(), restored);
    };
    // Record k: one with a county among the 20 the recent list shows, which the edit gives another
    // county that makes it no duplicate (no record of its call holds that county) and back.
    int k = contacts - 10;
    while (k > contacts - 19 && ContactLog.Rec[static_cast<size_t>(k)].County.isEmpty()) --k;
    const QString countyBefore = ContactLog.Rec[static_cast<size_t>(k)].County;
    QString countyEdited;
    for (int c = 1; c <= static_cast<int>(CountyTable.Count) && countyEdited.isEmpty(); ++c) {
        countyEdited = CountyTable.Name[c];
        for (int i = 1; i <= contacts; ++i)
            if (ContactLog.Rec[static_cast<size_t>(i)].Call == ContactLog.Rec[static_cast<size_t>(k)].Call &&
                ContactLog.Rec[static_cast<size_t>(i)].County.compare(countyEdited, Qt::CaseInsensitive) == 0)
                countyEdited.clear();
    }
    const auto selectRecordK = [&] { w.ListView1.setSelectedRow(ContactLog.Count - k); };
    bool edited = false;
    // Half-way down, where a restored file first differs.
    const int middle = contacts / 2;
    QByteArray oneRecordOff = original; // record `middle` with another county
    bool off = false;
    {
        ContactRecord r = ContactLog.Rec[static_cast<size_t>(middle)];
        const QByteArray line = LogLine(r);
        r.County = r.County == CountyTable.Name[1] ? CountyTable.Name[2] : CountyTable.Name[1];
        oneRecordOff.replace(original.indexOf(line), line.size(), LogLine(r));
    }
    const QByteArray afterDelete = WithoutRecord(original, middle);
    const QByteArray otherContest = parts.otherContest(contacts);
    switch (kind) {
    case ReloadKind::BandChange: break;
    case ReloadKind::Edit: // the editor loaded as Edit loads it; Done with the county changed
        floor.run = [&] { DurableRewrite(original); };
        measure.prepare = [&] {
            edited = !edited;
            selectRecordK();
            tylog::Run.EditIndex = k;
            parts.editor();
            platform().onModalShown = [&](vb::Form& f) {
                auto& editor = static_cast<ContactEditorWindow&>(f);
                parts.editorCounty(editor).setText(edited ? countyEdited : countyBefore);
                WaitStartsHere();
                editor.cmdDone_Click();
                if (editor.isVisible()) { // refused: the bench is wrong
                    failed = true;
                    editor.Hide();
                }
            };
        };
        measure.run = [&] {
            w.cmdEdit_Click();
            LetTheWindowRepaint();
            failed |= ContactLog.Rec[static_cast<size_t>(k)].County != (edited ? countyEdited : countyBefore);
        };
        break;
    case ReloadKind::Delete: // the whole log back, then record k deleted
        floor.run = [&] { DurableRewrite(original); };
        expected = contacts - 1;
        testing::Fakes().dialogs.AlwaysAnswerMsgBox("Are you sure?", vbYes);
        measure.prepare = [&] {
            WriteFileAtomic(LogPath(), original);
            w.ReloadAndRescore();
            LetTheWindowRepaint();
            selectRecordK();
        };
        measure.run = [&] {
            w.cmdDelete_Click();
            LetTheWindowRepaint();
        };
        break;
    case ReloadKind::RestoreOneRecordOff: // the one file and the other in turn
        measure.prepare = [&] {
            off = !off;
            WriteFileAtomic(LogPath(), off ? oneRecordOff : original);
        };
        break;
    case ReloadKind::RestoreBackupBeforeDelete: // every record after `middle` one slot on
        measure.prepare = [&] { restoreOver(afterDelete, original); };
        break;
    case ReloadKind::RestoreOtherArchive: // every record another
        measure.prepare = [&] { restoreOver(original, otherContest); };
        break;
    case ReloadKind::StartReadAhead:
    case ReloadKind::StartLoaderAlone:
        // Nothing loaded yet, the slots made as the start-up makes them once the setup window is
        // drawn, the window's lists as its load leaves them: empty.
        measure.prepare = [&] {
            ContactLog = ContactLogData();
            ContactLog.Rec.Make();
            EmptyTheLists(w);
            LetTheWindowRepaint();
        };
        if (kind == ReloadKind::StartReadAhead)
            measure.run = [&] {
                ReadLogAhead(); // while the setup window waited
                w.ReloadAndRescore();
                LetTheWindowRepaint();
            };
        break;
    }
    RunPaired(state, floor, measure, 3.0);
    platform().onModalShown = nullptr;
    if (ContactLog.Count != expected || failed) state.SkipWithError("the log did not load as it should");
    state.SetLabel(kReloadLabels[state.range(1)]);
    WriteFileAtomic(LogPath(), original);
    w.ReloadAndRescore();
    LetTheWindowRepaint();
}

// Open, append one line, fsync, close: what storing a contact cannot do without.
inline void AppendFsyncClose(const QString& path, const QByteArray& line) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (::write(fd, line.constData(), static_cast<size_t>(line.size())) != line.size()) std::abort();
    ::fsync(fd);
    ::close(fd);
}

// Contact number `contacts` committed with contacts - 1 in the log: Enter in the call box with the
// entry line typed (typeEntry, the call key by key, so what typing costs is paid while typing),
// through the window's key map and the box's handler to Mains (checks, append with fsync, list,
// multipliers, score, rate meter) and the repaint that shows it. The repaint's part is shown beside.
// Before each run, of the floor as of the commit, the window goes back to contacts - 1 (log.txt cut
// back and reloaded, as after a band change) and the entry line is typed again, outside the timing:
// what ran just before decides much of an fsync's time on this machine (measured: the same append
// takes twice as long right after a reload as after a bare truncate), so both runs start from the
// same state. The floor's file is a copy of the log, cut back to the same size before each run as
// the log is.
inline void RunCommit(benchmark::State& state, LoggingWindow& w, const std::function<void(int n)>& typeEntry) {
    const int contacts = static_cast<int>(state.range(0));
    Run.TimeOnRunning = true;
    const qint64 logSize = QFile(LogPath()).size();
    const QString floorPath = JoinPath(Folders.ProgramFolder, "floor.txt");
    const QByteArray line = LogLine(ContactLog.Rec[static_cast<size_t>(ContactLog.Count)]);
    CopyFileAtomic(LogPath(), floorPath);
    int n = 0;
    bool lost = false;
    std::vector<double> repaint;
    auto enterTheNextContact = [&] {
        // Back to contacts - 1, and the store told so by a reload.
        if (::truncate(QFile::encodeName(LogPath()).constData(), logSize) != 0) std::abort();
        w.ReloadAndRescore();
        w.FillRecentContacts(); // as it stood before this contact
        w.txtCall.SetFocus();
        w.EmptyEntryLine();
        typeEntry(n++);
        LetTheWindowRepaint();
    };
    const Pass floor{[&] {
                         enterTheNextContact();
                         if (::truncate(QFile::encodeName(floorPath).constData(), logSize) != 0) std::abort();
                     },
                     [&] { AppendFsyncClose(floorPath, line); }};
    const Pass commit{enterTheNextContact, [&] {
                          QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                          QCoreApplication::sendEvent(w.txtCall.widget(), &enter);
                          const auto t0 = std::chrono::steady_clock::now();
                          LetTheWindowRepaint();
                          repaint.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
                          lost |= ContactLog.Count != contacts;
                      }};
    RunPaired(state, floor, commit, 3.0);
    state.counters["repaint_us"] = Quantile(repaint, 0.5);
    if (lost) state.SkipWithError("not stored");
}

} // namespace tylog::bench
