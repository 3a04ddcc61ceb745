/*
 * Turns the text form of a table into a schedule. The header is a run of "key: value" lines that
 * set the properties, the columns and the sort keys, and a "rows:" line switches to row lines of
 * cells separated by "|". TSourceReader walks the lines once, remembering whether it has reached
 * the rows and holding the first error. Each Read step reports a fault by setting m_error rather
 * than returning a status, and Read stops at the first line that leaves m_error set. After the
 * last line it requires at least one column and applies the sort. CompileTableSource wraps this
 * for files: it reads the source as UTF-8, fills a fresh schedule and saves it to the table file.
 */
#include "schedule/TableSource.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Money.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace lm {

namespace {

// Maps a bare attribute word to the bool member of TColumnDef that it switches on, so
// ReadAttribute can set any flag in one loop through a pointer to member.
struct TFlag
{
    const char *name;
    bool TColumnDef::*member;
};

// Attribute names are lower-cased before they are matched, so every word here must be lower case;
// "HideIfZero" in a source becomes "hideifzero" and finds its flag.
const TFlag kFlags[] = {
    {"commas", &TColumnDef::UseCommas},         {"total", &TColumnDef::ShowTotal},
    {"readonly", &TColumnDef::ReadOnly},        {"noprint", &TColumnDef::NoPrint},
    {"round", &TColumnDef::RoundValue},         {"percent", &TColumnDef::Percent},
    {"hidden", &TColumnDef::Hidden},            {"hideifzero", &TColumnDef::HideIfZero},
    {"separator", &TColumnDef::Separator},      {"printifempty", &TColumnDef::PrintIfEmpty},
    {"autoincrement", &TColumnDef::AutoIncrement}, {"noautocomplete", &TColumnDef::NoAutoComplete},
};

// The loop index serves both as the index into names and as the returned type, so this relies on
// ctText..ctCheckBox running in the same order as the names array, with ctText as index 0.
std::optional<TColumnType> TypeNamed(const QString &name)
{
    const char *const names[] = {"Text", "Date", "Numeric", "Check Box"};
    for (int type = ctText; type <= ctCheckBox; ++type)
        if (name.compare(QLatin1String(names[type]), Qt::CaseInsensitive) == 0)
            return TColumnType(type);
    return std::nullopt;
}

// The index whose SignificanceName matches, without regard to case, is the significance number
// stored in the column.
std::optional<int> SignificanceNamed(const QString &name)
{
    for (int s = 0; s < kSignificanceCount; ++s)
        if (name.compare(SignificanceName(s), Qt::CaseInsensitive) == 0)
            return s;
    return std::nullopt;
}

// Accepts a whole number only within low..high inclusive. Text such as "12a" and an out-of-range
// value both give nullopt, so the caller reports the same "bad column attribute" error for either.
std::optional<int> Whole(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// Cells split at "|"; "\|" and "\\" stand for the characters themselves.
QStringList SplitCells(const QString &line)
{
    // Starts with one cell so the text before the first "|" has a place. "a|b|" gives three cells,
    // the last one empty, and "a\|b|c" gives "a|b" and "c".
    QStringList cells{QString()};
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Only "\|" and "\\" are escapes. A backslash before any other character, or at the end of
        // the line, is kept as it is, so "C:\dir" stays unchanged.
        if (c == u'\\' && i + 1 < line.size() && (line.at(i + 1) == u'|' || line.at(i + 1) == u'\\'))
            cells.last() += line.at(++i);
        else if (c == u'|')
            cells.append(QString());
        else
            cells.last() += c;
    }
    // Trimming happens after splitting, so blanks around a "|" are dropped while an escaped "|"
    // stays inside its cell. A cell of blanks alone becomes empty, and SetCell then leaves it
    // unset.
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

// The text counts as encodable when converting it to Windows-1252 and back gives the same text.
bool Encodable(const QString &text)
{
    return FromWin1252(ToWin1252(text)) == text;
}

// Fills the schedule given at construction from one source text. m_inRows, m_sortKeys and m_error
// are never reset, so each reader serves a single Read call.
class TSourceReader
{
public:
    explicit TSourceReader(TSchedule &schedule) : m_schedule(schedule) {}

    bool Read(const QString &text, QString &error)
    {
        // Splitting on LF and then chopping a trailing CR accepts both LF and CR LF line ends. The
        // line numbers in messages count every line from 1, including blank and comment lines.
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(u'\r'))
                line.chop(1);
            const QString trimmed = line.trimmed();
            // A blank line, or one that starts with "#" after trimming, is skipped both in the
            // header and among the rows.
            if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
                continue;
            if (!Encodable(trimmed))
                m_error = QStringLiteral("a character that Windows-1252 cannot hold");
            else if (m_inRows)
                ReadRow(trimmed);
            else
                ReadHeaderLine(trimmed);
            if (!m_error.isEmpty()) {
                error = QStringLiteral("line %1: %2").arg(i + 1).arg(m_error);
                return false;
            }
        }
        // A source that reaches its end without any column line, for example one made only of
        // comments, fails here.
        if (m_schedule.ColCount() == 0) {
            error = QStringLiteral("no column: is defined");
            return false;
        }
        // The sort runs once, after every row is in. It uses the keys of the last "sort:" line,
        // because each sort line replaces the one before it.
        if (!m_sortKeys.isEmpty() && !m_schedule.Sort(m_sortKeys)) {
            error = QStringLiteral("sort: %1 names no column").arg(m_sortKeys);
            return false;
        }
        return true;
    }

private:
    void ReadHeaderLine(const QString &line)
    {
        // "rows:" must match exactly, in lower case. "Rows:" instead goes through the key parser
        // and fails as the unknown key "rows". Once m_inRows is set, every later line is read as a
        // row, never as a header line.
        if (line == u"rows:") {
            if (m_schedule.ColCount() == 0)
                m_error = QStringLiteral("rows: before any column:");
            m_inRows = true;
            return;
        }
        const qsizetype colon = line.indexOf(u':');
        // Without a colon, colon is -1 and left(-1) returns the whole line; the colon < 0 branch
        // below reports that case before key is used.
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (colon < 0) {
            m_error = QStringLiteral("expected \"key: value\" or rows:");
        } else if (key == u"column") {
            ReadColumn(value);
        } else if (key == u"title" || key == u"comment" || key == u"category" || key == u"taxcodes") {
            ReadProperty(key, value);
        } else if (key == u"sort") {
            m_sortKeys = value;
        } else {
            m_error = QStringLiteral("unknown key \"%1\"").arg(key);
        }
    }

    void ReadProperty(const QString &key, const QString &value)
    {
        // The properties are copied, changed and written back whole, so a property line changes
        // only its own field. On an error the copy is written back unchanged, except for tax codes
        // that ReadTaxCodes stored before it failed.
        TScheduleProperties props = m_schedule.Properties();
        // A title or comment over its maximum length, or a category that is not one letter, goes
        // to the error branch instead of being cut. The category is stored upper-cased, so "b"
        // becomes "B".
        if (key == u"title" && value.size() <= TSchedule::kMaxTitle)
            props.Title = value;
        else if (key == u"comment" && value.size() <= TSchedule::kMaxComment)
            props.Comment = value;
        else if (key == u"category" && value.size() == 1 && value.at(0).isLetter())
            props.DefaultRateCategory = value.at(0).toUpper();
        else if (key == u"taxcodes")
            ReadTaxCodes(value, props);
        else
            m_error = QStringLiteral("%1 is too long or not allowed here").arg(key);
        m_schedule.SetProperties(props);
    }

    // The implicit codes TaxCodeA..TaxCodeD, separated by ";"; an empty one stays blank.
    void ReadTaxCodes(const QString &value, TScheduleProperties &props)
    {
        // "S1;;S3" sets code 1 to "S1", blanks code 2 and sets code 3 to "S3"; codes past the last
        // one given keep their values. More codes than props.TaxCodes holds, or a code longer than
        // kMaxTaxCode, is an error, and the codes before it are already stored in props.
        const QStringList codes = value.split(u';');
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString code = codes[i].trimmed();
            if (i >= qsizetype(props.TaxCodes.size()) || code.size() > TSchedule::kMaxTaxCode) {
                m_error = QStringLiteral("taxcodes is too long or not allowed here");
                return;
            }
            props.TaxCodes[size_t(i)] = code;
        }
    }

    void ReadColumn(const QString &value)
    {
        const QStringList parts = value.split(u';');
        // parts.value(1) gives an empty string when there is no second part, so TypeNamed returns
        // nullopt and both the missing-type and the unknown-type cases report the same message.
        std::optional<TColumnType> type = TypeNamed(parts.value(1).trimmed());
        if (parts.size() < 2 || !type) {
            m_error = QStringLiteral("a column needs \"HEADING; Text|Date|Numeric|Check Box\"");
            return;
        }
        TColumnDef def;
        def.DataType = *type;
        def.Heading = parts[0].trimmed();
        // The defaults by type are set before any attribute is read: Date is 10 wide with
        // "mm/dd/yyyy", Numeric is 12 wide with 2 decimals and right-justified, Check Box is 1
        // wide and centred, and Text is 10 wide and left-justified. Any attribute that follows can
        // overrule them.
        def.Width = *type == ctDate ? 10 : *type == ctNumeric ? 12 : *type == ctCheckBox ? 1 : 10;
        def.Decimals = *type == ctNumeric ? 2 : 0;
        def.DateFormat = *type == ctDate ? QStringLiteral("mm/dd/yyyy") : QString();
        def.Justification = *type == ctNumeric ? jRight : *type == ctCheckBox ? jCenter : jLeft;
        // The heading is checked before the attributes, so an overlong heading is the error
        // reported even when an attribute is also bad.
        if (def.Heading.size() > TColumnDef::kMaxHeading) {
            m_error = QStringLiteral("heading longer than %1 characters").arg(TColumnDef::kMaxHeading);
            return;
        }
        // Attributes apply from left to right and the first bad one stops the rest. The column is
        // added only when every attribute was accepted, and a false return from AddColumn is
        // reported as the column limit.
        for (qsizetype i = 2; i < parts.size() && m_error.isEmpty(); ++i)
            ReadAttribute(parts[i].trimmed(), def);
        if (m_error.isEmpty() && !m_schedule.AddColumn(def))
            m_error = QStringLiteral("more than %1 columns").arg(TSchedule::kMaxAddedColumns);
    }

    void ReadAttribute(const QString &attribute, TColumnDef &def)
    {
        // Without "=", the whole attribute is a flag word: left(-1) and mid(0) both give the whole
        // text. With "=", it is read as name=value.
        const qsizetype equals = attribute.indexOf(u'=');
        const QString name = attribute.left(equals).trimmed().toLower();
        const QString value = attribute.mid(equals + 1).trimmed();
        if (equals < 0) {
            // A flag word that matches no entry leaves the loop and reaches the error at the end.
            for (const TFlag &flag : kFlags)
                if (name == QLatin1String(flag.name)) {
                    def.*flag.member = true;
                    return;
                }
        } else if (name == u"width") {
            // DataType is already set from the column's type, so a Text column may be as wide as
            // kMaxTextWidth and any other type at most 255. A width of 0 is always rejected.
            const std::optional<int> width = Whole(value, 1, def.DataType == ctText ? TSchedule::kMaxTextWidth : 255);
            if (width) {
                def.Width = uint16_t(*width);
                return;
            }
        } else if (name == u"decimals") {
            if (const std::optional<int> decimals = Whole(value, 0, 18)) {
                def.Decimals = uint8_t(*decimals);
                return;
            }
        } else if (name == u"format") {
            if (value.size() <= TColumnDef::kMaxDateFormat) {
                def.DateFormat = value;
                return;
            }
        } else if (name == u"significance") {
            if (const std::optional<int> significance = SignificanceNamed(value)) {
                def.Significance = uint8_t(*significance);
                return;
            }
        } else if (name == u"justify") {
            // The position in this list becomes the Justification value, so left, right and center
            // must line up with jLeft, jRight and jCenter as 0, 1 and 2.
            const QStringList names{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center")};
            if (names.contains(value.toLower())) {
                def.Justification = uint8_t(names.indexOf(value.toLower()));
                return;
            }
        } else if (name == u"formula") {
            if (value.size() <= TColumnDef::kMaxFormula) {
                def.SetFormula(value);
                return;
            }
        }
        // Every accepted attribute returns early, so reaching here means the name is unknown or
        // its value is out of range.
        m_error = QStringLiteral("bad column attribute \"%1\"").arg(attribute);
    }

    void ReadRow(const QString &line)
    {
        const QStringList cells = SplitCells(line);
        // Fewer cells than columns is allowed, and the missing cells stay empty. Too many cells is
        // an error raised before any row is appended.
        if (cells.size() > m_schedule.ColCount()) {
            m_error = QStringLiteral("%1 cells for %2 columns").arg(cells.size()).arg(m_schedule.ColCount());
            return;
        }
        int row = 0;
        // AppendRow sets row to the number of the new row; a false return is taken as the row
        // limit.
        if (!m_schedule.AppendRow(row)) {
            m_error = QStringLiteral("more than %1 rows").arg(TSchedule::kMaxRows);
            return;
        }
        // Cell 0 goes to column 1 (A), and the loop stops at the first cell that sets an error.
        for (int col = 1; col <= cells.size() && m_error.isEmpty(); ++col)
            SetCell(col, row, cells[col - 1]);
    }

    // Cells are checked strictly: a source that the entry rules would quietly
    // change (a cut text, an unreadable date read as blank) is a mistake.
    void SetCell(int col, int row, const QString &cell)
    {
        // An empty cell leaves the new row's cell untouched, whatever the column type.
        if (cell.isEmpty())
            return;
        // 'A' + col - 1 turns column 1 into "A" and column 3 into "C", for use in messages.
        const QString letter(QChar(u'A' + col - 1));
        long double number = 0;
        // A Text or Date cell is checked and then stored as its source text by the SetCellText
        // call after the switch. Numeric and Check Box cells store their own values and return
        // before it.
        switch (m_schedule.ColumnType(col)) {
        case ctText:
            if (cell.size() > m_schedule.Width(col)) {
                m_error = QStringLiteral("\"%1\" is wider than column %2 (%3)").arg(cell, letter).arg(m_schedule.Width(col));
                return;
            }
            break;
        case ctDate:
            // The date is only checked here; the cell keeps the source text, not a reformatted
            // date.
            if (!ParseDateText(cell)) {
                m_error = QStringLiteral("\"%1\" in column %2 is not a date").arg(cell, letter);
                return;
            }
            break;
        case ctNumeric:
            if (!ReadDecimal(cell, number)) {
                m_error = QStringLiteral("\"%1\" in column %2 is not a number").arg(cell, letter);
                return;
            }
            m_schedule.SetCellValue(col, row, number);
            return;
        // This branch covers Check Box and any other type, and only an upper-case "X" is accepted;
        // "x" is an error.
        default:
            if (cell != u"X") {
                m_error = QStringLiteral("a check box in column %1 is X or empty").arg(letter);
                return;
            }
            m_schedule.SetChecked(col, row, true);
            return;
        }
        m_schedule.SetCellText(col, row, cell);
    }

    TSchedule &m_schedule;
    bool m_inRows = false;
    QString m_sortKeys;
    QString m_error;
};

} // namespace

bool ReadTableSource(const QString &text, TSchedule &schedule, QString &error)
{
    // The reader only adds columns, so a schedule that already has columns is refused rather than
    // extended.
    if (schedule.ColCount() != 0) {
        error = QStringLiteral("the schedule to fill already has columns");
        return false;
    }
    return TSourceReader(schedule).Read(text, error);
}

bool CompileTableSource(const QString &sourceFile, const QString &tableFile, QString &error)
{
    // A table source is a page of text; anything far larger is not one.
    constexpr qint64 kMaxSourceSize = 64 * 1024 * 1024;
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(sourceFile, source.errorString());
        return false;
    }
    // A file over 64 MiB is rejected before readAll would load it into memory.
    if (source.size() > kMaxSourceSize) {
        error = QStringLiteral("%1: larger than a table source can be").arg(sourceFile);
        return false;
    }
    TSchedule schedule;
    if (!ReadTableSource(QString::fromUtf8(source.readAll()), schedule, error)) {
        error = QStringLiteral("%1: %2").arg(sourceFile, error);
        return false;
    }
    // Save is reached only when the whole source was read without error, so a faulty source leaves
    // the table file as it was.
    if (!schedule.SaveSafely(tableFile, false)) {
        error = QStringLiteral("%1: could not be written").arg(tableFile);
        return false;
    }
    return true;
}

} // namespace lm
