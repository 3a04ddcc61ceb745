/*
 * Shows the core's messages as modal boxes over the active window, titled with the application's
 * display name. Each call blocks until its box is closed.
 */
#include "common/MessageBoxHandler.h"

#include <QApplication>
#include <QMessageBox>

namespace lm {

namespace {

QWidget *DialogParent() { return QApplication::activeWindow(); }

QString Title() { return QApplication::applicationDisplayName(); }

} // namespace

void TMessageBoxHandler::ShowError(const QString &text)
{
    QMessageBox::critical(DialogParent(), Title(), text);
}

void TMessageBoxHandler::ShowWarning(const QString &text)
{
    QMessageBox::warning(DialogParent(), Title(), text);
}

void TMessageBoxHandler::ShowInformation(const QString &text)
{
    QMessageBox::information(DialogParent(), Title(), text);
}

bool TMessageBoxHandler::Confirm(const QString &text)
{
    // Ok is the default button, and only Ok gives true; any other answer counts as cancelling.
    return QMessageBox::question(DialogParent(), Title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

TAnswer TMessageBoxHandler::AskYesNoCancel(const QString &text)
{
    // Yes is the default button.
    switch (QMessageBox::question(DialogParent(), Title(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    // Any answer other than Yes or No is treated as Cancel.
    default:
        return TAnswer::Cancel;
    }
}

} // namespace lm
