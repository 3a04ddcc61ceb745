#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;

namespace lm {

class TFindingsMessages;

// The errors and warnings of a report generation: a list that stays on top
// of the workbench, shows itself at the first message and is cleared and
// hidden when a generation starts. A double click on a warning about a row of
// a schedule opens that schedule at the row.
class TMessageForm : public QWidget
{
    Q_OBJECT
public:
    // Opens a file of the open audit folder in the schedule editor at a row
    // (0: no row); false when it could not.
    using TScheduleOpener = std::function<bool(const QString &path, int row)>;

    explicit TMessageForm(QWidget *parent = nullptr);
    ~TMessageForm() override;

    // Lists every line `messages` gets from now on.
    void Listen(TFindingsMessages &messages);
    // A generation starts.
    void Clear();
    void AddLine(const QString &line);
    QListWidget *List() const { return m_list; }
    // The program's opener asks the schedule editor; tests may give their own.
    void SetScheduleOpener(TScheduleOpener opener);

    // The file and row a warning line names: "Warning: " + file + ": " + row
    // + ": " + message. False for other lines; the row is 0 when the row part
    // is not a number (a schedule whose rows are labelled by their first column).
    static bool WarningTarget(const QString &line, QString &file, int &row);

private:
    void OpenWarning(QListWidgetItem *item);

    QListWidget *m_list;
    TFindingsMessages *m_messages = nullptr;
    TScheduleOpener m_opener;
};

} // namespace lm
