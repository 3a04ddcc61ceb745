/*
 * Opens the desktop's save and open file dialogs over the active window. Each returns the chosen
 * path, or an empty string.
 */
#include "FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace lm {

QString AskSaveFileWithDialog(const QString &title, const QString &filter, const QString &suffix,
                              const QString &proposed)
{
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // A proposed folder only sets where the dialog starts; any other non-empty text is preselected
    // as the file name.
    if (QFileInfo(proposed).isDir())
        dialog.setDirectory(proposed);
    else if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    // A cancelled dialog and an empty selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString AskOpenFileWithDialog(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

} // namespace lm
