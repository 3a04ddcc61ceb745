#pragma once

#include "common/DialogRunner.h"

#include <QString>

#include <functional>

class QWidget;

namespace lm {

class TSchedule;

// The File → Export items of the schedule editor: each asks for a file and
// hands the schedule to its writer.
class TScheduleExporter
{
public:
    // In the order of the Export menu.
    enum TKind { Csv, FixedText, Dbf, Wk1, Access, Excel };

    // Asks for the name to write: title, filter, default suffix and the proposed
    // path; empty when the user cancelled.
    using TSaveFileAsker = std::function<QString(const QString &title, const QString &filter,
                                                 const QString &defaultSuffix, const QString &proposed)>;

    TScheduleExporter(QWidget *parent, TSaveFileAsker saveFileAsker);

    void SetSaveFileAsker(TSaveFileAsker asker) { m_saveFileAsker = std::move(asker); }
    void SetDialogRunner(TDialogRunner runner) { m_runner = std::move(runner); }

    // The menu item's caption.
    static QString Caption(TKind kind);
    // True when a file was written; false when cancelled or after the writer
    // has told the user what went wrong.
    bool Export(TKind kind, const TSchedule &schedule);

private:
    // "Access Export": the table name, proposed from the schedule's file; empty when cancelled.
    QString AskTableName(const TSchedule &schedule);

    QWidget *m_parent;
    TSaveFileAsker m_saveFileAsker;
    TDialogRunner m_runner = ExecDialog;
};

} // namespace lm
