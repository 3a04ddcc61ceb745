/*
 * Support for main-window tests: a scripted asker, a fake schedule editor and a fixture that
 * starts a real window. SetUp points four environment variables into a temporary folder, clears
 * global program state, and copies in the default tables and sample audits. It then registers the
 * fake editor as a folder client, builds and shows the window, and runs its start-up. TearDown
 * works in reverse: it closes any open audit, destroys the window, unregisters the editor, clears
 * global state again and restores the variables.
 */
#pragma once

#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/EditorWindow.h"
#include "common/ScheduleImportTarget.h"
#include "common/ProgramFolders.h"
#include "shell/AuditTree.h"
#include "shell/BootLog.h"
#include "shell/Configuration.h"
#include "shell/ExplorerPanel.h"
#include "shell/MainWindow.h"
#include "shell/RecentWorkList.h"
#include "shell/ShellAsker.h"
#include "shell/States.h"
#include "shell/SystemTree.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <deque>
#include <memory>
#include <set>

namespace lm::test {

// Answers the main window's own dialogs from a script.
class TScriptedShellAsker : public IShellAsker
{
public:
    // Each Ask pops the next scripted answer from its own queue; an exhausted queue yields an
    // empty QString.
    QString AskFolder(const QString &, const QString &) override { return Take(folders); }
    QString AskOpenFile(const QString &, const QString &, const QString &) override { return Take(files); }
    // AskText alone tells the two apart: an empty queue gives nullopt, while a queued empty string
    // gives an empty value.
    std::optional<QString> AskText(const QString &, const QString &, const QString &) override
    {
        if (texts.empty())
            return std::nullopt;
        return Take(texts);
    }
    std::deque<QString> folders;
    std::deque<QString> files;
    std::deque<QString> texts;

private:
    static QString Take(std::deque<QString> &queue)
    {
        if (queue.empty())
            return QString();
        QString first = queue.front();
        queue.pop_front();
        return first;
    }
};

// A schedule editor as the main window and the folder see it: it records what
// it was asked to open and reports the files it was told are modified.
class TFakeScheduleEditor : public IEditorWindow, public IFolderClient, public IScheduleImportTarget
{
public:
    TWorkbenchPage *Page() override { return nullptr; }
    // Both lookups go through Has, so a path that differs only in letter case still counts as open
    // or modified.
    bool IsFileOpen(const QString &path) const override { return Has(opened, path); }
    bool IsFileModified(const QString &path) const override { return Has(modified, path); }
    void AutoSaveAll() override { ++autoSaves; }
    // Counts the call and answers with allowClose, the same flag MayCloseFolder returns, so one
    // setting refuses both.
    bool CloseAll() override
    {
        ++closeAllCalls;
        return allowClose;
    }
    bool HandlesKind(FileKind kind) const override
    {
        return kind == fkSchedule || kind == fkFilingDetail || kind == fkTaxPaid || kind == fkScheduleTemplate
            || kind == fkSystemTable || kind == fkReportTemplate;
    }
    bool MayCloseFolder() override { return allowClose; }
    // As the editor's tab closing, letting go of a file has the tree rebuild the folder's nodes.
    bool ReleaseFile(const QString &path) override
    {
        opened.removeAll(path);
        // The tree is told only when a workbench host is attached; without one the file is just
        // dropped from the list.
        if (IWorkbenchHost *host = WorkbenchHost())
            host->FolderFilesChanged();
        return true;
    }
    bool OpenFile(const QString &path) override
    {
        opened << path;
        return true;
    }
    // Recovered files are always refused.
    bool OpenRecovered(const QString &) override { return false; }
    bool ImportFile(const QString &path) override
    {
        imported << path;
        return true;
    }

    QStringList opened;
    QStringList imported;
    QStringList modified;
    int autoSaves = 0;
    int closeAllCalls = 0;
    bool allowClose = true;

private:
    static bool Has(const QStringList &list, const QString &path) { return list.contains(path, Qt::CaseInsensitive); }
};

// The main window over a fresh program folder: state AZ (its system folder a
// copy of the shipped default tables) and a copy of the sample audits as the
// data location. The window has started when the test begins.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Each entry pairs a name with its current value; qgetenv returns a null array for an
        // unset variable, which TearDown uses to unset it again.
        m_saved = {Save("LEVYMARCH_HOME"), Save("LEVYMARCH_RESOURCES"), Save("XDG_RUNTIME_DIR"), Save("XDG_DATA_HOME")};
        QDir root(m_root.path());
        for (const char *folder : {"home", "resources", "runtime", "data"})
            root.mkpath(QLatin1String(folder));
        // The runtime folder is limited to its owner, as the XDG rules expect of that directory;
        // Qt warns about other permissions.
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("LEVYMARCH_HOME", QFile::encodeName(Home()));
        qputenv("LEVYMARCH_RESOURCES", QFile::encodeName(root.filePath(QStringLiteral("resources"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(QStringLiteral("runtime"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        // Clears state left by an earlier test before the folders are filled.
        ResetProgram();
        // CopyTree returns false on any copy failure, so a missing default folder or sample set
        // stops the test here.
        ASSERT_TRUE(CopyTree(QStringLiteral(LM_DEFAULT_FOLDER), HomePath(QStringLiteral("AZ"))));
        ASSERT_TRUE(CopyTree(QStringLiteral(LM_SAMPLE_AUDITS), HomePath(QStringLiteral("Sample Audits"))));
        RegisterFolderClient(&m_editor);

        m_window = std::make_unique<TMainWindow>();
        m_window->AddEditorWindow(&m_editor);
        m_window->SetAsker(&m_asker);
        m_window->show();
        FixedChooser chooser;
        // The fixed chooser answers the start-up state question without a dialog; a failed
        // start-up ends the test before its body runs.
        ASSERT_TRUE(m_window->RunStartUp(chooser, QString()));
    }

    void TearDown() override
    {
        // Closing an open audit is made to succeed: the editor may close, and a No is queued for a
        // question the close may raise.
        if (CurrentAudit()) {
            m_editor.allowClose = true;
            m_messages.choices.push_back(TAnswer::No);
            CurrentAudit()->Close();
        }
        // The window is destroyed before the editor it points to is unregistered and before global
        // state is reset.
        m_window.reset();
        UnregisterFolderClient(&m_editor);
        ResetProgram();
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    static void ResetProgram()
    {
        SetState(kNoState);
        SetStateSystemFolder(QString());
        Configuration().Reset();
        RecentWork().Clear();
        StartBootLog(false);
    }

    QString Home() const { return QDir(m_root.path()).filePath(QStringLiteral("home")); }
    QString HomePath(const QString &relative) const { return QDir(Home()).filePath(relative); }
    QString SamplePath(const QString &relative) const
    {
        return QDir(HomePath(QStringLiteral("Sample Audits"))).filePath(relative);
    }

    TAuditTree *Tree() const { return m_window->Explorer()->AuditTree(); }
    // Appends the folder suffix, so "A" looks up SamplePath("A.AUD") in the tree.
    QTreeWidgetItem *FolderNode(const QString &name) const
    {
        return Tree()->FindFolderNode(SamplePath(name + QStringLiteral(".AUD")));
    }
    static QStringList ChildTexts(const QTreeWidgetItem *item)
    {
        QStringList texts;
        // A null item gives an empty list.
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    // Copies recursively and stops at the first failure, leaving a partial copy; QFile::copy also
    // fails when the destination file already exists.
    static bool CopyTree(const QString &source, const QString &target)
    {
        QDir from(source);
        if (!from.exists() || !QDir().mkpath(target))
            return false;
        for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString destination = QDir(target).filePath(entry.fileName());
            const bool copied = entry.isDir() ? CopyTree(entry.filePath(), destination)
                                              : QFile::copy(entry.filePath(), destination);
            if (!copied)
                return false;
        }
        return true;
    }

    class FixedChooser : public IStateChooser
    {
    public:
        // Always answers 2.
        int ChooseState() override { return 2; }
    };

    QTemporaryDir m_root;
    RecordingMessages m_messages;
    TScriptedShellAsker m_asker;
    TFakeScheduleEditor m_editor;
    // Held by pointer so TearDown decides when the window is destroyed.
    std::unique_ptr<TMainWindow> m_window;

private:
    static std::pair<const char *, QByteArray> Save(const char *name) { return {name, qgetenv(name)}; }
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace lm::test
