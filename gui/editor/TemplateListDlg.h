#pragma once

#include "common/DialogRunner.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace lm {

// The schedule templates of the state system folder, by name and title: the
// one chosen with "Create" (or a double click) becomes a new schedule.
class TTemplateListDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TTemplateListDlg(QWidget *parent = nullptr);

    // The path of the selected template; empty without a selection.
    QString ChosenPath() const;

    QTreeWidget *List() const { return m_list; }
    QPushButton *CreateButton() const { return m_create; }

private:
    void Fill();
    void Create();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_create = nullptr;
};

// Shows the template list through `runner`; the chosen template's path, or
// empty when the user cancelled.
QString ChooseScheduleTemplate(const TDialogRunner &runner, QWidget *parent);

} // namespace lm
