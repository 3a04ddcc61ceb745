/*
 * Carries out the configuration page's choices with Qt's standard dialogs and the desktop's URL
 * handler, each shown over the parent given at construction.
 */
#include "config/ConfigurationAsker.h"

#include "config/FileAssociationsDialog.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace lm {

QString TDialogConfigurationAsker::OpenFile(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

std::optional<QColor> TDialogConfigurationAsker::ChooseColour(const QColor &current)
{
    const QColor colour = QColorDialog::getColor(current, m_parent);
    // QColorDialog gives an invalid colour when cancelled; that is returned as no value.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void TDialogConfigurationAsker::ShowFileAssociations()
{
    TFileAssociationsDialog dialog(m_parent);
    dialog.exec();
}

void TDialogConfigurationAsker::OpenDocument(const QString &path)
{
    // The path becomes a file URL, so the desktop picks the program for the file's type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace lm
