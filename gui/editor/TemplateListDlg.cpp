/*
 * Lists the *.STF files of the state system folder in a two-column tree, showing each file's name
 * without its extension and the title read from its header, and hands back the full path of the
 * selected file. The constructor builds the list and the buttons, then calls Fill. The Create
 * button and a double click both go to Create, which accepts only when ChosenPath is non-empty.
 * ChooseScheduleTemplate runs the dialog through a runner and reads ChosenPath after the runner
 * returns, while the dialog still exists.
 */
#include "editor/TemplateListDlg.h"

#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lm {

namespace {

// The full path is stored on column 0 of each item under this role, so the shown name can drop the
// folder and extension while ChosenPath still returns the whole path.
constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

TTemplateListDlg::TTemplateListDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Template for New Schedule"));
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("Template Name"), QStringLiteral("Title")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *buttons = new QDialogButtonBox(this);
    m_create = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    m_create->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(m_create, &QPushButton::clicked, this, &TTemplateListDlg::Create);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click takes the same route as the button, so it accepts only when the clicked item
    // ends up selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TTemplateListDlg::Create);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(480, 320);
    Fill();
}

void TTemplateListDlg::Fill()
{
    // With no folder the list stays empty, and Create then shows the "No templates" message.
    const QString folder = StateSystemFolder();
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.STF")});
    // Sorted by name without regard to case.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        TSchedule header;
        // A header that fails to load still lists the file, with an empty title.
        const QString title = header.LoadHeader(path) ? header.Title() : QString();
        // completeBaseName drops only the last suffix, so "Sales.Tax.STF" shows as "Sales.Tax".
        auto *item = new QTreeWidgetItem(m_list, {QFileInfo(name).completeBaseName(), title});
        item->setData(0, kPathRole, path);
    }
    // The first template is made current, so Create works at once whenever any template exists.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

QString TTemplateListDlg::ChosenPath() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // An item can stay current after the user deselects it, so it must also be selected to count.
    return item && item->isSelected() ? item->data(0, kPathRole).toString() : QString();
}

void TTemplateListDlg::Create()
{
    // With templates listed but none selected, the dialog stays open and shows no message.
    if (!ChosenPath().isEmpty()) {
        accept();
        return;
    }
    if (m_list->topLevelItemCount() == 0)
        ShowInformation(QStringLiteral("No templates exist for this file type."));
}

QString ChooseScheduleTemplate(const TDialogRunner &runner, QWidget *parent)
{
    TTemplateListDlg dialog(parent);
    // Cancel, Esc or any other result except Accepted gives an empty path.
    if (runner(dialog) != QDialog::Accepted)
        return QString();
    return dialog.ChosenPath();
}

} // namespace lm
