#pragma once
// Helpers shared by the tests: a scratch program folder, file bytes, and driving windows.
#include "platform/testing/Fakes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace tylog::vb { class Form; }

namespace tylog::testing {

// A temporary folder that stands as the program folder (and, below it, the user's home) for one test.
class ScratchFolder {
public:
    ScratchFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + '/' + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // Copies a shipped data file (from data/) into the folder.
    void copyShipped(const QString& name) const;

private:
    QTemporaryDir dir_;
};

QString ShippedDataFolder();

// A named pipe where a file belongs, for the code that must never wait on one: an open for reading
// waits until a writer comes. So that such a fault fails the test instead of hanging it, a watchdog
// opens the writing end after graceMs, which lets a reader held in its open go on (and read nothing),
// and ReaderWasHeld() tells.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path, int graceMs = 2000); // fails the test when none can be made
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool ReaderWasHeld() const { return held_; }

private:
    QString path_;
    std::atomic<bool> stop_{false}, held_{false};
    std::thread watchdog_;
};

// Shows a window and makes it the active one, so focus and key events behave as on a desktop.
void ShowActive(vb::Form& form);
// Lets pending window events run.
void Pump();
// Keys typed into whichever widget has the focus at each key; "\r" is Enter, "\b" Backspace.
void TypeIntoFocus(const QString& text);

// The sounds played so far, by file name without its extension.
QStringList PlayedNames();

// The other names of the loaded county table that begin with row's abbreviation, each with the
// shortest text that completes to it: one letter past what it shares with row's name.
struct NameReachedPast {
    QString typed;
    QString name;
};
std::vector<NameReachedPast> NamesReachedPastAbbreviation(int row);

// "a,b\r\n" style helper: joins lines with CR LF and ends with CR LF.
QByteArray CrLfLines(std::initializer_list<const char*> lines);

} // namespace tylog::testing
