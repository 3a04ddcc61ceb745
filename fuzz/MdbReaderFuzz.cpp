// Feeds arbitrary bytes to the import's Access reader (mdbtools opens a file,
// so each input is written to one first), every table in turn. Whatever it
// accepts must stay within the schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "interchange/ImportFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("MdbReaderFuzz.mdb", data, size);

    const std::unique_ptr<lm::TImportSource> source = lm::MakeImportSource(lm::ImportFormatOf(path), u',', false);
    lm::TImportOptions options;
    options.Markup.SequenceColumn = true;
    lm::fuzz::CheckEveryTable(*source, path, options);
    QFile::remove(path);
    return 0;
}
