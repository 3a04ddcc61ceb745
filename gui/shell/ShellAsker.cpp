/*
 * Implements the shell asker with Qt's standard file, folder and input dialogs, each one modal
 * over the widget given at construction.
 */
#include "shell/ShellAsker.h"

#include <QFileDialog>
#include <QInputDialog>

namespace lm {

QString TDialogShellAsker::AskFolder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(m_parent, title, start);
}

QString TDialogShellAsker::AskOpenFile(const QString &title, const QString &filter, const QString &start)
{
    return QFileDialog::getOpenFileName(m_parent, title, start, filter);
}

std::optional<QString> TDialogShellAsker::AskText(const QString &title, const QString &label, const QString &text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, text, &ok);
    // A cancelled input box gives nullopt, so accepting an empty text stays distinguishable from
    // cancelling.
    if (!ok)
        return std::nullopt;
    return typed;
}

} // namespace lm
