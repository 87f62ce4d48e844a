/*
 * Helpers for tests: file reads and writes in a temporary folder, a named pipe whose watchdog
 * keeps a blocked reader from hanging a test, window driving through focus and key clicks, county
 * name prefixes, and CR LF text building. NamedPipe's watchdog thread shares stop_ and held_ with
 * the test thread, and the destructor stops and joins it before removing the pipe.
 */
#include "tests/support/TestSupport.h"
#include "logstore/CountyTable.h"
#include "platform/vb/Form.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tylog::testing {

ScratchFolder::ScratchFolder() { EXPECT_TRUE(dir_.isValid()); }

void ScratchFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // On failure ASSERT_TRUE returns from this function, so nothing is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ScratchFolder::read(const QString& name) const {
    QFile f(file(name));
    // A missing or unreadable file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool ScratchFolder::exists(const QString& name) const { return QFileInfo::exists(file(name)); }

NamedPipe::NamedPipe(const QString& path, int graceMs) : path_(path) {
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    if (::mkfifo(native.constData(), 0644) != 0) {
        ADD_FAILURE() << "no named pipe at " << path.toStdString() << ": " << std::strerror(errno);
        return;
    }
    watchdog_ = std::thread([this, native, graceMs] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!stop_) {
            // Opens only while a reader is there: one the open held.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Closing at once lets a reader stuck in its open go on and read end of file; the loop
            // repeats so a later reader is freed too.
            if (fd >= 0) {
                held_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

NamedPipe::~NamedPipe() {
    // stop_ must be set before the join, or the watchdog loop never ends.
    stop_ = true;
    if (watchdog_.joinable()) watchdog_.join();
    ::unlink(QFile::encodeName(path_).constData());
}

QString ShippedDataFolder() { return QStringLiteral(TYLOG_SOURCE_DIR "/data"); }

void ScratchFolder::copyShipped(const QString& name) const {
    QFile src(ShippedDataFolder() + '/' + name);
    ASSERT_TRUE(src.open(QIODevice::ReadOnly)) << name.toStdString();
    write(name, src.readAll());
}

void ShowActive(vb::Form& form) {
    form.Show();
    QApplication::setActiveWindow(&form);
    Pump();
}

void Pump() {
    // Three passes let events posted while handling earlier ones run as well.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

std::vector<NameReachedPast> NamesReachedPastAbbreviation(int row) {
    const QString& name = CountyTable.Name[static_cast<size_t>(row)];
    const QString& abbrev = CountyTable.Abbrev[static_cast<size_t>(row)];
    std::vector<NameReachedPast> past;
    // Rows run from 1 to Count.
    for (int k = 1; k <= static_cast<int>(CountyTable.Count); ++k) {
        const QString& other = CountyTable.Name[static_cast<size_t>(k)];
        if (k == row || !other.startsWith(abbrev, Qt::CaseInsensitive)) continue;
        int shared = 0;
        while (shared < name.size() && shared < other.size() && name[shared].toUpper() == other[shared].toUpper())
            ++shared;
        // For name "Ada" and other "Adams", shared is 3 and typed is "Adam"; when other is a
        // prefix of name, left gives all of other.
        past.push_back({other.left(shared + 1), other});
    }
    return past;
}

void TypeIntoFocus(const QString& text) {
    for (QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        if (c == '\r') QTest::keyClick(target, Qt::Key_Return);
        else if (c == '\b') QTest::keyClick(target, Qt::Key_Backspace);
        else QTest::keyClick(target, c.toLatin1());
    }
}

QStringList PlayedNames() {
    QStringList names;
    // completeBaseName drops only the last extension: "a.b.wav" gives "a.b".
    for (const QString& p : Fakes().sound.played) names << QFileInfo(p).completeBaseName();
    return names;
}

QByteArray CrLfLines(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace tylog::testing
