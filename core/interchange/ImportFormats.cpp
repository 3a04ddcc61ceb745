/*
 * Turns import choices into readers. ImportFormatOf picks a format from a file's extension, and
 * ImportFormatNamed picks one from a name matched case-insensitively against kNames.
 * MakeImportSource then builds the matching TImportSource subclass, handing each only the setting
 * it uses: the delimiter for Text, the headings flag for Xls.
 */
#include "interchange/ImportFormats.h"

#include "interchange/DbfSource.h"
#include "interchange/DelimitedTextSource.h"
#include "interchange/FixedTextSource.h"
#include "interchange/MdbSource.h"
#include "interchange/WorksheetSource.h"
#include "interchange/XlsSource.h"

#include <QFileInfo>

namespace lm {

namespace {

struct TFormatName
{
    TImportFormat Format;
    const char *Name;
};

// Fixed has no extension in ImportFormatOf, so it can be chosen only by name, through this table.
const TFormatName kNames[] = {
    {TImportFormat::Csv, "csv"}, {TImportFormat::Text, "text"},      {TImportFormat::Fixed, "fixed"},
    {TImportFormat::Dbf, "dbf"}, {TImportFormat::Wk1, "wk1"},        {TImportFormat::QuattroPro, "qpro"},
    {TImportFormat::Xls, "xls"}, {TImportFormat::Mdb, "mdb"},
};

} // namespace

TImportFormat ImportFormatOf(const QString &fileName)
{
    // The suffix after the last dot, upper-cased: "ledger.Csv" gives Csv, while "data.csv.bak" and
    // a name with no extension both fall through to Text.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == u"CSV")
        return TImportFormat::Csv;
    if (extension == u"WK1")
        return TImportFormat::Wk1;
    if (extension == u"WB1" || extension == u"WB2" || extension == u"WB3")
        return TImportFormat::QuattroPro;
    if (extension == u"DBF")
        return TImportFormat::Dbf;
    if (extension == u"MDB")
        return TImportFormat::Mdb;
    if (extension == u"XLS")
        return TImportFormat::Xls;
    return TImportFormat::Text;
}

std::optional<TImportFormat> ImportFormatNamed(const QString &name)
{
    for (const TFormatName &entry : kNames)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Format;
    return std::nullopt;
}

std::unique_ptr<TImportSource> MakeImportSource(TImportFormat format, QChar delimiter, bool firstRowHeadings)
{
    switch (format) {
    case TImportFormat::Csv:
        // Csv ignores the delimiter argument and always splits on commas.
        return std::make_unique<TDelimitedTextSource>(u',');
    case TImportFormat::Text:
        return std::make_unique<TDelimitedTextSource>(delimiter);
    case TImportFormat::Fixed:
        return std::make_unique<TFixedTextSource>();
    case TImportFormat::Dbf:
        return std::make_unique<TDbfSource>();
    case TImportFormat::Wk1:
        return std::make_unique<TWorksheetSource>(TWorksheetKind::Lotus);
    case TImportFormat::QuattroPro:
        return std::make_unique<TWorksheetSource>(TWorksheetKind::QuattroPro);
    case TImportFormat::Xls:
        return std::make_unique<TXlsSource>(firstRowHeadings);
    case TImportFormat::Mdb:
        return std::make_unique<TMdbSource>();
    }
    // Reached only for a value outside the listed enumerators; the caller then gets nullptr.
    return nullptr;
}

} // namespace lm
