#pragma once

#include "common/DialogRunner.h"
#include "interchange/ImportSource.h"
#include "interchange/TextImportDlg.h"

#include <memory>

class QWidget;

namespace lm {

class TSchedule;

// Turns a foreign file into a finished schedule through the dialogs of its
// kind: "Text File Import" for plain text, "Import Data" with the columns (or
// the cell range of a worksheet), then "Import Progress" while the reader runs.
// The choices of the dialogs are kept for the next import.
class TScheduleImporter
{
public:
    explicit TScheduleImporter(QWidget *parent);

    void SetDialogRunner(TDialogRunner runner) { m_runner = std::move(runner); }

    // The imported schedule, finished and ready to open; nullptr when the user
    // cancelled or the file failed (the reader has said why).
    std::unique_ptr<TSchedule> Import(const QString &fileName);

private:
    // The source's own dialog; false when the user cancelled it.
    bool RunChoiceDialog(const QString &fileName, TImportFormat format, TImportSource &source,
                         TImportOptions &options);

    QWidget *m_parent;
    TDialogRunner m_runner = ExecDialog;
    TImportOptions m_kept;
    TTextImportDlg::TChoice m_textChoice;
};

} // namespace lm
