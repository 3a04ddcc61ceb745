// Feeds arbitrary bytes to the import's Excel 97-2003 reader, every sheet with
// and without a heading row. Whatever it accepts must stay within the
// schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "interchange/ImportFormats.h"

// FreeXL 1.0.6 keeps some blocks of certain damaged workbooks after
// freexl_close (the library alone, opening, listing and closing such a file,
// shows it). That is not ours to fix, so leaks allocated inside it are not reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfreexl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("XlsReaderFuzz.xls", data, size);

    for (const bool headings : {true, false}) {
        const std::unique_ptr<lm::TImportSource> source =
            lm::MakeImportSource(lm::ImportFormatOf(path), u',', headings);
        lm::TImportOptions options;
        options.Markup.TaxableCheckbox = true;
        lm::fuzz::CheckEveryTable(*source, path, options);
    }
    QFile::remove(path);
    return 0;
}
