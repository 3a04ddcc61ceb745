/*
 * Builds a dialog that lists each file kind from TFileAssociations::Kinds() as a checkable row,
 * ticked when the associations object reports that kind as associated. The "Don't ask again" box
 * saves its setting on each toggle. Ok collects the checked extensions and passes them to the
 * associations object. The dialog closes only when that call succeeds. Cancel closes it without
 * associating anything.
 */
#include "config/FileAssociationsDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lm {

// An empty programPath falls back to the path of the running executable, so the caller needs to
// pass a path only for some other program.
TFileAssociationsDialog::TFileAssociationsDialog(QWidget *parent, const QString &programPath)
    : QDialog(parent),
      m_associations(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath)
{
    setObjectName(QStringLiteral("FileAssociations"));
    setWindowTitle(QStringLiteral("File Associations"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Open these kinds of files with Levymarch:"), this));

    m_kinds = new QTreeWidget(this);
    m_kinds->setObjectName(QStringLiteral("Extensions"));
    m_kinds->setHeaderLabels({QStringLiteral("Extension"), QStringLiteral("Document Type")});
    m_kinds->setRootIsDecorated(false);
    m_kinds->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each kind gets one row, in the order Kinds() gives. Column 0 holds both the extension text
    // and the check box, which CheckedExtensions reads back.
    for (const TFileAssociations::TKind &kind : TFileAssociations::Kinds()) {
        auto *item = new QTreeWidgetItem(m_kinds, {QLatin1String(kind.extension), QLatin1String(kind.typeName)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, m_associations.IsAssociated(kind) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_kinds);

    m_dontAsk = new QCheckBox(QStringLiteral("Don't ask again"), this);
    m_dontAsk->setObjectName(QStringLiteral("AskForAssociations"));
    m_dontAsk->setChecked(TFileAssociations::DontAskAgain());
    // Kept at once, whichever button closes the window.
    connect(m_dontAsk, &QCheckBox::toggled, this, [](bool checked) { TFileAssociations::SetDontAskAgain(checked); });
    layout->addWidget(m_dontAsk);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFileAssociationsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFileAssociationsDialog::reject);
    layout->addWidget(buttons);
}

// Walks the rows in list order and returns the column-0 text of each checked row. With nothing
// checked, the list is empty, and accept passes that empty list on to Associate.
QStringList TFileAssociationsDialog::CheckedExtensions() const
{
    QStringList extensions;
    for (int i = 0; i < m_kinds->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_kinds->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            extensions << item->text(0);
    }
    return extensions;
}

void TFileAssociationsDialog::accept()
{
    // A failure was told by the associations; the window stays for another try.
    if (m_associations.Associate(CheckedExtensions()))
        QDialog::accept();
}

} // namespace lm
