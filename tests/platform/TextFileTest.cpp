// The file writers on a disk that fails: each failure is said in the operator's words, and leaves the
// file as it was.
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "tests/support/FailingCalls.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace tylog;
using namespace tylog::testing;

namespace {

// Returns the VbError that f throws, or one numbered 0 if f returns normally, so a call that
// should fail and does not shows up in the Number check; other exception types pass through.
VbError ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e;
    }
    return VbError(0, "no error");
}

} // namespace

TEST(FileWriters, EachFailureSaysWhyAndLeavesTheFileAsItWas) {
    ScratchFolder dir;
    const QString path = dir.file("log.txt");
    const QString folder = QDir::toNativeSeparators(dir.path());
    struct Case {
        const char* name;
        FailingCall::Call call;
        int error;
        int number;
        QString text;
    };
    // The message ending shared by every case that names the file itself.
    const QString notWritten = QDir::toNativeSeparators(path) + " could not be written.";
    // Each row picks the call to fail, the errno it fails with, and the VbError number and text
    // expected; EDQUOT shares DiskFull with ENOSPC but adds the quota to its text, and EFBIG is
    // numbered DeviceIO.
    const Case cases[] = {
        {"full disk", FailingCall::Write, ENOSPC, VbError::DiskFull, "The disk is full: " + notWritten},
        {"quota", FailingCall::Write, EDQUOT, VbError::DiskFull,
         "The disk is full (your disk quota is used up): " + notWritten},
        {"full disk at the sync", FailingCall::Fsync, ENOSPC, VbError::DiskFull, "The disk is full: " + notWritten},
        {"read-only disk", FailingCall::Open, EROFS, VbError::PathFileAccess, "The disk is read-only: " + notWritten},
        {"failing disk", FailingCall::Fsync, EIO, VbError::DeviceIO, "Device I/O error: " + notWritten},
        {"anything else", FailingCall::Write, EFBIG, VbError::DeviceIO, "File too large: " + notWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case so that the unchanged content checked below is the known old
        // text.
        dir.write("log.txt", "old\r\n");
        const std::pair<const char*, std::function<void()>> writers[] = {
            {"WriteFileAtomic", [&] { WriteFileAtomic(path, "new\r\n"); }},
            {"AppendSynced", [&] { AppendSynced(path, "more\r\n"); }},
        };
        for (const auto& [writer, write] : writers) {
            SCOPED_TRACE(writer);
            // Built inside the writer loop, so each writer meets its own failing call, which ends
            // with the iteration.
            FailingCall failing(c.call, "log.txt", c.error);
            const VbError e = ErrorOf(write);
            EXPECT_EQ(e.Number, c.number);
            EXPECT_EQ(e.Description, c.text);
            EXPECT_EQ(dir.read("log.txt"), "old\r\n");
            // Only the target name may remain: a failed atomic write must leave no temporary file
            // beside it.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"}); // no temporary left
        }
    }

    // A missing folder is named as the folder path plus separator plus gone, ahead of the usual
    // ending.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.file("gone/log.txt"), "new"); }).Description,
              "The folder " + folder + QDir::separator() + "gone does not exist: " +
                  QDir::toNativeSeparators(dir.file("gone/log.txt")) + " could not be written.");
    // Permission refused: a new file's (or the temporary's) folder, or the file itself.
    FailingCall refused(FailingCall::Open, "log.txt", EACCES);
    // With open refused, WriteFileAtomic blames the folder, while AppendSynced on an existing file
    // blames the file; the refusal lasts to the end of the test.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(path, "new"); }).Description,
              "The folder " + folder + " is read-only (no permission to write in it): " + notWritten);
    EXPECT_EQ(ErrorOf([&] { AppendSynced(path, "new"); }).Description,
              QDir::toNativeSeparators(path) + " is read-only (no permission to write it): it could not be written.");
    // Without the file, AppendSynced has to create it, so its message now blames the folder.
    QFile::remove(path);
    EXPECT_EQ(ErrorOf([&] { AppendSynced(path, "new"); }).Description,
              "The folder " + folder + " is read-only (no permission to write in it): " + notWritten);
}

TEST(FileWriters, ARewriteKeepsPermissionsAndLinks) {
    ScratchFolder dir;
    dir.write("real.txt", "old");
    ::chmod(QFile::encodeName(dir.file("real.txt")).constData(), 0640);
    // The link is the path that gets written; real.txt, with mode 0640, is where the content
    // lives.
    ASSERT_TRUE(QFile::link(dir.file("real.txt"), dir.file("QSOpref.txt")));
    {
        // The rename failure is set on real.txt, not on the link, and failures() of 1 shows that
        // the write renamed onto the link's target.
        FailingCall failing(FailingCall::Rename, "real.txt", EIO);
        EXPECT_THROW(WriteFileAtomic(dir.file("QSOpref.txt"), "new"), VbError);
        EXPECT_EQ(failing.failures(), 1);
    }
    EXPECT_EQ(dir.read("real.txt"), "old");
    WriteFileAtomic(dir.file("QSOpref.txt"), "new");
    EXPECT_TRUE(QFileInfo(dir.file("QSOpref.txt")).isSymLink());
    EXPECT_EQ(dir.read("real.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("real.txt")).constData(), &st), 0);
    // The rewrite kept the target's permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Hidden files are listed too, so a leftover dot-named temporary would show.
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"QSOpref.txt", "real.txt"}));
}

TEST(FileWriters, AnAppendDropsWhatFollowsTheCutPointFirst) {
    ScratchFolder dir;
    const QString path = dir.file("log.txt");
    dir.write("log.txt", "a\r\n\r\n \x1A");
    // The file is 7 bytes; with 7 as the size the caller read and 3 as the cut point, the blank
    // line and the trailing bytes are dropped before b is appended.
    AppendSynced(path, "b\r\n", 7, 3);
    EXPECT_EQ(dir.read("log.txt"), "a\r\nb\r\n");
    // A write that fails takes the file back to the cut point: what was dropped held no value.
    dir.write("log.txt", "a\r\n\r\n");
    {
        FailingCall failing(FailingCall::Fsync, "log.txt", ENOSPC);
        // The sync fails after the cut, and the file stays at the 3 bytes before the cut point.
        EXPECT_EQ(ErrorOf([&] { AppendSynced(path, "b\r\n", 5, 3); }).Number, VbError::DiskFull);
    }
    EXPECT_EQ(dir.read("log.txt"), "a\r\n");
    // The size must still be what the caller read; else nothing is cut or written.
    dir.write("log.txt", "a\r\n\r\n");
    // 4 differs from the real size of 5, so the call throws and the file is left untouched.
    EXPECT_THROW(AppendSynced(path, "b\r\n", 4, 3), VbError);
    EXPECT_EQ(dir.read("log.txt"), "a\r\n\r\n");
}

TEST(FileReaders, OnlyARegularFileIsReadAndNothingElseIsWaitedOn) {
    ScratchFolder dir;
    dir.write("QSOpref.txt", "\"N0CALL\"\r\n");
    NamedPipe pipe(dir.file("pipe.txt"));
    QDir(dir.path()).mkdir("folder.txt");
    const QString native = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    struct Case {
        const char* name;
        int number;
        QString text; // empty: read
    };
    // Number 0 means the read succeeds, which is what ErrorOf returns when nothing is thrown.
    const Case cases[] = {
        {"QSOpref.txt", 0, {}},
        {"missing.txt", VbError::FileNotFound, "File not found (" + native + "missing.txt)"},
        {"pipe.txt", VbError::PathFileAccess, native + "pipe.txt is a named pipe, not a file"},
        {"folder.txt", VbError::PathFileAccess, native + "folder.txt is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the error matters here; the bytes read are discarded.
        const VbError e = ErrorOf([&] { (void)ReadAllBytes(dir.file(c.name)); });
        EXPECT_EQ(e.Number, c.number);
        if (c.number != 0) { EXPECT_EQ(e.Description, c.text); }
    }
    // A limit of 4 returns only the first four bytes.
    EXPECT_EQ(ReadAllBytes(dir.file("QSOpref.txt"), 4), "\"N0C");
    // Opening a named pipe for reading can block until a writer appears; the pipe's reader must
    // not have been held, so the refusal came without waiting.
    EXPECT_FALSE(pipe.ReaderWasHeld());
}
