// Feeds arbitrary bytes to the INI reader. Whatever it reads must list every
// section and key it holds, and what it writes must read back with the same
// sections and keys in the same order (values may lose one pair of quotes,
// as the format reads them).
#include "common/IniFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

QList<QStringList> Layout(const lm::TIniFile &ini)
{
    QList<QStringList> layout;
    for (const QString &section : ini.Sections()) {
        if (!ini.HasSection(section))
            std::abort();
        layout << (QStringList(section) + ini.Keys(section));
    }
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lm::TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QList<QStringList> layout = Layout(ini);
    for (const QStringList &section : layout)
        for (qsizetype k = 1; k < section.size(); ++k)
            ini.Value(section[0], section[k]);

    lm::TIniFile again;
    again.LoadFromBytes(ini.ToBytes());
    if (Layout(again) != layout)
        std::abort();
    return 0;
}
