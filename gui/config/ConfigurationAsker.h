#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace lm {

// The choices the configuration page leaves to the user in dialogs of their own.
class IConfigurationAsker
{
public:
    virtual ~IConfigurationAsker() = default;
    // The chosen file; empty when the dialog was cancelled.
    virtual QString OpenFile(const QString &title, const QString &filter, const QString &folder) = 0;
    // Nothing when the dialog was cancelled.
    virtual std::optional<QColor> ChooseColour(const QColor &current) = 0;
    // The file associations window, modal.
    virtual void ShowFileAssociations() = 0;
    // Opens a document of the program folder with the desktop's program for it.
    virtual void OpenDocument(const QString &path) = 0;
};

// The dialogs themselves, over `parent`.
class TDialogConfigurationAsker : public IConfigurationAsker
{
public:
    explicit TDialogConfigurationAsker(QWidget *parent) : m_parent(parent) {}
    QString OpenFile(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QColor> ChooseColour(const QColor &current) override;
    void ShowFileAssociations() override;
    void OpenDocument(const QString &path) override;

private:
    QWidget *m_parent;
};

} // namespace lm
