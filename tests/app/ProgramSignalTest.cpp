// The program itself, run as an operator's desktop runs it, asked to end by a signal.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(ProgramSignal, TermWhileTheLogoIsUpEndsTheRun) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir data(QStringLiteral(TYLOG_SOURCE_DIR "/data"));
    for (const QString& name : data.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(data.filePath(name), home.filePath(name)));

    ASSERT_TRUE(QDir(home.path()).mkpath("My Documents"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(TYLOG_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The logo's load makes the shared folder; the logo then stays up for seconds.
    const QString shared = home.filePath("My Documents/Q7BZW Software/Shared");
    for (int waited = 0; !QFileInfo::exists(shared) && waited < 20000; waited += 20) QTest::qWait(20);
    ASSERT_TRUE(QFileInfo::exists(shared));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(10000);
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << "one SIGTERM left the program running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
