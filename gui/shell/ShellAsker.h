#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lm {

// The main window's own dialogs (folder and file choice, the input box). Tests
// give a scripted one; the program uses TDialogShellAsker.
class IShellAsker
{
public:
    virtual ~IShellAsker() = default;
    // An existing folder, or empty when cancelled.
    virtual QString AskFolder(const QString &title, const QString &start) = 0;
    // An existing file, or empty when cancelled.
    virtual QString AskOpenFile(const QString &title, const QString &filter, const QString &start) = 0;
    // The text typed, or nothing when cancelled.
    virtual std::optional<QString> AskText(const QString &title, const QString &label, const QString &text) = 0;
};

class TDialogShellAsker : public IShellAsker
{
public:
    explicit TDialogShellAsker(QWidget *parent) : m_parent(parent) {}
    QString AskFolder(const QString &title, const QString &start) override;
    QString AskOpenFile(const QString &title, const QString &filter, const QString &start) override;
    std::optional<QString> AskText(const QString &title, const QString &label, const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace lm
