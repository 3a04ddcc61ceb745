#pragma once

#include "editor/UndoManager.h"
#include "schedule/ColumnDef.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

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

    // Binding. A schedule without rows gets one blank row. The model never owns
    // it. Binding another schedule clears the undo history; binding the same
    // one again keeps it.
    void SetSchedule(TSchedule *schedule);
    // The bound schedule's content was replaced in place (restored from a
    // backup, reloaded): the history no longer applies to it.
    void ClearHistory();
    TSchedule *Schedule() const { return m_schedule; }

    // What the bound schedule allows: editing (not Read Only), moving columns
    // (neither Read Only nor Lock Columns), inserting and deleting rows (not Lock Rows).
    bool EditingAllowed() const;
    bool ColumnsLocked() const;
    bool AllowInsert() const;
    bool AllowDelete() const;
    // The column's ReadOnly flag, or a text, date or numeric column with a formula.
    bool IsColumnReadOnly(int col) const;
    // Auto-completion may propose texts in this column: a text column without NoAutoComplete.
    bool ColumnAutoCompletes(int col) const;

    // Current cell and selection (the selection always holds the current cell).
    int CurrentRow() const { return m_currentRow; }
    int CurrentCol() const { return m_currentCol; }
    TGridRect Selection() const { return m_selection; }
    void SetCurrentCell(int col, int row);
    void SetSelection(const TGridRect &selection);
    void SelectAll();
    // The grid scrolled: kept in the schedule's view position with the current cell.
    void SetTopLeft(int topRow, int leftCol);

    bool UseImpliedDecimal() const { return m_useImpliedDecimal; }
    void SetUseImpliedDecimal(bool on) { m_useImpliedDecimal = on; }

    // The text a cell shows and edits: the heading for row 0, the row number for
    // column 0, "X" or " " for check boxes, else the cell's display text.
    QString EditText(int col, int row) const;

    // The one commit path of every cell write: "." copies the cell above (rows
    // after 1), read-only columns and schedules drop the write, the implied
    // decimal, SetCellText, RecalcRow for date, numeric and check box columns,
    // the undo record, then CellCommitted. A change is a changed text or, in
    // date and numeric cells, a changed stored value. False when nothing was written.
    bool CommitCellText(int col, int row, const QString &text);

    // Grid commands on the selection and current cell.
    QString SelectionAsText() const; // rows joined by CR LF, cells by TAB
    void CutSelection();             // clears the selection as one undo step (the text was copied first)
    void Paste(const QString &text);
    void FillDown();
    // Ditto from the cell above, then Advance. When the in-place editor was
    // open, the widget closes it first and passes what it held and its caret.
    // False when nothing was written.
    bool Ditto(const QString &editorText = QString(), int caret = 0);
    void Repeat();
    void ConvertCase(TCaseMode mode);
    void TrimColumn();
    bool InsertGridRow(int row, bool focus);
    // Inserts `def` at col + 1; the current column's definition when `def` is
    // nullptr. A duplicate leaves a role that one column may have where it is;
    // a given definition takes it over.
    bool InsertGridColumn(int col, const TColumnDef *def);
    // The definition New Column starts from: a blank text column of width 20.
    static TColumnDef NewColumnDef();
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
    // data-loss confirmation and snapshot (a changed formula snapshots too, as
    // it overwrites the column's cells), SetColumnDef, the circular-reference
    // check. False when the user cancelled.
    bool ApplyColumnDef(int col, const TColumnDef &def);
    void InsertSequenceNumbers();
    // A column's width on screen in pixels, dragged or sized to fit. The
    // schedule counts as changed, but undo does not take widths back, so it
    // can no longer lead to the saved state.
    void SetDisplayWidth(int col, int pixels);
    // Split at the in-place editor's caret (0-based) taking `length` characters,
    // or to the end of the width when `length` is 0. One undo step (a snapshot)
    // whether or not the editor was open.
    bool SplitColumn(int caret, int length);
    bool JoinColumns();
    // A changed note; notes are not undone, so the saved state is out of undo's reach.
    void SetNote(int row, const QString &text);
    // Dragging or Move Row / Move Column: recorded for undo, the moved row or column becomes current.
    bool MoveGridRow(int from, int to);
    bool MoveGridColumn(int from, int to);

    // Prompts, given what the user typed: invalid or out-of-range input changes nothing.
    bool GotoRow(const QString &input);
    bool MoveRowTo(const QString &input);
    bool MoveColumnTo(const QString &input); // letters, A = 1 … Z = 26, AA = 27

    // Sorting the rows (editing allowed). Keys that name no column sort nothing
    // and change nothing. The prompt and a double click on a heading are one
    // undo step each. A Shift- or Ctrl-click on a heading records none; the
    // history, whose rows it moves elsewhere, is cleared instead.
    // The keys as the Sort prompt shows them ("A-B").
    QString SortPromptText() const;
    bool SortByAnswer(const QString &typed);
    bool SortByHeading(int col);
    bool AddHeadingToSort(int col);
    bool RemoveHeadingFromSort(int col);
    // The keys of the last sort while the rows are still in its order; empty otherwise.
    QString ActiveSortKeys() const;

    // Find in the current column (case-insensitive) from `startRow`; a hit becomes current.
    bool Find(const QString &text, int startRow);
    bool FindNext(const QString &text);
    // One replacement step from `startRow` (1 with Start at Top, else the
    // current row), which moves past the hit; false when it found nothing (or
    // the user cancelled).
    bool ReplaceStep(const TReplaceOptions &options, int &startRow);
    // Steps until one fails, as one undo step; gives how many steps ran.
    int ReplaceAll(const TReplaceOptions &options);

    // Row and text look-ups of auto-completion and Find (at most 255 characters of a cell).
    bool FindPrefixInColumn(const QString &text, int col, bool caseSensitive, int maxLen, QString &found,
                            int &row, int startRow) const;
    bool FindTextInColumn(const QString &text, int col, bool caseSensitive, int maxLen, QString &found,
                          int &row, int startRow) const;

    // Enter: the next editable cell, appending a row past the last.
    void Advance();
    // Backspace without the in-place editor: a blank current row is deleted
    // (and from column 1 the last column becomes current); otherwise the
    // previous cell becomes current.
    void Backspace();
    // Esc after cancelling an edit: deletes the current row when every cell is blank.
    bool DeleteCurrentRowIfBlank();
    // A key typed on a check box cell: space, 0, F, N store " "; 1, T, X, Y store
    // "X" (either case). False for any other key or column.
    bool CheckBoxKey(int col, int row, QChar key);
    // A click on a check box: stores the opposite value.
    bool ToggleCheckBox(int col, int row);

    // Undo and redo: one step each, a group or a single item.
    TUndoManger &UndoManager() { return m_undo; }
    bool CanUndo() const;
    void Undo();
    bool CanRedo() const;
    void Redo();
    void TakeSnapshot();
    void BeginGroup();
    void EndGroup();
    // The schedule was saved: undoing back to here clears the modified mark.
    void MarkSaved();
    // The schedule was changed by something the history does not record (its
    // properties, say): undo can no longer lead back to the saved state, and
    // the redo list no longer fits the schedule.
    void ForgetSavedState();

    // The texts of status panels 1, 2, 3, 4 and 6 (panel 5 is the window's icon),
    // five in all: selection, rows, approximate size, "Modified", title and codes.
    QStringList StatusTexts() const;
    // A column number as its letters: 1 = A … 26 = Z, 27 = AA.
    static QString ColumnLetters(int col);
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
    // Columns first..last were made and want sizing to their texts (split and join).
    void FitColumns(int first, int last);

private:
    // One command: an undo group, and the repaint signals held back to its end.
    struct TStep
    {
        explicit TStep(TScheduleEditModel &model)
            : Model(model)
        {
            Model.BeginGroup();
            Model.BeginBatch();
        }
        ~TStep()
        {
            Model.EndGroup();
            Model.EndBatch();
        }
        TStep(const TStep &) = delete;
        TStep &operator=(const TStep &) = delete;

        TScheduleEditModel &Model;
    };

    int RowCount() const;
    int ColCount() const;
    // The commit path; `replay` is the cell edit being undone, which puts back
    // the stored value and takes neither "." nor the implied decimal.
    bool Commit(int col, int row, const QString &text, const TUndoItem *replay);
    // The cell as it stands, as the cell edit that would put it back.
    TUndoItem CellEditItem(int col, int row) const;
    QString WithImpliedDecimal(int col, const QString &text) const;
    bool IsRowBlankText(int row) const;
    bool AllColumnsReadOnly() const;
    // A blank row at `row` recorded for undo; false at the row limit or when rows are locked.
    bool InsertRecordedRow(int row);
    // Inserts a column at `pos` recorded for undo.
    bool InsertRecordedColumn(int pos, const TColumnDef &def);
    // Deletes the columns right..left that may go (not read-only, never the last one).
    bool DeleteColumnsUnrecorded(int left, int right);
    bool WouldLoseData(int col, const TColumnDef &def) const;
    // Sorts by `keys` with an undo snapshot, or else clearing the history.
    bool SortRows(const QString &keys, bool recorded);
    // Pops one step from `from`, applies it and pushes the step that takes it
    // back onto `to`, item for item, so undo and redo mirror each other.
    void ReplayStep(std::vector<TUndoItem> &from, std::vector<TUndoItem> &to);
    // Applies the item's action; gives the item that takes it back, nothing
    // when the schedule no longer allows the action.
    std::optional<TUndoItem> ApplyUndoItem(TUndoItem &item);
    void ClampCurrentCell();
    void CollapseSelection();

    // Repaint notices: emitted at once, or at the end of the running command.
    void BeginBatch();
    void EndBatch();
    void NoteRows(int top, int bottom);
    void NoteReload();
    void NoteCurrentCell();
    void NoteStatus();
    void Flush();
    // Emits what the running command holds back, so that a question asked in
    // the middle of it shows the grid as it stands.
    void FlushHeld();

    TSchedule *m_schedule = nullptr;
    int m_currentRow = 1;
    int m_currentCol = 1;
    TGridRect m_selection;
    bool m_useImpliedDecimal = false;
    TUndoManger m_undo;

    int m_batchDepth = 0;
    int m_dirtyTop = 0;    // 0: no rows; -1: the whole grid
    int m_dirtyBottom = 0;
    bool m_reloadPending = false;
    bool m_currentPending = false;
    bool m_statusPending = false;
};

} // namespace lm
