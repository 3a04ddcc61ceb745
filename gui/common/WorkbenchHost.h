#pragma once

#include <QString>

namespace lm {

class TWorkbenchPage;
class IEditorWindow;

// What the pages ask of the main window. There is one main window; the
// pages reach it through WorkbenchHost() (nullptr when none exists, as in tests
// of a page alone).
class IWorkbenchHost
{
public:
    virtual ~IWorkbenchHost() = default;
    // Shows `page` in the page area with its menus and toolbar; nothing when it is already hosted.
    virtual void HostPage(TWorkbenchPage *page) = 0;
    // Back to the explorer alone: no page, the main menu and toolbar.
    virtual void ShowExplorerView() = 0;
    // The status line of the main window.
    virtual void ShowStatus(const QString &text) = 0;
    // The files of the open folder changed (added, renamed, saved): the tree redraws its nodes.
    virtual void FolderFilesChanged() = 0;
    // An editor window that takes part in timed saves, shutdown and the tree's open-file marks.
    virtual void AddEditorWindow(IEditorWindow *editor) = 0;
};

IWorkbenchHost *WorkbenchHost();
void SetWorkbenchHost(IWorkbenchHost *host);

} // namespace lm
