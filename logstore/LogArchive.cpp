/*
 * Copies whole files between the working log and an archive. Both entry points refuse the working
 * log as their other end with a BadFileName VbError before touching any file. A restore reads the
 * source once, checks those bytes and writes the same bytes, so what is checked is exactly what
 * becomes log.txt.
 */
#include "logstore/LogArchive.h"
#include "core/ProcessState.h"
#include "core/UserFolders.h"
#include "logstore/ContactLog.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace tylog {

QString ArchiveFolder() {
    // Without a data folder the backup folder is used as it is; otherwise the BACKUP folder is
    // looked up under the data folder through FindNoCase.
    if (Folders.DataFolder.isEmpty()) return Folders.BackupFolder;
    return FindNoCase(Folders.DataFolder, "BACKUP");
}

QString ArchiveFileName(const QString& ownCall, const QDate& localDate) {
    return CallToFileStem(ownCall) + localDate.toString("yyyy-MM-dd") + ".log";
}

void ArchiveLogTo(const QString& target) {
    if (IsWorkingLog(target))
        throw VbError(VbError::BadFileName, "The working log cannot be its own archive: choose another file name.");
    CopyFileAtomic(WorkingLogPath(), target);
}

void RestoreLogFrom(const QString& source) {
    if (IsWorkingLog(source))
        throw VbError(VbError::BadFileName, "log.txt is the working log itself: choose an archive or a backup.");
    const QByteArray bytes = ReadAllBytes(source);
    try {
        CheckLogBytes(bytes);
    } catch (const VbError& e) {
        // The check's error number is kept, and the text names the source; nothing has been
        // written at this point, so log.txt is as it was.
        throw VbError(e.Number, QDir::toNativeSeparators(source) + " cannot be read as a contact log (" + e.Description +
                                    "). The working log was left as it was.");
    }
    // The bytes checked are the bytes written, through a temporary file renamed over log.txt.
    WriteFileAtomic(JoinPath(Folders.ProgramFolder, QFileInfo(WorkingLogPath()).fileName()), bytes);
}

} // namespace tylog
