#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace lm {

class TImportSource;

// The kinds of file an import reads.
enum class TImportFormat {
    Csv,        // delimited by commas
    Text,       // delimited by a chosen character
    Fixed,      // fixed-length lines
    Dbf,
    Wk1,
    QuattroPro,
    Xls,
    Mdb,
};

// By extension: "CSV", "DBF", "WK1", "WB1"-"WB3", "MDB", "XLS"; any other is Text.
TImportFormat ImportFormatOf(const QString &fileName);
// "csv", "text", "fixed", "dbf", "wk1", "qpro", "xls", "mdb".
std::optional<TImportFormat> ImportFormatNamed(const QString &name);

// A reader of the format. `delimiter` serves Text (Csv always uses ","),
// `firstRowHeadings` Xls; the worksheets take theirs from TImportOptions.
std::unique_ptr<TImportSource> MakeImportSource(TImportFormat format, QChar delimiter, bool firstRowHeadings);

} // namespace lm
