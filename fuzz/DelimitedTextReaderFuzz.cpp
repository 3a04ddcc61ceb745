// Feeds arbitrary bytes to the delimited-text reader (with the line reader under
// it), comma-delimited and reading every record, then tab-delimited and stopping
// at the second record, and to the fixed-length reader. Whatever they accept must
// stay within the schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "interchange/DelimitedTextSource.h"
#include "interchange/FixedTextSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("DelimitedTextReaderFuzz.csv", data, size);

    lm::TImportOptions all;
    all.Markup.TaxableMeasure = true;
    lm::TDelimitedTextSource commas(u',');
    lm::fuzz::CheckImport(commas, path, all);

    lm::TImportOptions some;
    some.Fields = {1, 0};
    some.LastRow = 2;
    lm::TDelimitedTextSource tabs(u'\t');
    lm::fuzz::CheckImport(tabs, path, some);

    lm::TFixedTextSource fixed;
    lm::fuzz::CheckImport(fixed, path, lm::TImportOptions());

    QFile::remove(path);
    return 0;
}
