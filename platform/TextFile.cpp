#include "platform/TextFile.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tylog {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

VbError ioError(int number, const QString& what, const QString& path) {
    return VbError(number, what + " (" + QDir::toNativeSeparators(path) + ")");
}
} // namespace

QString FromAnsi(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            d[i] = QChar(kHigh[b - 0x80]);
        else
            d[i] = QChar(b);
    }
    return out;
}

QByteArray ToAnsi(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) {
            // The five codes Windows-1252 leaves unassigned were read as themselves: they go back
            // unchanged, so every byte of a file read and rewritten stays what it was.
            b = static_cast<char>(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c && c != 0) { b = static_cast<char>(0x80 + k); break; }
        }
        out[i] = b;
    }
    return out;
}

namespace {
// What a path names when it is no regular file, as the operator would say it.
const char* notAFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other";
}
} // namespace

int OpenRegularFile(const QString& path, QString* why, FileFailure* failure) {
    FileFailure ignored;
    if (!failure) failure = &ignored;
    *failure = FileFailure::None;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK makes the open itself return at once whatever the path names; on a regular file it
    // changes nothing else.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        const bool missing = err == ENOENT || err == ENOTDIR;
        *failure = missing ? FileFailure::Missing : FileFailure::CannotOpen;
        *why = missing ? QStringLiteral("there is no such file") : QString::fromLocal8Bit(std::strerror(err));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *failure = FileFailure::CannotOpen;
        *why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        *failure = FileFailure::NotAFile;
        *why = QStringLiteral("it is %1, not a file").arg(QLatin1String(notAFile(st.st_mode)));
        return -1;
    }
    return fd;
}

FileFailure ReadRegularFile(const QString& path, QByteArray* out, QString* why, qint64 limit) {
    FileFailure failure = FileFailure::None;
    const int fd = OpenRegularFile(path, why, &failure);
    if (fd < 0) return failure;
    struct stat st {};
    qint64 want = ::fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : 0;
    if (limit >= 0) want = std::min(want, limit);
    // Read straight into the array, the whole file in one call, with room after it: a file that grew
    // meanwhile is read on, and a few lines appended to what was read (the log's kept bytes) need no
    // copy of it.
    constexpr qint64 kRoom = 65536;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(limit >= 0 ? std::min(want + kRoom, limit) : want + kRoom));
    for (;;) {
        qint64 ask = std::max<qint64>(want - data.size(), 0) + kRoom;
        if (limit >= 0) ask = std::min(ask, limit - data.size());
        if (ask <= 0) break;
        const qsizetype at = data.size();
        data.resize(at + static_cast<qsizetype>(ask));
        const ssize_t got = ::read(fd, data.data() + at, static_cast<size_t>(ask));
        const int err = errno;
        data.resize(at + std::max<qsizetype>(got, 0));
        if (got < 0 && err == EINTR) continue;
        if (got < 0) {
            *why = QString::fromLocal8Bit(std::strerror(err));
            ::close(fd);
            return FileFailure::CannotRead;
        }
        if (got == 0) break;
    }
    ::close(fd);
    *out = std::move(data);
    return FileFailure::None;
}

QByteArray ReadAllBytes(const QString& path, qint64 limit) {
    QByteArray data;
    QString why;
    switch (ReadRegularFile(path, &data, &why, limit)) {
    case FileFailure::None: return data;
    case FileFailure::Missing: throw ioError(VbError::FileNotFound, "File not found", path);
    case FileFailure::NotAFile: // what is there, said for itself: "<path> is a named pipe, not a file"
        throw VbError(VbError::PathFileAccess, QDir::toNativeSeparators(path) + why.mid(2));
    case FileFailure::CannotOpen: throw ioError(VbError::PathFileAccess, "Path/File access error", path + ": " + why);
    case FileFailure::CannotRead: break;
    }
    throw ioError(VbError::DeviceIO, "Device I/O error", path + ": " + why);
}

VbError FileWriteError(int err, const QString& path, bool inFolder) {
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString notWritten = file + " could not be written.";
    switch (err) {
    case ENOSPC: return VbError(VbError::DiskFull, "The disk is full: " + notWritten);
    case EDQUOT: return VbError(VbError::DiskFull, "The disk is full (your disk quota is used up): " + notWritten);
    case EROFS: return VbError(VbError::PathFileAccess, "The disk is read-only: " + notWritten);
    case EACCES:
    case EPERM:
        if (inFolder)
            return VbError(VbError::PermissionDenied,
                           "The folder " + folder + " is read-only (no permission to write in it): " + notWritten);
        return VbError(VbError::PermissionDenied, file + " is read-only (no permission to write it): it could not be written.");
    case ENOENT:
    case ENOTDIR: return VbError(VbError::PathNotFound, "The folder " + folder + " does not exist: " + notWritten);
    case EIO: return VbError(VbError::DeviceIO, "Device I/O error: " + notWritten);
    default: return VbError(VbError::DeviceIO, QString::fromLocal8Bit(std::strerror(err)) + ": " + notWritten);
    }
}

namespace {

QByteArray randomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out(6, Qt::Uninitialized);
    for (char& c : out) c = kChars[QRandomGenerator::global()->bounded(62)];
    return out;
}

// Writes all of bytes to fd; 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

} // namespace

void WriteFileAtomic(const QString& path, const QByteArray& bytes) {
    // A link stays a link: the file it points to is the one rewritten.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray native = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(native.constData(), &old) == 0;
    // A file the operator made read-only is not replaced behind his back.
    if (exists && S_ISREG(old.st_mode) && ::access(native.constData(), W_OK) != 0 && errno == EACCES)
        throw FileWriteError(EACCES, path, false);

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = native + TemporaryMarker + randomSuffix();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) throw FileWriteError(errno, path, true);
    }
    if (exists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    int err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    bool inFolder = false;
    if (err == 0 && ::rename(temp.constData(), native.constData()) != 0) {
        err = errno;
        inFolder = true;
    }
    if (err != 0) {
        ::unlink(temp.constData());
        throw FileWriteError(err, path, inFolder);
    }
    // The rename lives in the folder: sync it too, so a crash cannot bring the old file back.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

namespace {

enum class Held { Whole, None, Part, Unknown };

// What the file holds past size: all of bytes, nothing, or something else.
Held heldAfter(const QString& path, off_t size, const QByteArray& bytes) {
    QString why;
    const int fd = OpenRegularFile(path, &why);
    if (fd < 0) return Held::Unknown;
    Held held = Held::Unknown;
    const off_t now = ::lseek(fd, 0, SEEK_END);
    if (now == size) {
        held = Held::None;
    } else if (now == size + static_cast<off_t>(bytes.size())) {
        QByteArray back(bytes.size(), Qt::Uninitialized);
        const ssize_t got = ::pread(fd, back.data(), static_cast<size_t>(back.size()), size);
        held = got == bytes.size() && back == bytes ? Held::Whole : Held::Part;
    } else if (now >= 0) {
        held = Held::Part;
    }
    ::close(fd);
    return held;
}

// Appends to a file opened for appending (fd, which this closes) and found size bytes long.
void appendSyncedTo(int fd, const QString& path, const QByteArray& bytes, qint64 size, qint64 cutTo, FileState* after) {
    if (after) after->valid = false;
    if (cutTo >= 0 && cutTo < size) {
        if (::ftruncate(fd, cutTo) != 0) {
            const int err = errno;
            ::close(fd);
            throw FileWriteError(err, path, false);
        }
        size = cutTo;
    }
    int err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    const bool ok = err == 0;
    // Bytes cut short would shift every later value of the file: take them back.
    bool takenBack = false;
    if (!ok) takenBack = ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    struct stat st {};
    if (ok && after && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        *after = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    if (::close(fd) != 0 && ok) err = errno;
    if (err == 0) return;

    // Something failed: what the file now holds decides. Bytes written and synced are there even when
    // the close fails, and the caller must not take them for lost.
    Held held = heldAfter(path, size, bytes);
    if (held == Held::Unknown) held = ok ? Held::Whole : (takenBack ? Held::None : Held::Part);
    if (held == Held::Whole) return;
    if (after) after->valid = false;
    const VbError e = FileWriteError(err, path, false);
    if (held == Held::None) throw e;
    throw VbError(e.Number, e.Description + " The file could not be put back as it was, and may end in part of "
                                            "what was written.");
}

} // namespace

void AppendSynced(const QString& path, const QByteArray& bytes, qint64 expectedSize, qint64 cutTo, FileState* after) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Nothing was made when the open failed: whether the file is there tells whose permission it was.
    if (fd < 0) {
        const int err = errno;
        throw FileWriteError(err, path, !QFileInfo::exists(path));
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || (expectedSize >= 0 && size != expectedSize)) {
        const int err = errno;
        ::close(fd);
        if (size < 0) throw FileWriteError(err, path, false);
        throw VbError(VbError::DeviceIO,
                      "The file changed while it was being written (" + QDir::toNativeSeparators(path) + ")");
    }
    appendSyncedTo(fd, path, bytes, size, cutTo, after);
}

void CopyFileAtomic(const QString& from, const QString& to) {
    WriteFileAtomic(to, ReadAllBytes(from));
}

QString UnusedFileName(const QString& folder, const QString& stem, const QString& suffix) {
    QString path = JoinPath(folder, stem + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n) path = JoinPath(folder, QString("%1-%2%3").arg(stem).arg(n).arg(suffix));
    return path;
}

namespace {
bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The stem of "<stem><tail><six letters or digits>", or a null view when name has not that form.
QStringView stemBefore(QStringView name, QStringView tail) {
    constexpr qsizetype kLetters = 6;
    const qsizetype stem = name.size() - tail.size() - kLetters;
    if (stem < 1 || name.sliced(stem, tail.size()) != tail) return {};
    for (QChar c : name.last(kLetters))
        if (!isAsciiLetterOrDigit(c)) return {};
    return name.first(stem);
}

// A file-name pattern with * (any run) and ? (any one character), letter case ignored. Plain string
// work: compiling a regular expression per pattern cost more than the whole folder scan at start-up.
bool matchesNoCase(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}
} // namespace

StaleTemporaries RemoveStaleTemporaries(const QString& dir, const QStringList& names, const QString& moveTo) {
    const QString marker = QString::fromLatin1(TemporaryMarker);
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QStringList exact; // the letters an earlier version gave a target's temporary: the name it found
    for (const QString& n : names) {
        if (n.contains('*') || n.contains('?')) continue;
        exact << n;
        for (const QString& e : entries)
            if (e.compare(n, Qt::CaseInsensitive) == 0) exact << e;
    }
    auto isTarget = [&](QStringView name) {
        for (const QString& t : names)
            if (matchesNoCase(t, name)) return true;
        return false;
    };

    StaleTemporaries done;
    for (const QString& e : entries) {
        const QStringView ours = stemBefore(e, marker);
        if (!ours.isNull()) {
            if (isTarget(ours) && QFile::remove(JoinPath(dir, e))) done.removed << e;
            continue;
        }
        if (moveTo.isEmpty()) continue;
        const QStringView earlier = stemBefore(e, u".");
        if (earlier.isNull() || !exact.contains(earlier)) continue;
        if (QFile::rename(JoinPath(dir, e), UnusedFileName(moveTo, e, QString()))) done.moved << e;
    }
    return done;
}

QString JoinPath(const QString& dir, const QString& name) {
    if (dir.isEmpty()) return name;
    if (dir.endsWith('/')) return dir + name;
    return dir + '/' + name;
}

QString FindNoCase(const QString& dir, const QString& name) {
    const QString exact = JoinPath(dir, name);
    if (QFileInfo::exists(exact)) return exact;
    // System: a named pipe or a device in a file's place is found too, so that its reader says what it is.
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return JoinPath(dir, e);
    return exact;
}

bool ExistsNoCase(const QString& dir, const QString& name) {
    return QFileInfo::exists(FindNoCase(dir, name));
}

} // namespace tylog
