#pragma once

#include <QString>

namespace lm {

class TWorkbenchPage;

// An editor window holding files (the schedule editor now; the document,
// form and worksheet windows later), as the main window sees it.
class IEditorWindow
{
public:
    virtual ~IEditorWindow() = default;
    virtual TWorkbenchPage *Page() = 0;
    // Paths compare without regard to case.
    virtual bool IsFileOpen(const QString &path) const = 0;
    virtual bool IsFileModified(const QString &path) const = 0;
    // A tick of the auto-save timer: saves the modified files when timed saves are on.
    virtual void AutoSaveAll() = 0;
    // The program ends: asks to save each modified file. False when the user cancelled.
    virtual bool CloseAll() = 0;
};

} // namespace lm
