#pragma once

#include "shell/FileAssociations.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QTreeWidget;

namespace lm {

// "File Associations": the program's file kinds, checked when the desktop opens
// them with this program. "Ok" makes the program open every checked kind.
class TFileAssociationsDialog : public QDialog
{
    Q_OBJECT
public:
    // `programPath`: the program the desktop is to start; empty for this one.
    explicit TFileAssociationsDialog(QWidget *parent = nullptr, const QString &programPath = QString());

    QTreeWidget *KindList() const { return m_kinds; }
    QStringList CheckedExtensions() const;

    void accept() override;

private:
    TFileAssociations m_associations;
    QTreeWidget *m_kinds = nullptr;
    QCheckBox *m_dontAsk = nullptr;
};

} // namespace lm
