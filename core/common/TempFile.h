#pragma once

#include <QByteArray>
#include <QString>

// The temporary file of a save ("<name>.LM$") carries that name only once it is
// complete: the writer writes ScratchPath(), and Finish() puts that on the disk
// and renames it. A save cut short leaves at most a scratch file, which
// recovery never takes for the user's work.
namespace lm {

class TTempFile
{
public:
    // `path`: the file being saved.
    explicit TTempFile(const QString &path);
    // Removes the scratch file of a write that was not finished.
    ~TTempFile();
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;

    QString Path() const { return m_tempPath; }
    QString ScratchPath() const;

    // Writes `bytes` as the whole scratch file; false with ErrorText on failure.
    bool Write(const QByteArray &bytes);
    // Syncs the written scratch file and gives it the ".LM$" name. False, with
    // the scratch file removed and the reason in ErrorText, when that fails.
    bool Finish();
    // Finish, then CommitFile over the file being saved. A temporary file that
    // could not be committed stays, for recovery.
    bool Commit(bool keepBackups);
    // Why Finish or Commit failed, in the system's words.
    QString ErrorText() const { return m_error; }
    // Records why the writer failed, for ErrorText; the first reason is kept.
    void SetError(const QString &reason);

private:
    QString m_path;
    QString m_tempPath;
    QString m_error;
};

// The name a temporary file is written under until it is complete.
QString ScratchPathOf(const QString &tempPath);
bool IsScratchFileName(const QString &fileName);

} // namespace lm
