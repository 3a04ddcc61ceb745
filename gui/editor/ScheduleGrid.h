#pragma once

#include "editor/ScheduleEditModel.h"

#include <QAbstractScrollArea>

namespace lm {

class TSchedule;

// The spreadsheet grid bound to one schedule: custom-drawn headings, rows,
// column-letter strip and totals footer, the in-place editor, the keys and the
// mouse. Every rule it applies is a call of its TScheduleEditModel.
class TScheduleGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TScheduleGrid(QWidget *parent = nullptr);
    ~TScheduleGrid() override;

    TScheduleEditModel &Model() { return m_model; }
    // Closes the in-place editor, binds the schedule and rebuilds the grid from it.
    void SetSchedule(TSchedule *schedule);
    TSchedule *Schedule() const { return m_model.Schedule(); }
    // Rebuilds everything from the schedule (widths, heading height, view position).
    void Reload();

    // Display options the editor window sets from the preferences.
    void SetDittoKey(const QString &key); // "F1".."F12"; anything else turns the key off
    void SetUseAutoCompletion(bool on);
    void SetWrapText(bool on);
    void SetGridFont(const QFont &font);

    // The in-place editor.
    bool IsEditing() const;
    void OpenEditor();
    void CloseEditor(); // commits what was typed
    void CancelEdit();

    // The commands of the grid, for the editor window's menus.
public slots:
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void FillDown();
    void Ditto();
    void Repeat();
    void ConvertCase(lm::TCaseMode mode);
    void TrimColumn();
    void DeleteSelection(); // asks rows / columns / cells
    void InsertRowAtEnd();
    void InsertRowBeforeCurrent();
    void DeleteCurrentRow();
    void DuplicateColumn();
    void SetHighlightSelection(int index);
    void ToggleRedlineSelection();
    void JustifySelection(int justification);
    void ConvertColumn(int significance);
    void InsertSequenceNumbers();
    void SplitColumn();
    void JoinColumns();
    void SizeColumnToFit(int col);
    void SizeAllColumns();
    void GotoRowPrompt();
    void MoveRowPrompt();
    void MoveColumnPrompt();
    void ShowFind();
    void FindNext();
    void ShowReplace();
    void SelectAll();
    void ShowAnnotation(); // the memo of the current row
    void Undo();
    bool CanUndo() const;

signals:
    // After a committed cell change (the editor window validates the row).
    void CellCommitted(int col, int row);
    void CurrentCellChanged(int col, int row);
    // The status panels changed: ask Model().StatusTexts().
    void StatusChanged();

private:
    TScheduleEditModel m_model;
};

} // namespace lm
