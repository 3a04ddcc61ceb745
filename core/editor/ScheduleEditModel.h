#pragma once

#include "editor/UndoManager.h"
#include "schedule/ColumnDef.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace lm {

class TSchedule;

// A block of cells in schedule coordinates: columns 1..ColCount, rows 1..RowCount.
struct TGridRect
{
    int Left = 1;
    int Top = 1;
    int Right = 1;
    int Bottom = 1;
    bool IsSingleCell() const { return Left == Right && Top == Bottom; }
    bool IsSingleRow() const { return Top == Bottom; }
};

enum class TCaseMode { Upper, Lower, Capitalize };

// The options of one Find and Replace pass.
struct TReplaceOptions
{
    QString FindText;
    QString ReplaceWith;
    bool CaseSensitive = false;
    bool ReplacePartialMatches = false;
    bool PromptOnReplace = true; // asks "Replace this occurrence?" (Yes / No / Cancel)
    bool StartAtTop = true;
};

// The editing rules of one schedule grid, without a window: the bound schedule,
// the current cell and selection, the commit path every cell write takes, the
// grid commands and their undo history. The grid widget turns keys and mouse
// into these calls and repaints on the signals; tests call them directly.
// Questions ("Expand schedule vertically?", the data-loss confirmations) go
// through the core's message handler.
class TScheduleEditModel : public QObject
{
    Q_OBJECT
public:
    explicit TScheduleEditModel(QObject *parent = nullptr);

    // Binding. A schedule without rows gets one blank row. The model never owns it.
    void SetSchedule(TSchedule *schedule);
    TSchedule *Schedule() const { return m_schedule; }

    // What the bound schedule allows: editing (not Read Only), moving columns
    // (neither Read Only nor Lock Columns), inserting and deleting rows (not Lock Rows).
    bool EditingAllowed() const;
    bool ColumnsLocked() const;
    bool AllowInsert() const;
    bool AllowDelete() const;
    // The column's ReadOnly flag, or a text, date or numeric column with a formula.
    bool IsColumnReadOnly(int col) const;

    // Current cell and selection (the selection always holds the current cell).
    int CurrentRow() const { return m_currentRow; }
    int CurrentCol() const { return m_currentCol; }
    TGridRect Selection() const { return m_selection; }
    void SetCurrentCell(int col, int row);
    void SetSelection(const TGridRect &selection);
    void SelectAll();

    bool UseImpliedDecimal() const { return m_useImpliedDecimal; }
    void SetUseImpliedDecimal(bool on) { m_useImpliedDecimal = on; }

    // The text a cell shows and edits: the heading for row 0, the row number for
    // column 0, "X" or " " for check boxes, else the cell's display text.
    QString EditText(int col, int row) const;

    // The one commit path of every cell write: "." copies the cell above (rows
    // after 1), read-only columns and schedules drop the write, the implied
    // decimal, SetCellText, RecalcRow for numeric and check box columns, the undo
    // record, then CellCommitted. False when nothing was written.
    bool CommitCellText(int col, int row, const QString &text);

    // Grid commands on the selection and current cell.
    QString SelectionAsText() const; // rows joined by CR LF, cells by TAB
    void CutSelection();             // clears the selection as one undo step (the text was copied first)
    void Paste(const QString &text);
    void FillDown();
    // Ditto from the cell above; with the in-place editor open, `editorText`
    // and `caret` are what it holds. Returns the committed text.
    void Ditto(const QString &editorText = QString(), int caret = 0);
    void Repeat();
    void ConvertCase(TCaseMode mode);
    void TrimColumn();
    bool InsertGridRow(int row, bool focus);
    // Inserts `def` at col + 1; the current column's definition when `def` is nullptr.
    bool InsertGridColumn(int col, const TColumnDef *def);
    void DeleteGridRows(int top, int bottom);
    void DeleteGridColumns(int left, int right);
    void DeleteGridCells(const TGridRect &cells);
    void SetHighlightSelection(int index); // 0 none, 1 yellow, 2 blue, 3 green, 4 red
    void ToggleRedlineSelection();
    void JustifySelection(int justification);
    // Transaction date (csTransactionDate) or tax measure (csTaxMeasure) column,
    // with the data-loss confirmation.
    void ConvertColumn(int significance);
    // A changed definition of column `col` from the properties dialog: the
    // data-loss confirmation and snapshot, SetColumnDef, the circular-reference
    // check. False when the user cancelled.
    bool ApplyColumnDef(int col, const TColumnDef &def);
    void InsertSequenceNumbers();
    // Split at the in-place editor's caret (0-based) taking `length` characters,
    // or to the end of the width when `length` is 0.
    bool SplitColumn(int caret, int length, bool editorOpen);
    bool JoinColumns();
    void SetNote(int row, const QString &text);

    // Prompts, given what the user typed: invalid or out-of-range input changes nothing.
    bool GotoRow(const QString &input);
    bool MoveRowTo(const QString &input);
    bool MoveColumnTo(const QString &input); // letters, A = 1 … Z = 26, AA = 27

    // Find in the current column (case-insensitive) from `startRow`; a hit becomes current.
    bool Find(const QString &text, int startRow);
    bool FindNext(const QString &text);
    // One replacement step; false when it found nothing (or the user cancelled).
    bool ReplaceStep(const TReplaceOptions &options, int &startRow);
    int ReplaceAll(const TReplaceOptions &options);

    // Row and text look-ups of auto-completion and Find (at most 255 characters of a cell).
    bool FindPrefixInColumn(const QString &text, int col, bool caseSensitive, int maxLen, QString &found,
                            int &row, int startRow) const;
    bool FindTextInColumn(const QString &text, int col, bool caseSensitive, int maxLen, QString &found,
                          int &row, int startRow) const;

    // Enter: the next editable cell, appending a row past the last.
    void Advance();

    // Undo.
    TUndoManger &UndoManager() { return m_undo; }
    bool CanUndo() const;
    void Undo();
    void TakeSnapshot();
    void BeginGroup();
    void EndGroup();
    // The schedule was saved: undoing back to here clears the modified mark.
    void MarkSaved();

    // The status bar panels: selection, rows, approximate size, "Modified", title and codes.
    QStringList StatusTexts() const;
    // The totals footer: "T" for column 0, the total of a numeric or check box column with ShowTotal.
    QString FooterText(int col) const;

signals:
    // Rows top..bottom need repainting (0, 0: the whole grid).
    void RowsChanged(int top, int bottom);
    // Rows or columns were added, removed or moved, or definitions changed: rebuild.
    void Reloaded();
    void CurrentCellChanged(int col, int row);
    // After every committed cell change, as the editor window validates it.
    void CellCommitted(int col, int row);
    void StatusChanged();

private:
    TSchedule *m_schedule = nullptr;
    int m_currentRow = 1;
    int m_currentCol = 1;
    TGridRect m_selection;
    bool m_useImpliedDecimal = false;
    TUndoManger m_undo;
};

} // namespace lm
