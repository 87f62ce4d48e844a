/*
 * Tests three things. GetUserFolder picks a documents folder under USERPROFILE, falls back to
 * APPDATA, and makes the product and sub folders under it. EnsureDirectory makes one folder level
 * and reports failures through message boxes. CallToFileStem turns a call into a file stem. Every
 * case points both environment variables into a fresh scratch folder, and the fixture puts the
 * real values back afterwards. Message boxes are answered ahead by the scripted fake dialogs,
 * whose record of what was shown each case checks.
 */
#include "core/UserFolders.h"
#include "core/ProcessState.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace tylog;
using namespace tylog::testing;

namespace {

bool IsDir(const QString& path) { return QFileInfo(path).isDir(); }

class UserFoldersTest : public ::testing::Test {
protected:
    // The values are saved here and restored in TearDown, so the qputenv calls made by the cases
    // do not reach later tests.
    void SetUp() override {
        oldProfile_ = qgetenv("USERPROFILE");
        oldAppData_ = qgetenv("APPDATA");
    }
    void TearDown() override {
        qputenv("USERPROFILE", oldProfile_);
        qputenv("APPDATA", oldAppData_);
    }
    // This is the shared fake dialogs object: each case resets it and queues one vbOK answer for
    // each box it expects.
    ScriptedDialogs& dialogs = Fakes().dialogs;

private:
    QByteArray oldProfile_, oldAppData_;
};

} // namespace

TEST_F(UserFoldersTest, GetUserFolderSettlesOnTheFirstUsableDocumentsFolder) {
    // notMade lists paths that must not exist afterwards. A nonzero messages both counts the boxes
    // expected and means the sub folder is expected not to be made.
    struct Case {
        const char* name;
        std::function<void(const ScratchFolder&)> prepare;
        QString documents; // relative to the scratch folder
        QStringList alsoMade;
        int messages = 0;
        QStringList notMade = {};
    };
    const Case cases[] = {
        {"My Documents is used where it exists", [](const ScratchFolder& d) {
             QDir().mkpath(d.file("home/My Documents"));
             QDir().mkpath(d.file("home/Documents"));
         }, "home/My Documents", {}},
        {"My Documents in other letters is used as it is spelled",
         [](const ScratchFolder& d) { QDir().mkpath(d.file("home/my documents")); }, "home/my documents", {}},
        {"Documents is used where My Documents is missing, and none is made beside it",
         [](const ScratchFolder& d) { QDir().mkpath(d.file("home/Documents")); }, "home/Documents", {}, 0,
         {"home/My Documents"}},
        {"My Documents unusable, Documents taken without a word",
         [](const ScratchFolder& d) {
             // A file named My Documents makes that path unusable, so Documents must be taken
             // without any box.
             d.write("home/My Documents", "not a folder");
             QDir().mkpath(d.file("home/Documents"));
         },
         "home/Documents", {}},
        {"no documents folder: made under the profile and APPDATA, APPDATA used",
         [](const ScratchFolder&) {}, "appdata", {"home/Q7BZW Software/Tessaly"}, 0, {"home/My Documents"}},
        {"a data folder not made yet (a fresh account) is made with its parents",
         [](const ScratchFolder& d) { qputenv("APPDATA", d.file("fresh/.local/share").toLocal8Bit()); },
         "fresh/.local/share", {"home/Q7BZW Software/Tessaly"}},
        {"unusable APPDATA reports each folder it cannot make",
         [](const ScratchFolder& d) {
             // Both My Documents and the folder above APPDATA are plain files, so nothing can be
             // made. The two boxes expected are both Path/File access errors whose prompt begins
             // with the APPDATA path.
             d.write("home/My Documents", "not a folder");
             d.write("gone", "a file, not a folder");
             qputenv("APPDATA", d.file("gone/appdata").toLocal8Bit());
         },
         "gone/appdata", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder d;
        // Every case starts with existing home and appdata folders, and prepare then adds or
        // replaces what the case needs.
        QDir().mkpath(d.file("home"));
        QDir().mkpath(d.file("appdata"));
        qputenv("USERPROFILE", d.file("home").toLocal8Bit());
        qputenv("APPDATA", d.file("appdata").toLocal8Bit());
        c.prepare(d);
        dialogs.Reset();
        // The ASSERT_EQ below fails if more or fewer boxes were shown than answers were queued
        // here.
        for (int i = 0; i < c.messages; ++i) dialogs.AnswerMsgBox(vbOK);

        QString base;
        GetUserFolder(base, "/Q7BZW Software", "/Tessaly");

        const QString docs = d.file(c.documents);
        // The base is the chosen documents folder with the first suffix appended, for example
        // home/Documents plus the suffix. Folders.DocumentsFolder keeps the folder without the
        // suffix.
        EXPECT_EQ(base, docs + "/Q7BZW Software");
        EXPECT_EQ(Folders.DocumentsFolder, docs);
        // The sub folder exists exactly when no box was expected.
        EXPECT_EQ(IsDir(base + "/Tessaly"), c.messages == 0);
        for (const QString& made : c.alsoMade) EXPECT_TRUE(IsDir(d.file(made))) << made.toStdString();
        for (const QString& absent : c.notMade) EXPECT_FALSE(QFileInfo::exists(d.file(absent))) << absent.toStdString();
        ASSERT_EQ(dialogs.shown.size(), c.messages);
        for (const auto& shown : dialogs.shown) {
            EXPECT_EQ(shown.title, "Unable to create directory.");
            EXPECT_TRUE(shown.prompt.startsWith("Path/File access error  " + docs)) << shown.prompt.toStdString();
        }

        // The start-up's second call, for the shared folder, lands beside the first.
        if (c.messages == 0) {
            QString again;
            // A different second suffix must give the same base, with only the new sub folder
            // added under it.
            GetUserFolder(again, "/Q7BZW Software", "/Shared");
            EXPECT_EQ(again, base);
            EXPECT_TRUE(IsDir(base + "/Shared"));
        }
    }
}

TEST_F(UserFoldersTest, EnsureDirectoryMakesTheLastLevelAndReportsOnlyWhenAsked) {
    ScratchFolder d;
    d.write("file", "x");
    QDir().mkdir(d.file("Existing"));
    struct Case {
        QString path;
        // Passing 0 here silences the box even when the folder cannot be made, as the second
        // gone/new case shows.
        std::uint8_t showErrors;
        bool made;
        QString message, title;
    };
    const Case cases[] = {
        {"", 0, false, "Invalid Path", "Unable to Create Directory"},
        {d.file("new"), 1, true, {}, {}},
        {d.file("EXISTING"), 1, false, {}, {}},
        {d.file("gone/new"), 1, false, "Path not found  " + d.file("gone/new"), "Unable to create directory."},
        {d.file("gone/new"), 0, false, {}, {}},
        {d.file("file"), 1, false, "Path/File access error  " + d.file("file"), "Unable to create directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs.Reset();
        // An answer is queued only for a case that expects a box, so the other cases must leave
        // dialogs.shown empty.
        if (!c.message.isEmpty()) dialogs.AnswerMsgBox(vbOK);
        EnsureDirectory(c.path, c.showErrors);
        // The empty path has no folder to check and only yields the Invalid Path box.
        if (!c.path.isEmpty()) { EXPECT_EQ(IsDir(c.path), c.made); }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_EQ(dialogs.shown[0].prompt, c.message);
            EXPECT_EQ(dialogs.shown[0].title, c.title);
        }
    }
    // Only Existing and new are folders afterwards: EXISTING made no second folder, and nothing
    // was made under gone or under the plain file.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Existing", "new"}));
    // FolderExists finds the existing folder in other letters and is false for a plain file and
    // for a missing path.
    EXPECT_TRUE(FolderExists(d.file("existing")));
    EXPECT_FALSE(FolderExists(d.file("file")));
    EXPECT_FALSE(FolderExists(d.file("gone")));
}

TEST(CallToFileStem, TakesLeadingCapitalsAndDigits) {
    // The stem is the run of leading capitals and digits, cut at the first other character. For
    // example, N0call stops at c and gives N0, and KH6/N0CALL stops at / and gives KH6. An empty
    // run gives YourCall, as for n0call or /P. Ä also ends the run, so W1ÄB gives W1.
    const std::pair<QString, QString> cases[] = {
        {"N0CALL", "N0CALL"}, {"N0CALL/M", "N0CALL"},   {"KH6/N0CALL", "KH6"}, {"N0call", "N0"},
        {"n0call", "YourCall"}, {"", "YourCall"},       {"/P", "YourCall"},    {QString::fromUtf8("W1ÄB"), "W1"},
    };
    for (const auto& [call, stem] : cases) EXPECT_EQ(CallToFileStem(call), stem) << call.toStdString();
}
