// Feeds arbitrary bytes to the dBase reader as a table to import. Whatever it
// accepts must stay within the schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "interchange/DbfSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("DbfReaderFuzz.dbf", data, size);

    lm::TDbfSource source;
    lm::TImportOptions options;
    options.Markup.SequenceColumn = options.Markup.TaxableMeasure = true;
    lm::fuzz::CheckImport(source, path, options);
    QFile::remove(path);
    return 0;
}
