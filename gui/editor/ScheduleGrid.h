#pragma once

#include "editor/DeleteConfirmDlg.h"
#include "editor/ScheduleEditModel.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <functional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace lm {

class TSchedule;
class TScheduleGridFooter;
class TColumnLetterStrip;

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
    bool WrapText() const { return m_wrapText; }
    void SetGridFont(const QFont &font);

    // The in-place editor.
    bool IsEditing() const;
    void OpenEditor();
    void CloseEditor(); // commits what was typed
    void CancelEdit();
    QLineEdit *Editor() const { return m_editor; }
    QPlainTextEdit *AnnotationMemo() const { return m_memo; }
    TScheduleGridFooter *Footer() const { return m_footer; }
    TColumnLetterStrip *LetterStrip() const { return m_letters; }

    // The footer moves between the bottom and the top of the grid's area.
    bool FooterOnTop() const { return m_footerOnTop; }
    void SetFooterOnTop(bool onTop);
    bool FooterVisible() const { return m_footerVisible; }
    void SetFooterVisible(bool visible);

    // Geometry, shared with the footer and the letter strip (viewport pixels).
    int DefaultRowHeight() const { return m_rowHeight; }
    int HeadingHeight() const { return m_headingHeight; }
    int RowNumberWidth() const { return m_rowNumberWidth; }
    int Margin() const { return kMargin; }
    int TopRow() const { return m_topRow; }
    int LeftColumn() const { return m_leftCol; }
    int ColumnCount() const;
    int RowCount() const;
    int ColumnWidth(int col) const; // 0 for hidden columns
    // The cell's rectangle without its grid lines; empty when scrolled out of view.
    QRect CellRect(int col, int row) const;
    void ScrollTo(int topRow, int leftCol);
    QColor FixedColor() const;
    QColor GridLineColor() const;

    // Modal questions, replaceable so that tests answer them.
    // A prompt: title, label and the prefilled text; false when cancelled.
    using TTextPrompt = std::function<bool(const QString &title, const QString &label, QString &text)>;
    using TDeleteChooser = std::function<TDeleteChoice(const QStringList &captions, TDeleteChoice preselected)>;
    // The Column Properties dialog: the definition shown, and the edited copy on OK.
    using TColumnDefEditor = std::function<bool(const TColumnDef &def, TColumnDef &newDef)>;
    void SetTextPrompt(TTextPrompt prompt) { m_textPrompt = std::move(prompt); }
    void SetColumnDefEditor(TColumnDefEditor editor) { m_columnDefEditor = std::move(editor); }
    void SetDeleteChooser(TDeleteChooser chooser) { m_deleteChooser = std::move(chooser); }

    // The commands of the grid, for the editor window's menus. While the
    // annotation memo is open, cut, copy and paste act on the memo.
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
    // New Column: a blank text column edited in the Column Properties dialog,
    // inserted after the current column.
    void NewColumn();
    // The Column Properties dialog on the current column, applied with the
    // data-loss confirmation.
    void EditColumnProperties();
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
    // Column → Sort...: the keys shown as "A-B", the rows sorted by the answer.
    void SortPrompt();
    void ShowFind();
    void FindNext();
    void ShowReplace();
    void SelectAll();
    void ShowAnnotation(); // the memo of the current row
    void Undo();
    void Redo();

public:
    bool CanUndo() const;
    bool CanRedo() const;

signals:
    // After every committed cell write, of single edits and of commands.
    void CellCommitted(int col, int row);
    // A single edit was committed: the in-place editor closed, a check box was
    // keyed or clicked, or Ditto. The editor window checks the entry then.
    void CellEntered(int col, int row);
    void CurrentCellChanged(int col, int row);
    // The status panels changed: ask Model().StatusTexts().
    void StatusChanged();
    void FontChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kMargin = 2;
    static constexpr int kTextTop = 2;

    struct TColumnInfo; // what drawing needs of one column, read once per paint

    // Geometry.
    void UpdateFontMetrics();
    void UpdateScrollBars();
    void UpdateRowNumberWidth();
    void LayoutParts();
    int RowHeight(int row) const;
    int VisibleRowCount() const; // rows that fit wholly from the top row
    int RowAtY(int y, int *top = nullptr) const;
    int ColumnAtX(int x, int *left = nullptr) const;
    int ColumnBorderAtX(int x) const; // the column whose right border is under x, or 0
    void EnsureCurrentVisible();
    int TextWidth(const QString &text) const;
    int MeasureColumnFit(int col) const;
    int FitWidth(int col) const; // the measured width with the cell margins
    void SetColumnPixelWidth(int col, int width);

    // Drawing.
    void DrawHeadingCell(QPainter &painter, const QRect &rect, int col, const TColumnInfo &info);
    void DrawRowNumberCell(QPainter &painter, const QRect &rect, int row, bool redlined);
    void DrawDataCell(QPainter &painter, const QRect &rect, int col, int row, const TColumnInfo &info,
                      const QColor &rowColor, bool redlined);
    void DrawCheckBox(QPainter &painter, const QRect &rect, bool checked);
    void DrawCornerCell(QPainter &painter, const QRect &rect);
    void DrawText(QPainter &painter, const QRect &rect, int alignment, const QString &text, bool wrap);
    void DrawRedline(QPainter &painter, const QRect &rect);

    // Model signals.
    void OnRowsChanged(int top, int bottom);
    void OnCurrentCellChanged(int col, int row);
    void RepaintAll();
    // Invalidates the data rows top..bottom that are in view.
    void UpdateRows(int top, int bottom);
    // The rows of the selection as painted last and as it is now: the selection and current-cell colours move.
    void UpdateSelectionArea();

    // Keys and mouse.
    bool HandleEditorKey(QKeyEvent *event);
    // Hands a key to the open editor, or passes on one that came from it; false when the grid takes it.
    bool ForwardKeyToEditor(QKeyEvent *event);
    void HandleEditorKeyRelease();
    bool HandleCommandKey(QKeyEvent *event);
    void MoveCurrent(int col, int row, bool extend);
    // The first column from `col` on, going by `step`, that is shown; 0 when none.
    int VisibleColumnFrom(int col, int step) const;
    void SelectRowsTo(int row, bool extend);
    bool CheckBoxHit(int col, int row, int x) const;
    bool CanOpenEditor(int col) const;
    void AutoCompleteAccept();
    void OpenEditorWith(const QString &text);
    void HideAnnotation();
    void EndColumnResize();
    void EndMove();
    // A click on column `col`'s heading released with Shift or Ctrl sorts.
    void SortByHeadingClick(int col, Qt::KeyboardModifiers modifiers);
    // Runs one sort of the model with the editor closed and the wait cursor shown.
    void SortWithWaitCursor(const std::function<void()> &sort);
    void DrawMoveMark(QPainter &painter);

    TScheduleEditModel m_model;
    TScheduleGridFooter *m_footer = nullptr;
    TColumnLetterStrip *m_letters = nullptr;
    QLineEdit *m_editor = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_textBeforeEdit;
    bool m_closingEditor = false;
    QEvent *m_keyFromViewport = nullptr; // a key on its way up from a child of the viewport
    int m_memoRow = 0;

    QFont m_boldFont;
    QFont m_italicFont;
    QFont m_boldItalicFont;
    QFontMetrics m_metrics;
    int m_rowHeight = 13;
    int m_headingHeight = 13;
    int m_rowNumberWidth = 32;
    std::vector<int> m_colWidths; // index = column, 0 unused
    int m_topRow = 1;
    int m_leftCol = 1;
    bool m_wrapText = false;
    bool m_footerOnTop = false;
    bool m_footerVisible = true;
    bool m_scrolling = false;

    int m_dittoKey = 0;
    bool m_useAutoCompletion = false;
    int m_completionStartRow = 1;
    int m_typedLength = 0;
    // The last prefix of this edit that no cell from m_missedFromRow on starts with.
    QString m_missedPrefix;
    int m_missedFromRow = 1;

    TGridRect m_shownSelection;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    bool m_selectingRows = false;
    bool m_dragging = false;
    bool m_pressedOnCurrent = false;
    int m_resizeCol = 0;
    int m_pressedHeading = 0; // the column whose heading the button went down on
    // Dragging a row number or a heading moves that row or column to where it is dropped.
    int m_moveRowFrom = 0;
    int m_moveColFrom = 0;
    int m_moveTarget = 0;

    TTextPrompt m_textPrompt;
    TDeleteChooser m_deleteChooser;
    TColumnDefEditor m_columnDefEditor;
};

} // namespace lm
