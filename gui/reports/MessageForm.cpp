/*
 * Shows a floating, always-on-top tool window that lists lines from a TFindingsMessages. Listen
 * registers a callback that appends each line and shows the window. The destructor and a later
 * Listen unregister that callback, so the messages object is not left calling into a form it no
 * longer belongs to. Double-clicking a line of the form "Warning: file: row: ..." parses the file
 * and row and hands them to the opener, which by default is the schedule editor.
 */
#include "reports/MessageForm.h"

#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "editor/ScheduleEditorPage.h"
#include "findings/FindingsMessages.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace lm {

namespace {

const QString kWarning = QStringLiteral("Warning: ");
const QString kSeparator = QStringLiteral(": ");

bool OpenInScheduleEditor(const QString &path, int row)
{
    // When the client for the file's kind is the schedule editor, the file opens at the row; any
    // other client only opens it, and no client gives false.
    IFolderClient *client = FolderClientFor(FileKindOf(path));
    if (auto *editor = dynamic_cast<TScheduleEditorPage *>(client))
        return editor->OpenScheduleAt(path, row);
    return client && client->OpenFile(path);
}

} // namespace

TMessageForm::TMessageForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_list(new QListWidget(this)),
      m_opener(OpenInScheduleEditor)
{
    setWindowTitle(QStringLiteral("Messages"));
    resize(560, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TMessageForm::OpenWarning);
}

TMessageForm::~TMessageForm()
{
    // Clearing the listener keeps the messages object from calling AddLine on a destroyed form.
    if (m_messages)
        m_messages->SetListener({});
}

void TMessageForm::Listen(TFindingsMessages &messages)
{
    // Only a different source is detached; listening again to the same source just replaces its
    // callback.
    if (m_messages && m_messages != &messages)
        m_messages->SetListener({});
    m_messages = &messages;
    messages.SetListener([this](const QString &line) { AddLine(line); });
}

void TMessageForm::Clear()
{
    m_list->clear();
    // The window reappears when the next line is added.
    hide();
}

void TMessageForm::AddLine(const QString &line)
{
    m_list->addItem(line);
    // The window is raised only when it has just been shown, so later lines do not bring it to the
    // front again.
    if (!isVisible()) {
        show();
        raise();
    }
}

void TMessageForm::SetScheduleOpener(TScheduleOpener opener)
{
    m_opener = std::move(opener);
}

// "Warning: Sales.sch: 12: amount missing" gives rest "Sales.sch: 12: amount missing", fileEnd 9,
// rowEnd 13, file "Sales.sch" and row 12. A line without the second ": " is rejected, while a
// non-numeric or negative row becomes 0 and the line is still accepted.
bool TMessageForm::WarningTarget(const QString &line, QString &file, int &row)
{
    if (!line.startsWith(kWarning))
        return false;
    const QString rest = line.mid(kWarning.size());
    const qsizetype fileEnd = rest.indexOf(kSeparator);
    // A separator at position 0 would leave an empty file name, so it is rejected along with a
    // missing one.
    if (fileEnd <= 0)
        return false;
    const qsizetype rowEnd = rest.indexOf(kSeparator, fileEnd + kSeparator.size());
    if (rowEnd < 0)
        return false;
    file = rest.left(fileEnd).trimmed();
    bool number = false;
    row = rest.mid(fileEnd + kSeparator.size(), rowEnd - fileEnd - kSeparator.size()).trimmed().toInt(&number);
    if (!number || row < 0)
        row = 0;
    return !file.isEmpty();
}

void TMessageForm::OpenWarning(QListWidgetItem *item)
{
    QString file;
    int row = 0;
    TAudit *folder = CurrentAudit();
    // Nothing opens without an open audit, a parsable warning line or an opener.
    if (!item || !folder || !WarningTarget(item->text(), file, row) || !m_opener)
        return;
    // The name is resolved in the audit's folder, matching the file's case on disk.
    m_opener(FindFileCaseless(folder->FilePath(file)), row);
}

} // namespace lm
