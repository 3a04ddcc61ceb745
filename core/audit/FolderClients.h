#pragma once

#include "audit/FileKind.h"

#include <QString>

#include <functional>
#include <vector>

namespace lm {

// A window that holds files of the open audit folder (the report preview, the
// editors, the worksheet window). The folder model asks its clients before it
// closes, renames or rebuilds, and hands them the files they open.
class IFolderClient
{
public:
    virtual ~IFolderClient() = default;
    virtual bool HandlesKind(FileKind kind) const = 0;
    // May the folder close? The client may save its files first; false keeps it open.
    virtual bool MayCloseFolder() = 0;
    // Lets go of one file, saving it as needed; false when it keeps it.
    virtual bool ReleaseFile(const QString &path) = 0;
    virtual bool OpenFile(const QString &path) = 0;
    // Takes over the temporary file left by an interrupted save; true when it
    // did. The file is then the client's: it stays on disk as the file's timed
    // save until the client saves or closes the file.
    virtual bool OpenRecovered(const QString &tempPath) = 0;
    // The open folder is no longer open (closed, or let go of when the folders
    // are read again): a client that holds on to its TAudit lets go of it now.
    virtual void FolderClosed() {}
};

// Clients are asked in the order they registered.
void RegisterFolderClient(IFolderClient *client);
void UnregisterFolderClient(IFolderClient *client);
const std::vector<IFolderClient *> &FolderClients();
// The first client for files of `kind`, or nullptr.
IFolderClient *FolderClientFor(FileKind kind);
// Tells every client that the open folder is no longer open.
void NotifyFolderClosed();

// Every write, rename or delete of a file of an audit folder is reported here,
// so that the mirror folder and the case-management copy follow it.
void NotifyFileChanged(const QString &path);
using TFileChangeListener = std::function<void(const QString &path)>;
int AddFileChangeListener(TFileChangeListener listener);
void RemoveFileChangeListener(int id);

} // namespace lm
