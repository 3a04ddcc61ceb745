/*
 * Writes a file in steps: Write fills a scratch file named after the temporary path, Finish syncs
 * it and renames it onto the temporary path, and Commit then hands the temporary file to
 * CommitFile to replace the target. The first error text is kept, and a failed Finish removes the
 * scratch file.
 */
#include "common/TempFile.h"

#include "common/FileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lm {

namespace {

// Appended to the ".LM$" name: a name no file of an audit folder has.
const QString kScratchSuffix = QStringLiteral("~");

// fsync through a descriptor of our own: the writer may have used any library
// to write the file.
bool SyncFile(const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // EINVAL means the file cannot be synced, which is not taken as failure; errno is saved
    // because close may overwrite it.
    const bool synced = ::fsync(handle) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(handle);
    errno = syncError;
    return synced;
}

} // namespace

QString ScratchPathOf(const QString &tempPath)
{
    return tempPath + kScratchSuffix;
}

bool IsScratchFileName(const QString &fileName)
{
    // Uses the ending alone, taken from TempPathOf of an empty path plus "~", so any file name
    // with that ending counts, in any case.
    return fileName.endsWith(ScratchPathOf(TempPathOf(QString())), Qt::CaseInsensitive);
}

TTempFile::TTempFile(const QString &path)
    : m_path(path), m_tempPath(TempPathOf(path))
{
}

TTempFile::~TTempFile()
{
    // After a successful rename no scratch file remains, so this only removes one left by an
    // unfinished write.
    QFile::remove(ScratchPath());
}

QString TTempFile::ScratchPath() const
{
    return ScratchPathOf(m_tempPath);
}

bool TTempFile::Write(const QByteArray &bytes)
{
    QFile file(ScratchPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && file.write(bytes) == bytes.size())
        return true;
    SetError(FileErrorText(file));
    return false;
}

void TTempFile::SetError(const QString &reason)
{
    // Only the first reason is kept, so later failures that follow from it do not hide it.
    if (m_error.isEmpty())
        m_error = reason;
}

bool TTempFile::Finish()
{
    const QByteArray scratch = QFile::encodeName(ScratchPath());
    // An earlier error stops the rename, so a partly written scratch file never becomes the
    // temporary file.
    if (!m_error.isEmpty() || !SyncFile(ScratchPath())
        || std::rename(scratch.constData(), QFile::encodeName(m_tempPath).constData()) != 0) {
        SetError(SystemErrorText());
        QFile::remove(ScratchPath());
        return false;
    }
    SyncFolder(QFileInfo(m_tempPath).absolutePath());
    return true;
}

bool TTempFile::Commit(bool keepBackups)
{
    if (!Finish())
        return false;
    if (CommitFile(m_tempPath, m_path, keepBackups))
        return true;
    SetError(SystemErrorText());
    return false;
}

} // namespace lm
