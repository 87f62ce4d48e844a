#include "logstore/ContactLog.h"
#include "logstore/ContactLogParts.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tylog {

using namespace logfile;

namespace {

bool isKnownFile(const struct stat& st) {
    const FileState& k = gKnownEnd.file;
    return k.valid && S_ISREG(st.st_mode) && st.st_dev == k.dev && st.st_ino == k.ino && st.st_size == k.size &&
           st.st_mtim.tv_sec == k.mtime.tv_sec && st.st_mtim.tv_nsec == k.mtime.tv_nsec;
}

bool knownEnd(const QByteArray& nativePath, QByteArray* joint, qint64* size, qint64* wholeEnd) {
    struct stat st {};
    if (!gKnownEnd.file.valid || gKnownEnd.path != nativePath ||
        ::stat(gKnownEnd.path.constData(), &st) != 0 || !isKnownFile(st))
        return false;
    *joint = gKnownEnd.joint;
    *size = st.st_size;
    *wholeEnd = gKnownEnd.wholeEnd;
    return true;
}

} // namespace

namespace logfile {

KnownEnd gKnownEnd;

void rememberState(const QByteArray& nativePath, const FileState& file, const QByteArray& joint, qint64 wholeEnd) {
    gKnownEnd.path = nativePath;
    gKnownEnd.file = file;
    gKnownEnd.joint = joint;
    gKnownEnd.wholeEnd = wholeEnd < 0 ? file.size : static_cast<off_t>(wholeEnd);
}

// wholeEnd below 0: the file ends after its last whole record.
void rememberEnd(const QString& path, const QByteArray& joint, qint64 wholeEnd) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    FileState file;
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) file = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    rememberState(native, file, joint, wholeEnd);
}

} // namespace logfile

void AppendLastContact() {
    requireLoaded();
    if (ContactLog.Count < 1 || ContactLog.Count > ContactLogData::Capacity)
        throw VbError(VbError::SubscriptOutOfRange, "Subscript out of range");
    // The new line continues the file as it is now, whatever wrote its last bytes: it must load as
    // one more record after the file's last complete one, or it is not written.
    const ContactRecord& rec = ContactLog.Rec[ContactLog.Count];
    const QByteArray line = LogLine(rec);
    const QString path = foundLog();
    const QByteArray native = QFile::encodeName(path);
    QByteArray joint;
    qint64 size = 0, wholeEnd = 0;
    if (!knownEnd(native, &joint, &size, &wholeEnd)) {
        const QByteArray current = QFileInfo(path).isFile() ? ReadAllBytes(path) : QByteArray();
        const LogReading reading = scanLog(current);
        if (reading.fault != LogReading::Fault::None) {
            const VbError e = faultError(reading);
            throw VbError(e.Number, QDir::toNativeSeparators(path) +
                                        " does not end after a complete contact, so a contact added to it could "
                                        "not be read back (" + e.Description + ").");
        }
        joint = reading.joint;
        size = current.size();
        wholeEnd = reading.wholeEnd;
    }
    gKnownEnd.file.valid = false;
    const bool follows = gLoaded.count == ContactLog.Count - 1 && gLoaded.revision == ContactLog.Revision &&
                         gLoaded.bytes.size() == size && wholeEnd == size && joint.isEmpty();
    gLoaded.count = -1;
    // End marks after the last record (blank lines, a ^Z) would shift the new line's values: the
    // line takes their place. The line ends with CR LF.
    FileState after;
    AppendSynced(path, joint + line, size, wholeEnd, &after);
    rememberState(native, after, QByteArray(), -1);
    if (follows && readsBackAs(line, rec)) {
        gLoaded.bytes += line;
        gLoaded.joint.clear();
        gLoaded.wholeEnd = gLoaded.bytes.size();
        gLoaded.count = ContactLog.Count;
        gLoaded.ends.push_back(gLoaded.bytes.size());
    }
}

QString ContactNotLoggedText(const VbError& e) {
    QString text = e.Description + CrLf + CrLf + "The contact was not logged; it is still in the entry line.";
    if (e.Number == VbError::DiskFull) text += " Free some space on the disk, then press Enter again to log it.";
    return text;
}

} // namespace tylog
