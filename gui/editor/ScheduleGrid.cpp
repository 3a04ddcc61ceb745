/*
 * Draws a schedule as a spreadsheet-like grid on a scroll area's viewport, with a column-letter
 * strip above and a footer placed in the viewport margins. Current cell, selection, undo and every
 * change to the data go through m_model (a TScheduleEditModel); the grid reacts to its signals
 * (Reloaded, RowsChanged, CurrentCellChanged and others) by rebuilding widths, repainting rows or
 * scrolling. The view position m_topRow/m_leftCol is 1-based, mirrored into the scroll bars with
 * their signals blocked, and pushed to the model through SetTopLeft. An in-place QLineEdit for
 * cells and a QPlainTextEdit for row notes live on the viewport; an event filter, viewportEvent
 * and ForwardKeyToEditor route keys among them, the grid and the windows above. Hidden columns
 * have width 0 in m_colWidths, and every geometry routine skips them.
 */
#include "editor/ScheduleGrid.h"

#include "common/Messages.h"
#include "editor/ColPropertyDlg.h"
#include "editor/ColumnLetterStrip.h"
#include "editor/FindDlg.h"
#include "editor/ReplaceDlg.h"
#include "editor/ScheduleGridFooter.h"
#include "schedule/Schedule.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

namespace lm {

namespace {

const QColor kEvenRowColor(208, 255, 255);
const QColor kSelectedColor(128, 128, 0);       // olive
const QColor kSelectedFontColor(255, 255, 0);   // yellow
const QColor kFocusedColor(255, 255, 0);        // yellow
const QColor kAnnotatedColor(0, 0, 255);
const QColor kAnnotatedFontColor(255, 255, 255);
const QColor kHiddenFontColor(128, 128, 128);
const QColor kLineColor(192, 192, 192);
const QColor kSortMarkerColor(64, 64, 64);
// Indexed by a row's highlight value; paintEvent uses only indices 1 to 4, so the invalid colour
// in slot 0 is never drawn. HandleCommandKey maps Ctrl+1 to 1, Ctrl+2 to 4, Ctrl+3 to 3 and Ctrl+4
// to 2.
const QColor kHighlightTints[] = {QColor(), QColor(255, 255, 166), QColor(166, 166, 255), QColor(166, 255, 166),
                                  QColor(255, 166, 166)};
// A numeric cell shows red below this, so that rounding noise stays black.
constexpr long double kNegativeLimit = -0.0001L;
// Twenty characters, so the sample's width divided by 20 is an average character width. For
// example, a 200 px sample gives 10 px per character, and a column of Width 8 then gets 10 * (8 +
// 2) = 100 px in Reload or MeasureColumnFit.
const QString kWidthSample = QStringLiteral("ABCDEFGHIJabcdefghij");

// Any justification other than jRight or jCenter falls to the default branch, jLeft and unknown
// codes alike, and aligns left.
Qt::Alignment AlignmentOf(int justification)
{
    switch (justification) {
    case jRight:
        return Qt::AlignRight;
    case jCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Gives the size compared with the schedule's stored EditorFontSize. A font set in pixels has a
// pointSizeF of -1 and is converted by the 0.75 factor, so a 16 px font counts as 12.
int FontSizeOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    return qRound(font.pixelSize() * 0.75);
}

// Orders the two corners so Left <= Right and Top <= Bottom, whichever way the drag went: (5, 9,
// 2, 3) gives {2, 3, 5, 9}.
TGridRect Normalized(int col1, int row1, int col2, int row2)
{
    return {std::min(col1, col2), std::min(row1, row2), std::max(col1, col2), std::max(row1, row2)};
}

} // namespace

// Per-column facts read once per paint so the row loop does not go back to the column definitions
// for each cell. X is the column's left pixel in the viewport. Hidden here comes from NoPrint and
// only draws the text grey and italic; a definition's own Hidden flag instead gives the column
// width 0, and such a column never gets an entry.
struct TScheduleGrid::TColumnInfo
{
    int Col = 0;
    int X = 0;
    int Width = 0;
    uint8_t Type = ctText;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Hidden = false;
    bool Separator = false;
    bool ReadOnly = false;
    bool Significant = false;
    int SortMark = 0; // 1 ascending, -1 descending
};

// The editor and memo are children of the viewport, so CellRect coordinates place them directly.
// The event filter installed on both is what lets eventFilter see their keys and focus changes.
TScheduleGrid::TScheduleGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_metrics(font())
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every pixel of the dirty area (cells, lines and the empty space right of
    // and below the grid), so Qt need not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking makes mouseMoveEvent run without a button held, which is what switches the
    // cursor to the split shape over heading borders.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_footer = new TScheduleGridFooter(this);
    m_letters = new TColumnLetterStrip(this);
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    // The editor's base colour matches kFocusedColor, so the cell does not change colour when
    // typing starts in it.
    QPalette editorPalette = m_editor->palette();
    editorPalette.setColor(QPalette::Base, kFocusedColor);
    m_editor->setPalette(editorPalette);
    m_memo = new QPlainTextEdit(viewport());
    m_memo->hide();
    m_memo->installEventFilter(this);
    QPalette memoPalette = m_memo->palette();
    memoPalette.setColor(QPalette::Base, Qt::yellow);
    m_memo->setPalette(memoPalette);

    // Double-clicking the footer flips it between the bottom of the viewport and the top, just
    // under the letter strip.
    connect(m_footer, &TScheduleGridFooter::DoubleClicked, this, [this] { SetFooterOnTop(!m_footerOnTop); });
    connect(&m_model, &TScheduleEditModel::RowsChanged, this, &TScheduleGrid::OnRowsChanged);
    connect(&m_model, &TScheduleEditModel::Reloaded, this, &TScheduleGrid::Reload);
    connect(&m_model, &TScheduleEditModel::CurrentCellChanged, this, &TScheduleGrid::OnCurrentCellChanged);
    // The footer shows per-column text taken from the model (FooterText), which a committed cell
    // can change, so it is repainted before the signal is passed on.
    connect(&m_model, &TScheduleEditModel::CellCommitted, this, [this](int col, int row) {
        m_footer->update();
        emit CellCommitted(col, row);
    });
    connect(&m_model, &TScheduleEditModel::StatusChanged, this, &TScheduleGrid::StatusChanged);
    // The range is inclusive; for example (2, 4) sizes columns 2, 3 and 4 to their contents.
    connect(&m_model, &TScheduleEditModel::FitColumns, this, [this](int first, int last) {
        for (int col = first; col <= last; ++col)
            SizeColumnToFit(col);
    });

    // Default text prompt: text comes in as the proposed answer and is replaced only on OK. The
    // return value tells OK (true) from cancel (false), and a cancel leaves text unchanged.
    m_textPrompt = [this](const QString &title, const QString &label, QString &text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
        if (ok)
            text = answer;
        return ok;
    };
    // Default delete chooser: the dialog lists the captions with one preselected, and anything but
    // acceptance counts as Cancel.
    m_deleteChooser = [this](const QStringList &captions, TDeleteChoice preselected) {
        TDeleteConfirmDlg dialog(this);
        dialog.SetChoices(captions, preselected);
        return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : TDeleteChoice::Cancel;
    };
    m_columnDefEditor = [this](const TColumnDef &def, TColumnDef &newDef) {
        return EditColumnDef(def, newDef, ExecDialog, this);
    };

    // UpdateFontMetrics sets m_rowHeight and m_headingHeight, which every geometry routine and
    // LayoutParts rely on, so it runs before the first layout.
    UpdateFontMetrics();
    LayoutParts();
}

TScheduleGrid::~TScheduleGrid() = default;

// ---- binding

void TScheduleGrid::SetSchedule(TSchedule *schedule)
{
    // The open edit is discarded, not committed, because its cell belongs to the outgoing
    // schedule. HideAnnotation runs while that schedule is still bound, so a changed note is
    // written to the row it was opened on.
    CancelEdit();
    HideAnnotation();
    // Binding reloads the grid at once: the new schedule's view position comes
    // first, or the reload would scroll by the old one and store that.
    m_topRow = schedule && schedule->ViewPosition().TopRow > 0 ? schedule->ViewPosition().TopRow : 1;
    m_leftCol = schedule && schedule->ViewPosition().LeftCol > 0 ? schedule->ViewPosition().LeftCol : 1;
    m_model.SetSchedule(schedule);
}

// Rebuilds the view after the model binds or reloads a schedule. Pixel widths come from the stored
// display widths scaled by the change in font size; the results are written back, the pending
// column fit is applied, and the schedule's modified flag is restored so none of this counts as an
// edit. Example: stored size 10, current 12, scale 1.2, so a DisplayWidth of 100 becomes 120 px.
void TScheduleGrid::Reload()
{
    TSchedule *schedule = Schedule();
    // Without a schedule, no widths remain, so every column reads as width 0 and only the
    // background is painted.
    if (!schedule) {
        m_colWidths.clear();
        UpdateScrollBars();
        RepaintAll();
        return;
    }
    viewport()->setUpdatesEnabled(false);
    // Rebuilding the view is no change of the schedule's content.
    const bool wasModified = schedule->Modified();
    // A schedule always shows at least one row, so row 1 can be current; the row number returned
    // by AppendRow is not used.
    if (schedule->RowCount() == 0) {
        int row = 0;
        schedule->AppendRow(row);
    }

    const int fontSize = FontSizeOf(font());
    const int storedSize = schedule->Properties().EditorFontSize;
    // A stored size of 0 means no size was recorded yet, and widths are taken unscaled.
    const double scale = storedSize > 0 ? double(fontSize) / storedSize : 1.0;
    const int charWidth = TextWidth(kWidthSample) / 20;
    const int colCount = schedule->ColCount();
    int headingLines = 1;
    // Index 0 is left unused, so a 1-based column number indexes the vector directly; the vector
    // has colCount + 1 entries.
    m_colWidths.assign(size_t(colCount + 1), 0);
    for (int col = 1; col <= colCount; ++col) {
        const TColumnDef &def = schedule->ColumnDef(col);
        int width = 0;
        // A nonzero DisplayWidth is a pixel width measured at the stored font size. Zero means the
        // column was never sized: it gets the wider of its longest heading line and its character
        // Width plus 2 at the average character width.
        if (def.DisplayWidth != 0) {
            width = int(std::lround(scale * def.DisplayWidth));
        } else {
            int headingWidth = 0;
            for (int line = 1; line <= schedule->HeadingLineCount(col); ++line)
                headingWidth = std::max(headingWidth, TextWidth(schedule->HeadingLine(col, line)));
            width = std::max(headingWidth, charWidth * (def.Width + 2));
        }
        // The display width is kept for a hidden column even though its view width is 0, so it
        // reappears at its former size.
        m_colWidths[size_t(col)] = def.Hidden ? 0 : width;
        if (def.DisplayWidth != width)
            schedule->SetDisplayWidth(col, width);
        headingLines = std::max(headingLines, schedule->HeadingLineCount(col));
    }
    UpdateRowNumberWidth();
    if (storedSize != fontSize) {
        TScheduleProperties props = schedule->Properties();
        // The stored size is a single byte, so it is clamped to 1 to 255.
        props.EditorFontSize = uint8_t(std::clamp(fontSize, 1, 255));
        schedule->SetProperties(props);
    }
    // The heading band holds the column with the most heading lines; for example, three lines at
    // an 18 px row height give 54 px.
    m_headingHeight = headingLines * m_rowHeight;

    // Anchoring at the current cell makes the next shift-extend grow the selection from there
    // rather than from a corner of the previous schedule's selection.
    m_anchorCol = m_model.CurrentCol();
    m_anchorRow = m_model.CurrentRow();
    m_shownSelection = m_model.Selection();

    // A one-time request carried by the schedule: every column is sized to its contents, and the
    // flag is then cleared, so later reloads keep the widths.
    if (schedule->Properties().FitColumnsPending) {
        for (int c = 1; c <= colCount; ++c) {
            const int width = FitWidth(c);
            schedule->SetDisplayWidth(c, width);
            if (!schedule->ColumnDef(c).Hidden)
                SetColumnPixelWidth(c, width);
        }
        TScheduleProperties props = schedule->Properties();
        props.FitColumnsPending = false;
        schedule->SetProperties(props);
    }
    schedule->SetModified(wasModified);

    UpdateScrollBars();
    LayoutParts();
    EnsureCurrentVisible();
    // Widths may have changed, so an open editor is moved back over its cell.
    if (IsEditing())
        m_editor->setGeometry(CellRect(m_editCol, m_editRow));
    viewport()->setUpdatesEnabled(true);
    RepaintAll();
    emit CurrentCellChanged(m_model.CurrentCol(), m_model.CurrentRow());
    emit StatusChanged();
}

// ---- options

void TScheduleGrid::SetDittoKey(const QString &key)
{
    // Only "F1" to "F12" are accepted; anything else, such as "F0", "F13" or "G5", leaves 0, which
    // turns the ditto key off. "F5" gives Qt::Key_F1 + 4, which is Qt::Key_F5 because Qt numbers
    // the function keys in sequence.
    m_dittoKey = 0;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == u'F') {
        bool ok = false;
        const int n = key.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            m_dittoKey = Qt::Key_F1 + n - 1;
    }
}

void TScheduleGrid::SetUseAutoCompletion(bool on)
{
    m_useAutoCompletion = on;
}

void TScheduleGrid::SetWrapText(bool on)
{
    // Wrapping changes row heights and so the number of rows per page, which sets the vertical
    // scroll range.
    m_wrapText = on;
    UpdateScrollBars();
    RepaintAll();
}

// Reload runs only with a schedule bound; it rescales every column from the size stored with the
// schedule to the new font's size.
void TScheduleGrid::SetGridFont(const QFont &font)
{
    setFont(font);
    UpdateFontMetrics();
    if (Schedule())
        Reload();
    LayoutParts();
    RepaintAll();
    emit FontChanged();
}

// A row is the font's line height plus 2 px. The italic font flips the base font's italic, so
// NoPrint columns still stand out when the base font is already italic. The bold italic font is
// built from that flipped font.
void TScheduleGrid::UpdateFontMetrics()
{
    m_metrics = QFontMetrics(font());
    m_rowHeight = m_metrics.height() + 2;
    m_boldFont = font();
    m_boldFont.setBold(true);
    m_italicFont = font();
    m_italicFont.setItalic(!font().italic());
    m_boldItalicFont = m_italicFont;
    m_boldItalicFont.setBold(true);
    m_editor->setFont(font());
    m_memo->setFont(font());
    // The heading height is recomputed here as well as in Reload, because a font change without a
    // schedule, or before Reload, still needs a consistent value.
    int lines = 1;
    if (TSchedule *schedule = Schedule())
        for (int col = 1; col <= schedule->ColCount(); ++col)
            lines = std::max(lines, schedule->HeadingLineCount(col));
    m_headingHeight = lines * m_rowHeight;
}

void TScheduleGrid::SetFooterOnTop(bool onTop)
{
    m_footerOnTop = onTop;
    LayoutParts();
}

void TScheduleGrid::SetFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    LayoutParts();
}

// ---- geometry

int TScheduleGrid::ColumnCount() const
{
    return Schedule() ? Schedule()->ColCount() : 0;
}

int TScheduleGrid::RowCount() const
{
    return Schedule() ? Schedule()->RowCount() : 0;
}

// Columns outside 1 to the vector's last index read as width 0, just like hidden ones, for example
// before the first Reload.
int TScheduleGrid::ColumnWidth(int col) const
{
    return col >= 1 && col < int(m_colWidths.size()) ? m_colWidths[size_t(col)] : 0;
}

QColor TScheduleGrid::FixedColor() const
{
    return palette().color(QPalette::Button);
}

QColor TScheduleGrid::GridLineColor() const
{
    return kLineColor;
}

int TScheduleGrid::TextWidth(const QString &text) const
{
    return m_metrics.horizontalAdvance(text);
}

// The row-number column fits one more than the row count plus two extra digits of padding: 99 rows
// measures "10000". It widens when the row count gains a digit, which OnRowsChanged checks for.
void TScheduleGrid::UpdateRowNumberWidth()
{
    m_rowNumberWidth = TextWidth(QString::number(RowCount() + 1) + QStringLiteral("00"));
}

// Without wrapping, every row has the fixed height. With wrapping, a row is as tall as its tallest
// word-wrapped text in any column; checkbox columns and columns with no room inside the margins
// are skipped. The 1 << 20 height only keeps the bounding box from limiting anything but the
// width. This runs for each row in every geometry loop, at a cost proportional to the number of
// columns.
int TScheduleGrid::RowHeight(int row) const
{
    if (!m_wrapText || !Schedule())
        return m_rowHeight;
    int height = m_rowHeight;
    for (int col = 1; col <= ColumnCount(); ++col) {
        const int width = ColumnWidth(col) - 2 * kMargin;
        if (width <= 0 || Schedule()->ColumnType(col) == ctCheckBox)
            continue;
        const QRect bounds = m_metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                                                    m_model.EditText(col, row));
        height = std::max(height, bounds.height() + kTextTop);
    }
    return height;
}

// Counts rows that fit whole below the heading, each with its 1 px line. Example: a 400 px
// viewport with a 20 px heading leaves 379 px; at 18 px rows that is 379 / 19 = 19 rows. In wrap
// mode rows are added from m_topRow until the next one would overflow. The result is at least 1.
int TScheduleGrid::VisibleRowCount() const
{
    const int available = viewport()->height() - m_headingHeight - 1;
    if (!m_wrapText)
        return std::max(1, available / (m_rowHeight + 1));
    int count = 0;
    int y = 0;
    for (int row = m_topRow; row <= RowCount(); ++row) {
        y += RowHeight(row) + 1;
        if (y > available)
            break;
        ++count;
    }
    return std::max(1, count);
}

// Column 0 is the row-number column and row 0 the heading band. A null rectangle means not in
// view: left of m_leftCol, hidden, out of range, above m_topRow, or starting at or below the
// viewport's bottom. A column to the right of the view still gets a rectangle, past the viewport's
// width.
QRect TScheduleGrid::CellRect(int col, int row) const
{
    int x = 0;
    int width = m_rowNumberWidth;
    if (col > 0) {
        if (col < m_leftCol || col > ColumnCount() || ColumnWidth(col) == 0)
            return QRect();
        x = m_rowNumberWidth + 1;
        for (int c = m_leftCol; c < col; ++c)
            if (ColumnWidth(c) > 0)
                x += ColumnWidth(c) + 1;
        width = ColumnWidth(col);
    }
    if (row == 0)
        return QRect(x, 0, width, m_headingHeight);
    if (row < m_topRow || row > RowCount())
        return QRect();
    int y = m_headingHeight + 1;
    const int bottom = viewport()->height();
    for (int r = m_topRow; r < row; ++r) {
        y += RowHeight(r) + 1;
        if (y >= bottom)
            return QRect();
    }
    return QRect(x, y, width, RowHeight(row));
}

// Returns 0 for the heading band and -1 below the last row or past the viewport's bottom. The 1 px
// line under a row counts as part of that row. *top gets the row's first pixel.
int TScheduleGrid::RowAtY(int y, int *top) const
{
    if (y < m_headingHeight) {
        if (top)
            *top = 0;
        return 0;
    }
    int rowTop = m_headingHeight + 1;
    for (int row = m_topRow; row <= RowCount(); ++row) {
        const int height = RowHeight(row);
        if (y < rowTop + height + 1) {
            if (top)
                *top = rowTop;
            return row;
        }
        rowTop += height + 1;
        if (rowTop > viewport()->height())
            break;
    }
    return -1;
}

// Returns 0 for the row-number column and -1 right of the last visible column. Hidden columns take
// no space, and the line right of a column belongs to that column.
int TScheduleGrid::ColumnAtX(int x, int *left) const
{
    if (x < m_rowNumberWidth + 1) {
        if (left)
            *left = 0;
        return 0;
    }
    int colLeft = m_rowNumberWidth + 1;
    for (int col = m_leftCol; col <= ColumnCount(); ++col) {
        const int width = ColumnWidth(col);
        if (width == 0)
            continue;
        if (x < colLeft + width + 1) {
            if (left)
                *left = colLeft;
            return col;
        }
        colLeft += width + 1;
    }
    return -1;
}

// Returns the column whose right-hand grid line lies within 2 px of x, or 0 when there is none;
// the row-number column's own border is never reported, so it cannot be resized.
int TScheduleGrid::ColumnBorderAtX(int x) const
{
    int right = m_rowNumberWidth + 1;
    for (int col = m_leftCol; col <= ColumnCount(); ++col) {
        if (ColumnWidth(col) == 0)
            continue;
        right += ColumnWidth(col) + 1;
        if (std::abs(x - right) <= 2)
            return col;
    }
    return 0;
}

// Clamps the view position into the new ranges, sets the bars, then tells the model. maxLeft is
// the leftmost column from which the remaining columns still overflow the view, so scrolling right
// stops with the last column in view. Example: 300 px available and columns of 100, 150 and 120 px
// (plus their lines): from the right, 121 then 272 fit and 373 does not, so maxLeft is 2.
void TScheduleGrid::UpdateScrollBars()
{
    const int rows = RowCount();
    const int page = VisibleRowCount();

    // The last left column that still fills the view with the columns after it.
    const int available = viewport()->width() - m_rowNumberWidth - 1;
    int maxLeft = std::max(1, ColumnCount());
    int used = 0;
    for (int col = ColumnCount(); col >= 1; --col) {
        if (ColumnWidth(col) == 0)
            continue;
        used += ColumnWidth(col) + 1;
        if (used > available)
            break;
        maxLeft = col;
    }
    // The vertical range ends at rows - page, so the last page fills the view. For example, 50
    // rows at 19 per page allow a top row of at most 32.
    m_topRow = std::clamp(m_topRow, 1, std::max(1, rows - page + 1));
    m_leftCol = std::clamp(m_leftCol, 1, maxLeft);
    {
        // The bars follow the view position. A value the new range clamps on
        // the way is no scroll: it would store the previous schedule's position.
        const QSignalBlocker vertical(verticalScrollBar());
        const QSignalBlocker horizontal(horizontalScrollBar());
        verticalScrollBar()->setRange(0, std::max(0, rows - page));
        verticalScrollBar()->setPageStep(page);
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setValue(m_topRow - 1);
        horizontalScrollBar()->setRange(0, maxLeft - 1);
        horizontalScrollBar()->setPageStep(1);
        horizontalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setValue(m_leftCol - 1);
    }
    m_model.SetTopLeft(m_topRow, m_leftCol);
}

// The viewport margins reserve space for the letter strip at the top and the footer either under
// the strip or at the bottom. The children are then placed from the viewport's resulting geometry,
// so the margins must be set first.
void TScheduleGrid::LayoutParts()
{
    const int strip = m_letters->FittingHeight();
    const int footer = m_footerVisible ? m_footer->FittingHeight() : 0;
    setViewportMargins(0, strip + (m_footerOnTop ? footer : 0), 0, m_footerOnTop ? 0 : footer);
    const QRect area = viewport()->geometry();
    const int stripTop = area.top() - strip - (m_footerOnTop ? footer : 0);
    m_letters->setGeometry(area.left(), stripTop, area.width(), strip);
    m_footer->setGeometry(area.left(), m_footerOnTop ? area.top() - footer : area.bottom() + 1, area.width(),
                          footer);
}

void TScheduleGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    LayoutParts();
    UpdateScrollBars();
}

// Qt's pixel deltas are ignored: the position is read back from the bar values, which count whole
// rows and columns. An open editor is committed and closed, since its cell may have moved or left
// the view.
void TScheduleGrid::scrollContentsBy(int, int)
{
    m_topRow = verticalScrollBar()->value() + 1;
    m_leftCol = horizontalScrollBar()->value() + 1;
    if (IsEditing())
        CloseEditor();
    m_model.SetTopLeft(m_topRow, m_leftCol);
    RepaintAll();
}

// UpdateScrollBars clamps the requested position and moves the bars with their signals blocked, so
// scrollContentsBy does not run again for this change.
void TScheduleGrid::ScrollTo(int topRow, int leftCol)
{
    m_topRow = topRow;
    m_leftCol = leftCol;
    UpdateScrollBars();
    m_model.SetTopLeft(m_topRow, m_leftCol);
    RepaintAll();
}

// Scrolls only as far as needed. Vertically, a row above the view becomes the top row, and one
// below becomes the bottom row. Horizontally, the left column advances until the span from it
// through the current column fits, stopping at the current column itself, so a column wider than
// the view is shown from its left edge. Example: 300 px available, current column 4, and columns 1
// to 4 of 100 px each: the span from column 1 needs 404 px, so left moves to 2, where 303 px still
// overflows, and then to 3, where 202 px fits.
void TScheduleGrid::EnsureCurrentVisible()
{
    if (!Schedule())
        return;
    const int row = m_model.CurrentRow();
    const int col = m_model.CurrentCol();
    int top = m_topRow;
    if (row < top)
        top = row;
    else if (row >= top + VisibleRowCount())
        top = row - VisibleRowCount() + 1;
    int left = m_leftCol;
    if (col < left) {
        left = col;
    } else {
        const int available = viewport()->width() - m_rowNumberWidth - 1;
        auto rightEdge = [&](int from) {
            int x = 0;
            for (int c = from; c <= col; ++c)
                if (ColumnWidth(c) > 0)
                    x += ColumnWidth(c) + 1;
            return x;
        };
        while (left < col && rightEdge(left) > available)
            ++left;
    }
    if (top != m_topRow || left != m_leftCol)
        ScrollTo(top, left);
}

// Changes only the view's width; callers that want the width kept also pass it to the model or the
// schedule as a display width.
void TScheduleGrid::SetColumnPixelWidth(int col, int width)
{
    if (col < 1 || col >= int(m_colWidths.size()))
        return;
    m_colWidths[size_t(col)] = width;
}

// ---- drawing

void TScheduleGrid::RepaintAll()
{
    viewport()->update();
    m_footer->update();
    m_letters->update();
}

// Builds the visible columns' facts once, paints the heading and then each row inside the dirty
// area, fills the unused space with the base colour, and draws any move mark last so it stays on
// top.
void TScheduleGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    // The last row in view is cut at the bottom edge; rendering into a pixmap would not cut it.
    painter.setClipRect(dirty & viewport()->rect());
    const QColor gridColor = palette().color(QPalette::Base);
    TSchedule *schedule = Schedule();
    if (!schedule) {
        painter.fillRect(dirty, gridColor);
        return;
    }
    painter.setFont(font());

    // The columns in view, read once.
    const int viewWidth = viewport()->width();
    const int viewHeight = viewport()->height();
    std::vector<TColumnInfo> columns;
    const QString sortKeys = m_model.ActiveSortKeys();
    int x = m_rowNumberWidth + 1;
    // The loop stops at the first column that starts at or beyond the viewport's width, so columns
    // beyond it are never read.
    for (int col = m_leftCol; col <= schedule->ColCount() && x < viewWidth; ++col) {
        const int width = ColumnWidth(col);
        if (width == 0)
            continue;
        const TColumnDef &def = schedule->ColumnDef(col);
        TColumnInfo info;
        info.Col = col;
        info.X = x;
        info.Width = width;
        info.Type = def.DataType;
        info.Alignment = AlignmentOf(def.Justification);
        info.Hidden = def.NoPrint;
        info.Separator = def.Separator;
        info.ReadOnly = m_model.IsColumnReadOnly(col);
        info.Significant = def.Significance != csNone;
        const QString letter = TScheduleEditModel::ColumnLetters(col);
        // The active sort keys hold column letters; a match ignores case, and the case of the
        // key's first character there gives the direction, upper case for ascending.
        const int key = sortKeys.indexOf(letter, 0, Qt::CaseInsensitive);
        if (key >= 0)
            info.SortMark = sortKeys[key].isUpper() ? 1 : -1;
        columns.push_back(info);
        x += width + 1;
    }
    const int gridRight = x;

    // Lines first: every cell then covers its own rectangle.
    if (dirty.top() < m_headingHeight + 1) {
        painter.fillRect(0, 0, gridRight, m_headingHeight + 1, kLineColor);
        DrawCornerCell(painter, QRect(0, 0, m_rowNumberWidth, m_headingHeight));
        for (const TColumnInfo &info : columns)
            DrawHeadingCell(painter, QRect(info.X, 0, info.Width, m_headingHeight), info.Col, info);
    }
    int y = m_headingHeight + 1;
    for (int row = m_topRow; row <= schedule->RowCount() && y < viewHeight; ++row) {
        const int height = RowHeight(row);
        // Rows outside the dirty area are skipped, but y still advances, so the rows below keep
        // their positions.
        if (y + height >= dirty.top() && y <= dirty.bottom()) {
            painter.fillRect(0, y, gridRight, height + 1, kLineColor);
            const bool redlined = schedule->IsRedlined(row);
            const int highlight = schedule->GetHighlight(row);
            // Odd rows use the base colour and even rows a tint; a highlight of 1 to 4 replaces
            // either. Selection and the current cell override this later in DrawDataCell.
            QColor rowColor = row % 2 == 0 ? kEvenRowColor : gridColor;
            if (highlight >= 1 && highlight <= 4)
                rowColor = kHighlightTints[highlight];
            DrawRowNumberCell(painter, QRect(0, y, m_rowNumberWidth, height), row, redlined);
            for (const TColumnInfo &info : columns)
                DrawDataCell(painter, QRect(info.X, y, info.Width, height), info.Col, row, info, rowColor, redlined);
        }
        y += height + 1;
    }
    if (gridRight < viewWidth)
        painter.fillRect(gridRight, 0, viewWidth - gridRight, viewHeight, gridColor);
    if (y < viewHeight)
        painter.fillRect(0, y, gridRight, viewHeight - y, gridColor);
    DrawMoveMark(painter);
}

// Text is inset by kMargin on both sides and kTextTop from the top. Wrapped text uses Qt's word
// wrap, aligned to the top. A single line is placed by its own advance: right-aligned text of
// advance 30 in a text box whose right pixel is 99 starts at x = 70. The clip is set only when the
// text overflows, sparing the save and restore otherwise.
void TScheduleGrid::DrawText(QPainter &painter, const QRect &rect, int alignment, const QString &text, bool wrap)
{
    if (text.isEmpty())
        return;
    const QRect textRect = rect.adjusted(kMargin, kTextTop, -kMargin, 0);
    if (wrap) {
        painter.drawText(textRect, alignment | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    // One line: placed by its advance, clipped only when it does not fit.
    const QFontMetrics metrics = painter.fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    int x = textRect.left();
    if (alignment & Qt::AlignRight)
        x = textRect.right() + 1 - advance;
    else if (alignment & Qt::AlignHCenter)
        x = textRect.left() + (textRect.width() - advance) / 2;
    const int baseline = textRect.top() + metrics.ascent();
    if (advance <= textRect.width()) {
        painter.drawText(x, baseline, text);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(x, baseline, text);
    painter.restore();
}

// The 2 px bar sits two thirds of a single row height below the cell's top, even in a taller
// wrapped row.
void TScheduleGrid::DrawRedline(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect.left(), rect.top() + (2 * m_rowHeight) / 3, rect.width(), 2, Qt::red);
}

// The corner turns red while the model reports the columns locked. The white top and left lines
// give each fixed cell a raised edge.
void TScheduleGrid::DrawCornerCell(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, m_model.ColumnsLocked() ? QColor(Qt::red) : FixedColor());
    painter.setPen(Qt::white);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
}

// Draws one heading cell: its text, the raised edge, a red corner mark for a read-only schedule or
// column, a blue one for a column with a significance, the sort marker and the separator bar.
void TScheduleGrid::DrawHeadingCell(QPainter &painter, const QRect &rect, int col, const TColumnInfo &info)
{
    TSchedule *schedule = Schedule();
    painter.fillRect(rect, FixedColor());
    painter.setFont(info.Hidden ? m_italicFont : font());
    painter.setPen(info.Hidden ? kHiddenFontColor : palette().color(QPalette::WindowText));
    const int bands = m_headingHeight / m_rowHeight;
    // A heading wider than its column keeps its beginning, whatever its alignment.
    const auto fitted = [&](const QString &heading) {
        return painter.fontMetrics().elidedText(heading, Qt::ElideRight, rect.width() - 2 * kMargin);
    };
    if (bands <= 1) {
        // With a single band, the model's text for row 0 is the heading shown.
        DrawText(painter, rect, info.Alignment, fitted(m_model.EditText(col, 0)), false);
    } else {
        // Bottom-aligned: the last piece in the lowest band.
        const int pieces = schedule->HeadingLineCount(col);
        for (int band = 0; band < bands; ++band) {
            const int piece = bands - band;
            if (piece > pieces)
                continue;
            const QRect bandRect(rect.left(), rect.top() + band * m_rowHeight, rect.width(), m_rowHeight);
            DrawText(painter, bandRect, info.Alignment, fitted(schedule->HeadingLine(col, piece)), false);
        }
    }
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());

    painter.setPen(Qt::NoPen);
    if (schedule->Properties().ReadOnly || info.ReadOnly) {
        painter.setBrush(Qt::red);
        const QPoint corner = rect.topLeft();
        painter.drawPolygon(QPolygon({corner, corner + QPoint(4, 0), corner + QPoint(0, 4)}));
    }
    if (info.Significant) {
        painter.setBrush(Qt::blue);
        const QPoint corner = rect.topRight();
        painter.drawPolygon(QPolygon({corner, corner + QPoint(-4, 0), corner + QPoint(0, 4)}));
    }
    // The triangle runs from a third of a row height below the top to a third above the bottom.
    // ORing with 1 makes its width odd, so the apex falls on a whole pixel, and the width is at
    // least 4. It sits at the left of a right-aligned column and at the right otherwise, away from
    // the text; it points up for ascending.
    if (info.SortMark != 0) {
        const int top = rect.top() + m_rowHeight / 3;
        const int bottom = rect.bottom() - m_rowHeight / 3;
        const int width = std::max(4, (bottom - top) | 1);
        const int left = info.Alignment & Qt::AlignRight ? rect.left() + 3 : rect.right() - 3 - width;
        const int middle = left + width / 2;
        const QPolygon marker = info.SortMark > 0
                                    ? QPolygon({QPoint(middle, top), QPoint(left + width, bottom), QPoint(left, bottom)})
                                    : QPolygon({QPoint(left, top), QPoint(left + width, top), QPoint(middle, bottom)});
        painter.setPen(kSortMarkerColor);
        painter.setBrush(FixedColor());
        painter.drawPolygon(marker);
    }
    painter.setBrush(Qt::NoBrush);
    // The separator is a 2 px black bar on the cell's right edge, drawn over the cell's border.
    if (info.Separator)
        painter.fillRect(rect.right() - 1, rect.top(), 2, rect.height(), Qt::black);
}

void TScheduleGrid::DrawRowNumberCell(QPainter &painter, const QRect &rect, int row, bool redlined)
{
    // A row with a note shows its number in white on blue; its tooltip and double-click show the
    // note.
    const bool annotated = Schedule()->HasNote(row);
    painter.fillRect(rect, annotated ? kAnnotatedColor : FixedColor());
    painter.setPen(annotated ? kAnnotatedFontColor : palette().color(QPalette::WindowText));
    DrawText(painter, rect, Qt::AlignHCenter, QString::number(row), false);
    painter.setPen(Qt::white);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (redlined)
        DrawRedline(painter, rect);
}

// Precedence, from lowest to highest: a numeric value below kNegativeLimit is red and bold (so
// -0.00005 stays black); NoPrint makes the text grey; a selected cell is olive with yellow text,
// but only while the grid or its editor has focus; the current cell is yellow with normal text
// whatever else applies.
void TScheduleGrid::DrawDataCell(QPainter &painter, const QRect &rect, int col, int row, const TColumnInfo &info,
                                 const QColor &rowColor, bool redlined)
{
    TSchedule *schedule = Schedule();
    QColor background = rowColor;
    QColor textColor = palette().color(QPalette::Text);
    bool bold = false;
    if (info.Type == ctNumeric && schedule->GetCellValue(col, row) < kNegativeLimit) {
        textColor = Qt::red;
        bold = true;
    }
    if (info.Hidden)
        textColor = kHiddenFontColor;
    const bool current = col == m_model.CurrentCol() && row == m_model.CurrentRow();
    const bool focused = hasFocus() || m_editor->hasFocus();
    const TGridRect selection = m_model.Selection();
    if (focused && col >= selection.Left && col <= selection.Right && row >= selection.Top
        && row <= selection.Bottom) {
        background = kSelectedColor;
        textColor = kSelectedFontColor;
    }
    if (current) {
        background = kFocusedColor;
        textColor = palette().color(QPalette::Text);
    }
    painter.fillRect(rect, background);
    // A checkbox cell draws only its box and no text.
    if (info.Type == ctCheckBox) {
        DrawCheckBox(painter, rect, schedule->GetChecked(col, row));
    } else {
        if (info.Hidden)
            painter.setFont(bold ? m_boldItalicFont : m_italicFont);
        else if (bold)
            painter.setFont(m_boldFont);
        painter.setPen(textColor);
        DrawText(painter, rect, info.Alignment, m_model.EditText(col, row), m_wrapText);
        if (info.Hidden || bold)
            painter.setFont(font());
    }
    // The dotted focus frame is drawn only on the current cell while focused, so an unfocused grid
    // shows the current cell by colour alone.
    if (current && focused) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (redlined)
        DrawRedline(painter, rect);
    if (info.Separator)
        painter.fillRect(rect.right() - 1, rect.top(), 2, rect.height(), Qt::black);
}

// The box is as tall as a single row and about as wide, centred horizontally and placed at the
// cell's top. Its grey outer frame and black top-left lines give it a sunken look; a checked box
// gets a red cross inset 5 px from the box's edges.
void TScheduleGrid::DrawCheckBox(QPainter &painter, const QRect &rect, bool checked)
{
    const int h = m_rowHeight;
    const int cx = rect.left() + rect.width() / 2;
    const int s = h / 2;
    const int top = rect.top();
    painter.setPen(Qt::gray);
    painter.drawRect(cx - s + 1, top + 1, 2 * s - 2, h - 2);
    painter.setPen(Qt::black);
    painter.drawPolyline(QPolygon({QPoint(cx - s + 2, top + h - 2), QPoint(cx - s + 2, top + 2),
                                   QPoint(cx + s - 2, top + 2)}));
    if (checked) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(cx - s + 5, top + 5, cx + s - 5, top + h - 5);
        painter.drawLine(cx - s + 5, top + h - 5, cx + s - 5, top + 5);
    }
}

// ---- model signals

void TScheduleGrid::OnRowsChanged(int top, int bottom)
{
    // A (0, 0) range means every row may have changed. A change in the row-number column's width
    // shifts every column. Both cases repaint everything; otherwise only the scroll range is
    // checked and the affected rows are repainted.
    const int oldWidth = m_rowNumberWidth;
    UpdateRowNumberWidth();
    if ((top == 0 && bottom == 0) || oldWidth != m_rowNumberWidth) {
        UpdateScrollBars();
        RepaintAll();
        return;
    }
    if (verticalScrollBar()->maximum() != std::max(0, RowCount() - VisibleRowCount()))
        UpdateScrollBars();
    UpdateRows(top, bottom);
    m_footer->update();
}

// Repaints the full-width band of rows top to bottom, starting no higher than the top row in view.
// Nothing is done when the range is empty or starts below the view; a bottom row past the view
// extends the band to the viewport's bottom.
void TScheduleGrid::UpdateRows(int top, int bottom)
{
    top = std::max(top, m_topRow);
    const QRect first = CellRect(0, top);
    if (bottom < top || first.isNull())
        return;
    const QRect last = CellRect(0, bottom);
    const int bottomY = last.isNull() ? viewport()->height() : last.bottom() + 1;
    viewport()->update(0, first.top(), viewport()->width(), bottomY - first.top() + 1);
}

// Repaints both the previously shown selection's rows and the new one's, so the old highlight is
// cleared, then remembers the new one.
void TScheduleGrid::UpdateSelectionArea()
{
    const TGridRect selection = m_model.Selection();
    UpdateRows(m_shownSelection.Top, m_shownSelection.Bottom);
    UpdateRows(selection.Top, selection.Bottom);
    m_shownSelection = selection;
}

// A new current cell from the model also resets the shift anchor, so the next extended move grows
// from that cell.
void TScheduleGrid::OnCurrentCellChanged(int col, int row)
{
    m_anchorCol = col;
    m_anchorRow = row;
    EnsureCurrentVisible();
    UpdateSelectionArea();
    emit CurrentCellChanged(col, row);
}

// ---- the in-place editor

bool TScheduleGrid::IsEditing() const
{
    return !m_editor->isHidden();
}

// Editing needs a visible, in-range, non-checkbox, writable column and a model that allows
// editing; checkbox cells change through keys or clicks instead.
bool TScheduleGrid::CanOpenEditor(int col) const
{
    return Schedule() && col >= 1 && col <= ColumnCount() && ColumnWidth(col) > 0 && m_model.EditingAllowed()
           && Schedule()->ColumnType(col) != ctCheckBox && !m_model.IsColumnReadOnly(col);
}

void TScheduleGrid::OpenEditor()
{
    if (!CanOpenEditor(m_model.CurrentCol()))
        return;
    OpenEditorWith(m_model.EditText(m_model.CurrentCol(), m_model.CurrentRow()));
}

// The editor opens over the current cell, seeded with text: the cell's own text from OpenEditor,
// or a typed character from keyPressEvent, which replaces the content. m_textBeforeEdit always
// holds the cell's text, so a seeded edit already differs. Dates take at most 10 characters; other
// columns take their character Width, at least 1. The auto-completion state starts over for each
// edit.
void TScheduleGrid::OpenEditorWith(const QString &text)
{
    const int col = m_model.CurrentCol();
    const int row = m_model.CurrentRow();
    if (!CanOpenEditor(col))
        return;
    EnsureCurrentVisible();
    m_editCol = col;
    m_editRow = row;
    m_textBeforeEdit = m_model.EditText(col, row);
    m_completionStartRow = 1;
    m_typedLength = 0;
    m_missedPrefix.clear();
    const TColumnDef &def = Schedule()->ColumnDef(col);
    m_editor->setMaxLength(def.DataType == ctDate ? 10 : std::max<int>(1, def.Width));
    m_editor->setGeometry(CellRect(col, row));
    m_editor->setText(text);
    m_editor->setCursorPosition(int(text.size()));
    m_editor->show();
    m_editor->setFocus();
}

// m_closingEditor guards against re-entry: hiding an editor that has focus sends it FocusOut,
// which reaches eventFilter and would call this again; the flag also keeps ForwardKeyToEditor from
// sending keys to the editor meanwhile. Focus returns to the grid only if the editor had it.
// CellEntered is emitted only when the model accepted a changed text.
void TScheduleGrid::CloseEditor()
{
    if (!IsEditing() || m_closingEditor)
        return;
    m_closingEditor = true;
    const QString text = m_editor->text();
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
    m_closingEditor = false;
    // An unchanged text is not written back: rewriting a number as shown would cut its stored decimals.
    const bool written = text != m_textBeforeEdit && m_model.CommitCellText(m_editCol, m_editRow, text);
    viewport()->update(CellRect(m_editCol, m_editRow));
    if (written)
        emit CellEntered(m_editCol, m_editRow);
}

// Discards the typed text; the cell keeps its value. The same flag as in CloseEditor stops the
// FocusOut from committing it.
void TScheduleGrid::CancelEdit()
{
    if (!IsEditing())
        return;
    m_closingEditor = true;
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
    m_closingEditor = false;
    viewport()->update(CellRect(m_editCol, m_editRow));
}

// Does something only while a proposal is shown, that is, the editor has a selection and the caret
// is not at the end. It searches again with the full shown text and puts the cell's own text in
// the editor, up to the editor's maximum length.
void TScheduleGrid::AutoCompleteAccept()
{
    if (m_editor->cursorPosition() == m_editor->text().size() || !m_editor->hasSelectedText())
        return;
    QString found;
    int row = 0;
    if (m_model.FindPrefixInColumn(m_editor->text(), m_editCol, false, m_editor->maxLength(), found, row,
                                   m_completionStartRow))
        m_editor->setText(found);
}

// Auto-completion runs on each key release in a text column when completion is on and the column
// does not opt out. Growing text searches the column from m_completionStartRow; a found row
// becomes the start of later searches, and shrinking text starts over from row 1. Example: "Ac"
// finds nothing from row 1, so "Ac" is remembered; typing "Acm" then skips the search.
void TScheduleGrid::HandleEditorKeyRelease()
{
    TSchedule *schedule = Schedule();
    if (!m_useAutoCompletion || !schedule || schedule->ColumnType(m_editCol) != ctText
        || schedule->ColumnDef(m_editCol).NoAutoComplete)
        return;
    const QString text = m_editor->text();
    if (text.isEmpty()) {
        m_typedLength = 0;
        m_completionStartRow = 1;
        return;
    }
    // A caret moved back into the text means the user is editing inside it, so no proposal is
    // made.
    if (m_editor->cursorPosition() != text.size())
        return;
    const int typed = int(text.size());
    // No cell starts with a longer form of a prefix that found none from the same row on.
    const bool missesAgain = !m_missedPrefix.isEmpty() && m_completionStartRow >= m_missedFromRow
                             && text.startsWith(m_missedPrefix, Qt::CaseInsensitive);
    if (typed > m_typedLength && !missesAgain) {
        QString found;
        int row = 0;
        if (!m_model.FindPrefixInColumn(text, m_editCol, false, m_editor->maxLength(), found, row,
                                        m_completionStartRow)) {
            m_missedPrefix = text;
            m_missedFromRow = m_completionStartRow;
        } else if (found.size() > text.size()) {
            m_completionStartRow = row;
            // The proposal follows the typed text, selected, with the caret where typing goes on.
            m_editor->setText(text + found.mid(text.size()));
            // Example: typed "ab" and found "abcd" shows "abcd" with the selection running from 4
            // back over 2 characters, so "cd" is selected and the caret sits after "ab".
            m_editor->setSelection(int(m_editor->text().size()), typed - int(m_editor->text().size()));
        }
    } else if (typed <= m_typedLength) {
        m_completionStartRow = 1;
    }
    m_typedLength = typed;
}

// Returns true when the key is consumed, false to let the line edit handle it. Enter accepts any
// proposal, commits and advances. Tab commits first and then goes through keyPressEvent, where the
// hidden editor means ForwardKeyToEditor no longer sends it back. Escape discards the edit and
// lets the model delete the current row if it is blank. The ditto key with any other modifier is
// still swallowed. Vertical movement keys commit and then move.
bool TScheduleGrid::HandleEditorKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        AutoCompleteAccept();
        CloseEditor();
        m_model.Advance();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        AutoCompleteAccept();
        CloseEditor();
        keyPressEvent(event);
        return true;
    }
    if (key == Qt::Key_Escape) {
        CancelEdit();
        m_model.DeleteCurrentRowIfBlank();
        return true;
    }
    if (m_dittoKey != 0 && key == m_dittoKey && m_model.EditingAllowed()) {
        if (modifiers == Qt::NoModifier)
            Ditto();
        else if (modifiers == Qt::ShiftModifier)
            Repeat();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        CloseEditor();
        keyPressEvent(event);
        return true;
    }
    return false;
}

// ---- keys

bool TScheduleGrid::focusNextPrevChild(bool next)
{
    // Tab moves between cells while a schedule is shown.
    return Schedule() ? false : QAbstractScrollArea::focusNextPrevChild(next);
}

// The mark from viewportEvent lasts only until the next key reaches here, because std::exchange
// clears it whichever event arrives. The usual path is: the editor ignores a key, it climbs to the
// viewport, viewportEvent marks it, and the grid receives it here and lets it continue to its
// parent.
bool TScheduleGrid::ForwardKeyToEditor(QKeyEvent *event)
{
    // A key the editor (or the memo) left alone climbs to the grid through the viewport: it goes on
    // to the windows above, never back to the editor, which would send it up again without end.
    if (event == std::exchange(m_keyFromViewport, nullptr)) {
        event->ignore();
        return true;
    }
    if (!IsEditing() || m_closingEditor)
        return false;
    // Keys sent to the grid itself while its editor is open belong to the editor; one it ignores
    // has gone up the windows on its way back, so it is done with here.
    QCoreApplication::sendEvent(m_editor, event);
    event->accept();
    return true;
}

void TScheduleGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (ForwardKeyToEditor(event))
        return;
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Order: forwarding to an open editor, command keys, navigation, then typing. With Shift, moves
// start from the anchor, the selection's moving corner, while the current cell stays put. Home and
// End go to the first or last column, and with Ctrl also to the first or last row. Tab moves only
// without modifiers; Backtab moves with any.
void TScheduleGrid::keyPressEvent(QKeyEvent *event)
{
    if (ForwardKeyToEditor(event))
        return;
    if (!Schedule()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (HandleCommandKey(event))
        return;

    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const int col = shift ? m_anchorCol : m_model.CurrentCol();
    const int row = shift ? m_anchorRow : m_model.CurrentRow();
    const int page = VisibleRowCount();
    switch (event->key()) {
    case Qt::Key_Up:
        MoveCurrent(col, row - 1, shift);
        return;
    case Qt::Key_Down:
        MoveCurrent(col, row + 1, shift);
        return;
    case Qt::Key_Left:
        MoveCurrent(col - 1, row, shift);
        return;
    case Qt::Key_Right:
        MoveCurrent(col + 1, row, shift);
        return;
    case Qt::Key_PageUp:
        MoveCurrent(col, row - page, shift);
        return;
    case Qt::Key_PageDown:
        MoveCurrent(col, row + page, shift);
        return;
    case Qt::Key_Home:
        MoveCurrent(1, ctrl ? 1 : row, false);
        return;
    case Qt::Key_End:
        MoveCurrent(ColumnCount(), ctrl ? RowCount() : row, false);
        return;
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier)
            MoveCurrent(m_model.CurrentCol() + 1, m_model.CurrentRow(), false);
        return;
    case Qt::Key_Backtab:
        MoveCurrent(m_model.CurrentCol() - 1, m_model.CurrentRow(), false);
        return;
    case Qt::Key_Backspace:
        if (modifiers == Qt::NoModifier)
            m_model.Backspace();
        return;
    default:
        break;
    }

    // A single printable character starts an edit, replacing the cell's content. In a checkbox
    // column it goes to CheckBoxKey instead, and "+" opens the editor on the existing text, so "+"
    // cannot be the first character typed into a cell this way.
    const QString text = event->text();
    // Some systems report AltGr as Ctrl+Alt: a character typed with both is text, not a command.
    const Qt::KeyboardModifiers ctrlAlt = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    // Ctrl or Alt alone marks a command and the key goes to the base class; both together count as
    // text.
    const bool command = ctrlAlt != Qt::NoModifier && ctrlAlt != (Qt::ControlModifier | Qt::AltModifier);
    if (text.size() != 1 || !text[0].isPrint() || command) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (!m_model.EditingAllowed())
        return;
    if (Schedule()->ColumnType(m_model.CurrentCol()) == ctCheckBox) {
        const int currentCol = m_model.CurrentCol();
        const int currentRow = m_model.CurrentRow();
        if (m_model.CheckBoxKey(currentCol, currentRow, text[0]))
            emit CellEntered(currentCol, currentRow);
        return;
    }
    if (text == QStringLiteral("+")) {
        OpenEditor();
        return;
    }
    if (CanOpenEditor(m_model.CurrentCol()))
        OpenEditorWith(text);
}

// Returns true when the key was a command. Enter, Ctrl+C, Ctrl+F, Ctrl+G and Ctrl+N work on a
// read-only schedule too; every other command needs EditingAllowed. A Ctrl+Shift key other than D
// or M returns false and goes on to navigation in keyPressEvent.
bool TScheduleGrid::HandleCommandKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool none = modifiers == Qt::NoModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    if (enter && none) {
        m_model.Advance();
        return true;
    }
    if (ctrl) {
        switch (key) {
        case Qt::Key_C:
            CopyToClipboard();
            return true;
        case Qt::Key_F:
            ShowFind();
            return true;
        case Qt::Key_G:
            GotoRowPrompt();
            return true;
        case Qt::Key_N:
            FindNext();
            return true;
        default:
            break;
        }
    }
    if (!m_model.EditingAllowed())
        return false;

    if (m_dittoKey != 0 && key == m_dittoKey && (none || shift)) {
        if (none)
            Ditto();
        else
            Repeat();
        return true;
    }
    if (enter && shift) {
        OpenEditor();
        return true;
    }
    if (key == Qt::Key_Insert && (none || ctrl)) {
        if (none)
            InsertRowAtEnd();
        else
            InsertRowBeforeCurrent();
        return true;
    }
    if (key == Qt::Key_Delete && (none || ctrl)) {
        if (none)
            DeleteSelection();
        else
            DeleteCurrentRow();
        return true;
    }
    if (ctrlShift) {
        if (key == Qt::Key_D) {
            ConvertColumn(csTransactionDate);
            return true;
        }
        if (key == Qt::Key_M) {
            ConvertColumn(csTaxMeasure);
            return true;
        }
        return false;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_D:
        FillDown();
        return true;
    case Qt::Key_V:
        PasteFromClipboard();
        return true;
    case Qt::Key_X:
        CutToClipboard();
        return true;
    case Qt::Key_0:
        SetHighlightSelection(0);
        return true;
    case Qt::Key_1:
        SetHighlightSelection(1);
        return true;
    case Qt::Key_2:
        SetHighlightSelection(4);
        return true;
    case Qt::Key_3:
        SetHighlightSelection(3);
        return true;
    case Qt::Key_4:
        SetHighlightSelection(2);
        return true;
    case Qt::Key_K:
        ToggleRedlineSelection();
        return true;
    case Qt::Key_I:
        NewColumn();
        return true;
    case Qt::Key_P:
        EditColumnProperties();
        return true;
    case Qt::Key_L:
        JustifySelection(jLeft);
        return true;
    case Qt::Key_M:
        JustifySelection(jCenter);
        return true;
    case Qt::Key_R:
        JustifySelection(jRight);
        return true;
    case Qt::Key_Q:
        InsertSequenceNumbers();
        return true;
    default:
        return false;
    }
}

// Scans from col in the direction of step and returns the first column with a nonzero width, or 0
// when it runs off either end.
int TScheduleGrid::VisibleColumnFrom(int col, int step) const
{
    for (int c = col; c >= 1 && c <= ColumnCount(); c += step)
        if (ColumnWidth(c) > 0)
            return c;
    return 0;
}

// Clamps the target, then steps over hidden columns: moving right from 2 onto hidden 3 lands on 4;
// if every column to the right is hidden, it falls back to the nearest visible column on the left.
// A plain move sets the current cell, and the model's signal then resets the anchor. An extended
// move moves the anchor and selects the rectangle between it and the current cell.
void TScheduleGrid::MoveCurrent(int col, int row, bool extend)
{
    col = std::clamp(col, 1, std::max(1, ColumnCount()));
    row = std::clamp(row, 1, std::max(1, RowCount()));
    // Hidden columns are stepped over in the direction of the move, else the way back.
    const int from = extend ? m_anchorCol : m_model.CurrentCol();
    if (col != from && ColumnWidth(col) == 0) {
        const int step = col > from ? 1 : -1;
        int visible = VisibleColumnFrom(col, step);
        if (visible == 0)
            visible = VisibleColumnFrom(col, -step);
        if (visible != 0)
            col = visible;
    }
    if (!extend) {
        m_model.SetCurrentCell(col, row);
        return;
    }
    m_anchorCol = col;
    m_anchorRow = row;
    m_model.SetSelection(Normalized(m_model.CurrentCol(), m_model.CurrentRow(), col, row));
    UpdateSelectionArea();
    emit StatusChanged();
}

// Selects whole rows from the anchor row to row. Without extend, the current cell moves to row in
// the same column and becomes the new anchor first.
void TScheduleGrid::SelectRowsTo(int row, bool extend)
{
    if (!extend) {
        m_model.SetCurrentCell(m_model.CurrentCol(), row);
        m_anchorRow = row;
    }
    const int top = std::min(m_anchorRow, row);
    const int bottom = std::max(m_anchorRow, row);
    m_model.SetSelection({1, top, std::max(1, ColumnCount()), bottom});
    UpdateSelectionArea();
    emit StatusChanged();
}

// ---- mouse

bool TScheduleGrid::CheckBoxHit(int col, int row, int x) const
{
    const QRect rect = CellRect(col, row);
    const int cx = rect.left() + rect.width() / 2;
    const int s = m_rowHeight / 2;
    // The hit area spans the drawn box's width, about one row height centred in the cell; both
    // edges are excluded.
    return x > cx - s && x < cx + s;
}

// Any open edit is committed first. In the heading band, a press near a border starts a resize;
// otherwise the heading is remembered for a sort on release and, unless columns are locked, for a
// column move. A press on a row number starts row selection and, without Shift on an editable
// schedule, a possible row move. A press on a cell starts drag selection; m_pressedOnCurrent
// records a press on the cell that was already current.
void TScheduleGrid::mousePressEvent(QMouseEvent *event)
{
    if (!Schedule() || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    CloseEditor();
    setFocus();
    const QPoint pos = event->position().toPoint();
    const bool shift = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    const int row = RowAtY(pos.y());
    const int col = ColumnAtX(pos.x());
    if (row == 0) {
        m_resizeCol = ColumnBorderAtX(pos.x());
        if (m_resizeCol == 0 && col > 0) {
            m_pressedHeading = col;
            if (!m_model.ColumnsLocked())
                m_moveColFrom = col;
        }
        return;
    }
    if (row < 0 || col < 0)
        return;
    if (col == 0) {
        m_selectingRows = true;
        if (!shift && m_model.EditingAllowed())
            m_moveRowFrom = row;
        SelectRowsTo(row, shift);
        return;
    }
    m_dragging = true;
    m_pressedOnCurrent = !shift && col == m_model.CurrentCol() && row == m_model.CurrentRow();
    if (shift)
        MoveCurrent(col, row, true);
    else
        m_model.SetCurrentCell(col, row);
}

// While resizing, the column follows the mouse, at least 2 px wide. Without a button held, only
// the cursor changes over heading borders. During a move, the target is the column or row under
// the mouse, or 0 back on the start. Otherwise the drag extends a row or cell selection.
void TScheduleGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizeCol > 0) {
        const QRect rect = CellRect(m_resizeCol, 0);
        if (!rect.isNull()) {
            SetColumnPixelWidth(m_resizeCol, std::max(2, pos.x() - rect.left()));
            RepaintAll();
        }
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool onBorder = Schedule() && pos.y() < m_headingHeight && ColumnBorderAtX(pos.x()) > 0;
        viewport()->setCursor(onBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    if (m_moveColFrom > 0) {
        const int col = ColumnAtX(pos.x());
        m_moveTarget = col > 0 && col != m_moveColFrom ? col : 0;
        viewport()->update();
        return;
    }
    const int row = RowAtY(pos.y());
    if (row < 1)
        return;
    if (m_moveRowFrom > 0) {
        m_moveTarget = row != m_moveRowFrom ? row : 0;
        viewport()->update();
        return;
    }
    if (m_selectingRows) {
        SelectRowsTo(row, true);
        return;
    }
    const int col = ColumnAtX(pos.x());
    if (m_dragging && col >= 1 && (col != m_anchorCol || row != m_anchorRow)) {
        m_pressedOnCurrent = false;
        MoveCurrent(col, row, true);
    }
}

// Ends a resize, a move or a heading click. A heading released over the same heading sorts by it,
// Shift adding and Ctrl removing it. A release on the cell that was already current when pressed,
// with no drag between, opens the editor, or in a checkbox column toggles the box when the click
// is inside it.
void TScheduleGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_resizeCol > 0) {
        EndColumnResize();
        return;
    }
    const int pressedHeading = std::exchange(m_pressedHeading, 0);
    if (m_moveRowFrom > 0 || m_moveColFrom > 0) {
        // A heading dropped where it was picked up was clicked, not moved.
        const bool moved = m_moveTarget != 0;
        EndMove();
        m_selectingRows = false;
        // A row press with no move target only selected rows, so nothing more happens.
        if (moved || pressedHeading == 0)
            return;
    }
    if (pressedHeading > 0) {
        const QPoint pos = event->position().toPoint();
        if (RowAtY(pos.y()) == 0 && ColumnAtX(pos.x()) == pressedHeading)
            SortByHeadingClick(pressedHeading, event->modifiers());
        return;
    }
    const bool clickedCurrent = m_pressedOnCurrent;
    m_dragging = false;
    m_selectingRows = false;
    m_pressedOnCurrent = false;
    if (!clickedCurrent || !Schedule())
        return;
    const QPoint pos = event->position().toPoint();
    const int col = ColumnAtX(pos.x());
    const int row = RowAtY(pos.y());
    if (col != m_model.CurrentCol() || row != m_model.CurrentRow())
        return;
    if (Schedule()->ColumnType(col) != ctCheckBox) {
        OpenEditor();
        return;
    }
    if (CheckBoxHit(col, row, pos.x()) && m_model.ToggleCheckBox(col, row)) {
        emit StatusChanged();
        emit CellEntered(col, row);
    }
}

// The corner selects everything, a row number shows that row's note, and a heading away from a
// border sorts by it. Elsewhere the double click counts as a press: the first click has already
// made the cell current, so the following release opens the editor.
void TScheduleGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!Schedule() || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int row = RowAtY(pos.y());
    const int col = ColumnAtX(pos.x());
    if (row == 0 && col == 0) {
        SelectAll();
        return;
    }
    if (col == 0 && row > 0) {
        m_model.SetCurrentCell(m_model.CurrentCol(), row);
        ShowAnnotation();
        return;
    }
    if (row == 0 && col > 0 && ColumnBorderAtX(pos.x()) == 0) {
        SortWithWaitCursor([this, col] { m_model.SortByHeading(col); });
        return;
    }
    mousePressEvent(event);
}

// A plain click does nothing here; only Shift (add to the sort) and Ctrl (remove from it) start a
// sort.
void TScheduleGrid::SortByHeadingClick(int col, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        SortWithWaitCursor([this, col] { m_model.AddHeadingToSort(col); });
    else if (modifiers & Qt::ControlModifier)
        SortWithWaitCursor([this, col] { m_model.RemoveHeadingFromSort(col); });
}

// Any open edit is committed first, so the sort sees its text.
void TScheduleGrid::SortWithWaitCursor(const std::function<void()> &sort)
{
    CloseEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sort();
    QApplication::restoreOverrideCursor();
}

// Every visible column's current pixel width goes to the model as its display width, not just the
// resized one; hidden columns are set back to 0 in case the resize widened one.
void TScheduleGrid::EndColumnResize()
{
    m_resizeCol = 0;
    TSchedule *schedule = Schedule();
    for (int col = 1; col <= ColumnCount(); ++col) {
        if (schedule->ColumnDef(col).Hidden)
            SetColumnPixelWidth(col, 0);
        else
            m_model.SetDisplayWidth(col, ColumnWidth(col));
    }
    UpdateScrollBars();
    RepaintAll();
}

// The move state is cleared before the model is called, so the repaint no longer draws the mark. A
// target of 0 means no move.
void TScheduleGrid::EndMove()
{
    const int target = m_moveTarget;
    const int fromRow = m_moveRowFrom;
    const int fromCol = m_moveColFrom;
    m_moveRowFrom = 0;
    m_moveColFrom = 0;
    m_moveTarget = 0;
    viewport()->update();
    if (target == 0)
        return;
    if (fromRow > 0)
        m_model.MoveGridRow(fromRow, target);
    else
        m_model.MoveGridColumn(fromCol, target);
}

void TScheduleGrid::DrawMoveMark(QPainter &painter)
{
    // Without a target, such as while the mouse is still over the starting row or column, no mark
    // is drawn.
    if (m_moveTarget == 0)
        return;
    // The mark sits on the side where the moved row or column will land.
    if (m_moveRowFrom > 0) {
        const QRect rect = CellRect(0, m_moveTarget);
        if (!rect.isNull())
            painter.fillRect(0, m_moveTarget > m_moveRowFrom ? rect.bottom() : rect.top() - 1,
                             viewport()->width(), 2, Qt::black);
    } else {
        const QRect rect = CellRect(m_moveTarget, 0);
        if (!rect.isNull())
            painter.fillRect(m_moveTarget > m_moveColFrom ? rect.right() : rect.left() - 1, 0, 2,
                             viewport()->height(), Qt::black);
    }
}

// The base class would repaint the whole widget; only the selection's colours depend on focus.
void TScheduleGrid::focusInEvent(QFocusEvent *)
{
    UpdateSelectionArea();
}

// Like focusInEvent, only the selection rows are repainted, since their colour depends on focus.
void TScheduleGrid::focusOutEvent(QFocusEvent *)
{
    UpdateSelectionArea();
}

bool TScheduleGrid::viewportEvent(QEvent *event)
{
    // The viewport never takes the focus: a key here came up from the editor or the memo, and
    // goes straight on to the grid, marked as theirs.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        m_keyFromViewport = event;
        event->ignore();
        return true;
    }
    // Hovering over a row number with a note shows the note as a tooltip; any other place hides
    // it. The event is always consumed.
    if (event->type() == QEvent::ToolTip && Schedule()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = RowAtY(help->pos().y());
        if (ColumnAtX(help->pos().x()) == 0 && row > 0 && Schedule()->HasNote(row))
            QToolTip::showText(help->globalPos(), Schedule()->GetNote(row), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Watches the editor and the memo. For the editor, Escape and the ditto key are claimed before
// window shortcuts can take them, key presses go to HandleEditorKey, releases drive
// auto-completion, and losing focus commits. For the memo, Escape and losing focus close it and
// keep the note. A focus loss to a popup, such as a context menu, or to another window keeps
// either one open.
bool TScheduleGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Esc and the ditto key belong to the editor, not to a window shortcut.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || (m_dittoKey != 0 && key == m_dittoKey)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            return HandleEditorKey(static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            HandleEditorKeyRelease();
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                CloseEditor();
            break;
        }
        default:
            break;
        }
    } else if (watched == m_memo) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            HideAnnotation();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                HideAnnotation();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- annotations

void TScheduleGrid::ShowAnnotation()
{
    if (!Schedule())
        return;
    CloseEditor();
    EnsureCurrentVisible();
    const int row = m_model.CurrentRow();
    const QRect numberCell = CellRect(0, row);
    // The memo is 35 "X" widths wide and 8 lines tall. For a row in the upper half of the view it
    // opens below the row number, otherwise above it.
    const int width = 35 * TextWidth(QStringLiteral("X"));
    const int height = 8 * m_metrics.height();
    const int top = numberCell.top() < viewport()->height() / 2 ? numberCell.bottom() + 1 : numberCell.top() - height;
    m_memoRow = row;
    m_memo->setGeometry(m_rowNumberWidth + 1, top, width, height);
    // A read-only schedule still shows the note, but it cannot be changed.
    m_memo->setReadOnly(!m_model.EditingAllowed());
    QString note = Schedule()->GetNote(row);
    // Notes are stored with CRLF line ends and edited with LF; HideAnnotation converts them back.
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memo->setPlainText(note);
    m_memo->document()->setModified(false);
    m_memo->show();
    m_memo->setFocus();
}

// The note is written only when the memo's text changed and the schedule is editable. Focus
// returns to the grid, and the status is refreshed in either case.
void TScheduleGrid::HideAnnotation()
{
    if (m_memo->isHidden())
        return;
    m_memo->hide();
    if (Schedule() && m_memo->document()->isModified() && m_model.EditingAllowed()) {
        QString note = m_memo->toPlainText();
        note.replace(u'\n', QStringLiteral("\r\n"));
        m_model.SetNote(m_memoRow, note);
    }
    setFocus();
    viewport()->update();
    emit StatusChanged();
}

// ---- commands

void TScheduleGrid::CopyToClipboard()
{
    // While the memo is open, copying applies to the memo's text; otherwise the model's text for
    // the selection goes to the clipboard.
    if (!m_memo->isHidden())
        m_memo->copy();
    else if (Schedule())
        QGuiApplication::clipboard()->setText(m_model.SelectionAsText());
}

// The selection is copied before it is cut, so the clipboard holds what the cut removes.
void TScheduleGrid::CutToClipboard()
{
    if (!m_memo->isHidden()) {
        m_memo->cut();
        return;
    }
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    CopyToClipboard();
    m_model.CutSelection();
}

// Pasting applies to the memo when it is open; otherwise the model takes the clipboard text at the
// current selection.
void TScheduleGrid::PasteFromClipboard()
{
    if (!m_memo->isHidden()) {
        m_memo->paste();
        return;
    }
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    m_model.Paste(QGuiApplication::clipboard()->text());
    viewport()->update();
}

void TScheduleGrid::FillDown()
{
    CloseEditor();
    m_model.FillDown();
}

// When editing, the typed text and caret position go to the model's ditto, and the editor is
// closed first. When not editing, it gets empty text and caret 0. CellEntered follows only when
// the model reports a change.
void TScheduleGrid::Ditto()
{
    if (!Schedule())
        return;
    QString text;
    int caret = 0;
    if (IsEditing()) {
        text = m_editor->text();
        caret = m_editor->cursorPosition();
        CloseEditor();
    }
    const int col = m_model.CurrentCol();
    const int row = m_model.CurrentRow();
    if (m_model.Ditto(text, caret))
        emit CellEntered(col, row);
}

void TScheduleGrid::Repeat()
{
    CloseEditor();
    m_model.Repeat();
}

void TScheduleGrid::ConvertCase(TCaseMode mode)
{
    CloseEditor();
    m_model.ConvertCase(mode);
}

void TScheduleGrid::TrimColumn()
{
    CloseEditor();
    m_model.TrimColumn();
}

// When the model does not allow deletion, only cell contents are cleared, without asking.
// Otherwise the chooser offers rows, columns or cells for the selection, with one preselected from
// the selection's shape and the column count.
void TScheduleGrid::DeleteSelection()
{
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    const TGridRect selection = m_model.Selection();
    if (!m_model.AllowDelete()) {
        m_model.DeleteGridCells(selection);
        return;
    }
    const TDeleteChoice choice = m_deleteChooser(TDeleteConfirmDlg::Captions(selection),
                                                 TDeleteConfirmDlg::Preselected(selection, ColumnCount()));
    switch (choice) {
    case TDeleteChoice::Rows:
        m_model.DeleteGridRows(selection.Top, selection.Bottom);
        break;
    case TDeleteChoice::Columns:
        m_model.DeleteGridColumns(selection.Left, selection.Right);
        break;
    case TDeleteChoice::Cells:
        m_model.DeleteGridCells(selection);
        break;
    case TDeleteChoice::Cancel:
        break;
    }
}

// Inserting at one past the last row appends a row.
void TScheduleGrid::InsertRowAtEnd()
{
    if (!Schedule())
        return;
    CloseEditor();
    m_model.InsertGridRow(RowCount() + 1, true);
}

void TScheduleGrid::InsertRowBeforeCurrent()
{
    if (!Schedule())
        return;
    CloseEditor();
    m_model.InsertGridRow(m_model.CurrentRow(), true);
}

void TScheduleGrid::DeleteCurrentRow()
{
    if (!Schedule())
        return;
    CloseEditor();
    m_model.DeleteGridRows(m_model.CurrentRow(), m_model.CurrentRow());
}

void TScheduleGrid::DuplicateColumn()
{
    if (!Schedule())
        return;
    CloseEditor();
    m_model.InsertGridColumn(m_model.CurrentCol(), nullptr);
}

// Needs an editable schedule that allows inserts and has unlocked columns. The column is inserted
// at the current column, with the definition edited from the model's default for a new column;
// cancelling the editor inserts nothing.
void TScheduleGrid::NewColumn()
{
    if (!Schedule() || !m_model.EditingAllowed() || !m_model.AllowInsert() || m_model.ColumnsLocked())
        return;
    CloseEditor();
    // Nothing is asked for a column the schedule would refuse.
    if (Schedule()->ColCount() >= TSchedule::kMaxAddedColumns) {
        ShowError(QStringLiteral("The schedule cannot take another column."));
        return;
    }
    TColumnDef def;
    if (!m_columnDefEditor(TScheduleEditModel::NewColumnDef(), def))
        return;
    m_model.InsertGridColumn(m_model.CurrentCol(), &def);
}

// The edited definition replaces the current column's, under a wait cursor while the model applies
// it.
void TScheduleGrid::EditColumnProperties()
{
    if (!Schedule() || !m_model.EditingAllowed() || m_model.ColumnsLocked())
        return;
    CloseEditor();
    const int col = m_model.CurrentCol();
    if (col < 1 || col > Schedule()->ColCount())
        return;
    TColumnDef def;
    if (!m_columnDefEditor(Schedule()->ColumnDef(col), def))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.ApplyColumnDef(col, def);
    QApplication::restoreOverrideCursor();
    RepaintAll();
}

void TScheduleGrid::SetHighlightSelection(int index)
{
    m_model.SetHighlightSelection(index);
}

void TScheduleGrid::ToggleRedlineSelection()
{
    m_model.ToggleRedlineSelection();
}

void TScheduleGrid::JustifySelection(int justification)
{
    m_model.JustifySelection(justification);
    RepaintAll();
}

void TScheduleGrid::ConvertColumn(int significance)
{
    if (!Schedule())
        return;
    CloseEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.ConvertColumn(significance);
    QApplication::restoreOverrideCursor();
    RepaintAll();
}

void TScheduleGrid::InsertSequenceNumbers()
{
    CloseEditor();
    m_model.InsertSequenceNumbers();
}

// While editing, the split point is the start of the selected text, or the caret when there is no
// selection, and length is the selection's size; without an editor both are 0. The editor is
// closed before the model splits.
void TScheduleGrid::SplitColumn()
{
    if (!Schedule())
        return;
    int caret = 0;
    int length = 0;
    if (IsEditing()) {
        caret = m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
        length = int(m_editor->selectedText().size());
        CloseEditor();
    }
    m_model.SplitColumn(caret, length);
}

void TScheduleGrid::JoinColumns()
{
    if (!Schedule())
        return;
    CloseEditor();
    m_model.JoinColumns();
}

// A checkbox column needs a row height or its heading, whichever is wider. Other columns take the
// widest of the footer text, every cell's text and the heading. With no text at all, the
// character-width estimate from Reload is used instead.
int TScheduleGrid::MeasureColumnFit(int col) const
{
    TSchedule *schedule = Schedule();
    int headingWidth = 0;
    for (int line = 1; line <= schedule->HeadingLineCount(col); ++line)
        headingWidth = std::max(headingWidth, TextWidth(schedule->HeadingLine(col, line)));
    if (schedule->ColumnType(col) == ctCheckBox)
        return std::max(m_rowHeight, headingWidth);
    int widest = TextWidth(m_model.FooterText(col));
    for (int row = 1; row <= schedule->RowCount(); ++row)
        widest = std::max(widest, TextWidth(m_model.EditText(col, row)));
    if (widest == 0)
        return std::max(headingWidth, TextWidth(kWidthSample) / 20 * (schedule->Width(col) + 2));
    return std::max(widest, headingWidth);
}

// Adds the text margins on both sides, matching DrawText's inset.
int TScheduleGrid::FitWidth(int col) const
{
    return MeasureColumnFit(col) + 2 * kMargin;
}

// Stores the fitted width as the column's display width; a hidden column keeps width 0 in the
// view.
void TScheduleGrid::SizeColumnToFit(int col)
{
    TSchedule *schedule = Schedule();
    if (!schedule || col < 1 || col > schedule->ColCount())
        return;
    const int width = FitWidth(col);
    m_model.SetDisplayWidth(col, width);
    if (!schedule->ColumnDef(col).Hidden)
        SetColumnPixelWidth(col, width);
    UpdateScrollBars();
    RepaintAll();
}

// Commits any edit first, so the widths include it.
void TScheduleGrid::SizeAllColumns()
{
    if (!Schedule())
        return;
    CloseEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int col = 1; col <= ColumnCount(); ++col)
        SizeColumnToFit(col);
    QApplication::restoreOverrideCursor();
}

// The prompt starts with the current row number; the model interprets the answer.
void TScheduleGrid::GotoRowPrompt()
{
    if (!Schedule())
        return;
    CloseEditor();
    QString text = QString::number(m_model.CurrentRow());
    if (m_textPrompt(QStringLiteral("Goto Row"), QStringLiteral("Enter row number: "), text))
        m_model.GotoRow(text);
}

// The prompt starts with the model's current sort text, and the answer is sorted by under a wait
// cursor.
void TScheduleGrid::SortPrompt()
{
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    QString text = m_model.SortPromptText();
    if (m_textPrompt(QStringLiteral("Sort"), QStringLiteral("Enter column(s) to sort by:"), text))
        SortWithWaitCursor([this, &text] { m_model.SortByAnswer(text); });
}

void TScheduleGrid::MoveRowPrompt()
{
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    QString text = QString::number(m_model.CurrentRow());
    if (m_textPrompt(QStringLiteral("Move Row"), QStringLiteral("Enter new row number: "), text))
        m_model.MoveRowTo(text);
}

// The prompt starts with the current column's letters, and the model interprets the letters
// answered.
void TScheduleGrid::MoveColumnPrompt()
{
    if (!Schedule() || !m_model.EditingAllowed())
        return;
    CloseEditor();
    QString text = TScheduleEditModel::ColumnLetters(m_model.CurrentCol());
    if (m_textPrompt(QStringLiteral("Move Column"), QStringLiteral("Enter new column letter: "), text))
        m_model.MoveColumnTo(text);
}

// The find dialog is shared, and shown for this grid.
void TScheduleGrid::ShowFind()
{
    if (Schedule())
        TFindDlg::Shared().ShowFor(this);
}

void TScheduleGrid::FindNext()
{
    if (Schedule())
        TFindDlg::Shared().FindNext(this);
}

void TScheduleGrid::ShowReplace()
{
    if (Schedule() && m_model.EditingAllowed())
        TReplaceDlg::Shared().ShowFor(this);
}

// The model selects everything, and the rows covered by the old and new selection are repainted.
void TScheduleGrid::SelectAll()
{
    if (!Schedule())
        return;
    m_model.SelectAll();
    UpdateSelectionArea();
    emit StatusChanged();
}

// While editing, Undo only discards the typed text and leaves the model's undo history alone.
void TScheduleGrid::Undo()
{
    if (IsEditing()) {
        CancelEdit();
        return;
    }
    m_model.Undo();
}

// Reports true while editing, since Undo can then always discard the edit.
bool TScheduleGrid::CanUndo() const
{
    return IsEditing() || m_model.CanUndo();
}

void TScheduleGrid::Redo()
{
    // What the editor holds is committed first: a changed text is a new edit and leaves nothing to redo.
    CloseEditor();
    m_model.Redo();
}

// Reports only the model's redo state; an open edit is not counted.
bool TScheduleGrid::CanRedo() const
{
    return m_model.CanRedo();
}

} // namespace lm
