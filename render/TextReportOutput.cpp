/*
 * Lays a report out on a grid of character cells and writes it as a text file. Inch coordinates
 * are rounded to rows and columns as texts and horizontal lines arrive; NewPage finishes the
 * previous page into fixed lines. Texts holding a page-total placeholder are kept aside and drawn
 * at render time with the totals known then, so SetPageTotal may follow the texts that use it.
 * BeginDocument sets the grid size and must come first; EndDocument renders all pages and writes
 * the file.
 */
#include "TextReportOutput.h"

#include "common/FileUtils.h"
#include "common/Win1252.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

// Positions computed by adding line heights are a hair off the cell grid; the
// tolerance keeps them on the cell they were meant for.
constexpr double kTolerance = 1e-6;

// With width 5, "abcdefgh ij" gives "abcde", "fgh" and "ij"; every paragraph pushes its last line,
// even an empty one.
QStringList WrapWords(const QString &text, int width)
{
    QStringList lines;
    const QStringList paragraphs = QString(text).remove(u'\r').split(u'\n');
    for (const QString &paragraph : paragraphs) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            QString rest = word;
            while (!rest.isEmpty()) {
                const QString candidate = line.isEmpty() ? rest : line + u' ' + rest;
                if (candidate.size() <= width) {
                    line = candidate;
                    rest.clear();
                } else if (line.isEmpty()) {
                    lines << rest.left(width);
                    rest = rest.mid(width);
                } else {
                    lines << line;
                    line.clear();
                }
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace

TTextReportOutput::TTextReportOutput(const QString &path) : m_path(path) {}

void TTextReportOutput::BeginDocument(const TPageSetup &setup)
{
    m_setup = setup;
    m_pages.clear();
    m_totals.clear();
    m_error.clear();
    // The tolerance keeps a product a hair under a whole number on it; 7.5 inches gives
    // floor(127.5) = 127 columns.
    m_columns = int(std::floor(setup.WidthInches() * kCharsPerInch + kTolerance));
    m_rows = int(std::floor(setup.HeightInches() * kLinesPerInch + kTolerance));
}

void TTextReportOutput::NewPage()
{
    // A page is finished only when the next one starts, so the last page renders from its raw
    // texts.
    if (!m_pages.empty())
        FinishPage(m_pages.back());
    m_pages.emplace_back();
}

void TTextReportOutput::FinishPage(TPage &page) const
{
    if (page.Finished)
        return;
    // Texts holding a page total are drawn only once its value is known, so
    // the finished lines never hold the wider unresolved placeholder.
    std::vector<TPlacedText> texts;
    std::vector<TPlacedText> pending;
    for (TPlacedText &placed : page.Texts)
        (placed.Text.contains(u'{') ? pending : texts).push_back(std::move(placed));
    page.Texts = std::move(texts);
    // These lines become the background of later renders, where Texts and Rules are empty and only
    // the pending texts are drawn over them.
    page.Lines = Render(page);
    page.Pending = std::move(pending);
    page.Texts.clear();
    page.Rules.clear();
    page.Finished = true;
}

TTextReportOutput::TPage &TTextReportOutput::CurrentPage()
{
    if (m_pages.empty())
        m_pages.emplace_back();
    return m_pages.back();
}

double TTextReportOutput::TextWidth(const QString &text) const
{
    return double(text.size()) / kCharsPerInch;
}

double TTextReportOutput::LineHeight() const
{
    return 1 / kLinesPerInch;
}

int TTextReportOutput::RowOf(double y) const
{
    // Rounds to the nearest row: y = 0.25 inch gives floor(1.5 + 0.5) = row 2.
    return int(std::floor(y * kLinesPerInch + 0.5 + kTolerance));
}

int TTextReportOutput::ColumnOf(double x) const
{
    return int(std::floor(x * kCharsPerInch + 0.5 + kTolerance));
}

void TTextReportOutput::Text(double x, double y, const QString &text, TTextAlign align)
{
    if (text.isEmpty())
        return;
    CurrentPage().Texts.push_back({RowOf(y), ColumnOf(x), text, align});
}

double TTextReportOutput::MemoText(double left, double right, double y, const QString &text)
{
    const int first = ColumnOf(left);
    // At least one column, so a memo whose right edge meets its left still wraps one character per
    // line.
    const int width = std::max(1, ColumnOf(right) - first);
    const QStringList lines = WrapWords(text, width);
    const int row = RowOf(y);
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            CurrentPage().Texts.push_back({row + i, first, lines[i], TTextAlign::Left});
    // The height counts empty lines too, though they place nothing.
    return double(lines.size()) / kLinesPerInch;
}

void TTextReportOutput::Line(double x1, double y1, double x2, double y2, double widthPoints)
{
    Q_UNUSED(widthPoints);
    // Lines that are not horizontal are dropped.
    if (std::abs(y1 - y2) > kTolerance)
        return;
    const int row = RowOf(y1);
    const int first = ColumnOf(std::min(x1, x2));
    const int last = ColumnOf(std::max(x1, x2));
    CurrentPage().Rules.push_back({row, first, last});
}

void TTextReportOutput::Shade(double, double, double, double, QRgb, int) {}

void TTextReportOutput::Picture(double, double, double, double, const QImage &) {}

void TTextReportOutput::SetPageTotal(const QString &name, int value)
{
    // A name set again replaces its value, so the last value set is the one rendered.
    for (auto &total : m_totals)
        if (total.first == name) {
            total.second = value;
            return;
        }
    m_totals.emplace_back(name, value);
}

QString TTextReportOutput::Resolved(const QString &text) const
{
    if (!text.contains(u'{'))
        return text;
    QString result = text;
    for (const auto &total : m_totals)
        result.replace(PageTotalPlaceholder(total.first), QString::number(total.second));
    return result;
}

QStringList TTextReportOutput::Render(const TPage &page) const
{
    std::vector<QString> grid(size_t(m_rows), QString(m_columns, u' '));
    for (int row = 0; row < page.Lines.size() && row < m_rows; ++row)
        grid[size_t(row)].replace(0, page.Lines[row].size(), page.Lines[row]);
    const auto place = [this, &grid](const TPlacedText &placed) {
        if (placed.Row < 0 || placed.Row >= m_rows)
            return;
        const QString text = Resolved(placed.Text);
        int column = placed.Column;
        if (placed.Align == TTextAlign::Center)
            column -= int(text.size()) / 2;
        else if (placed.Align == TTextAlign::Right)
            column -= int(text.size());
        QString &line = grid[size_t(placed.Row)];
        for (int i = 0; i < text.size(); ++i)
            if (column + i >= 0 && column + i < m_columns)
                line[column + i] = text[i];
    };
    for (const TPlacedText &placed : page.Texts)
        place(placed);
    for (const TRule &rule : page.Rules) {
        if (rule.Row < 0 || rule.Row >= m_rows)
            continue;
        QString &line = grid[size_t(rule.Row)];
        // Dashes fill only blank cells, so texts drawn earlier stay intact; pending texts are
        // drawn after and may cover dashes.
        for (int c = std::max(0, rule.First); c < std::min(m_columns, rule.Last); ++c)
            if (line[c] == u' ')
                line[c] = u'-';
    }
    for (const TPlacedText &placed : page.Pending)
        place(placed);
    QStringList lines;
    for (const QString &line : grid) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1] == u' ')
            --end;
        lines << line.left(end);
    }
    // Trailing blanks and empty lines are cut, so a page may have fewer lines than m_rows.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::vector<QStringList> TTextReportOutput::Pages() const
{
    std::vector<QStringList> pages;
    for (const TPage &page : m_pages)
        pages.push_back(Render(page));
    return pages;
}

bool TTextReportOutput::EndDocument()
{
    QByteArray bytes;
    bool first = true;
    for (const TPage &page : m_pages) {
        if (!first)
            bytes += '\f';
        first = false;
        for (const QString &line : Render(page))
            bytes += ToWin1252(line) + "\r\n";
    }
    // The pages are dropped before the write whether or not it succeeds; a failure leaves only
    // m_error.
    m_pages.clear();
    if (!WriteFileSafely(m_path, bytes)) {
        m_error = QStringLiteral("The report could not be written to %1.").arg(m_path);
        return false;
    }
    return true;
}

void TTextReportOutput::Abandon()
{
    m_pages.clear();
}

} // namespace lm
