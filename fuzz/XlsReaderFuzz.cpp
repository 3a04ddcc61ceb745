// Feeds arbitrary bytes to the import's Excel 97-2003 reader, every sheet with
// and without a heading row. Whatever it accepts must stay within the
// schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "interchange/ImportFormats.h"
#include "interchange/XlsDimensions.h"

// FreeXL 1.0.6 and libgsf 1.14 keep some blocks of certain damaged workbooks
// after they are closed (each library alone, opening and closing such a file,
// shows it). That is not ours to fix, so those leaks are not reported. The
// blocks libgsf leaks come from GLib, which keeps no frame pointers, so their
// stacks end in its allocators: nothing else in this target allocates there.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfreexl.so\n"
           "leak:g_malloc0\n"
           "leak:g_malloc\n"
           "leak:g_utf16_to_utf8\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("XlsReaderFuzz.xls", data, size);
    // The reader accepts sheets of some million cells, which only cost time here:
    // sheets of a few thousand cells reach every path.
    if (lm::XlsClaimedCells(path) > 65536) {
        QFile::remove(path);
        return 0;
    }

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
