#include "support/TestFolders.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace lm::test {

TTestFolders::TTestFolders()
    : m_root(QDir(QDir::tempPath()).filePath(QStringLiteral("levymarch-tests-XXXXXX")))
{
    if (!m_root.isValid()) {
        std::fprintf(stderr, "Could not make the tests' folder: %s\n", qPrintable(m_root.errorString()));
        return;
    }
    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &f : folders) {
        const QString path = m_root.filePath(QLatin1String(f.folder));
        if (!QDir().mkpath(path)) {
            std::fprintf(stderr, "Could not make the tests' folder %s\n", qPrintable(path));
            return;
        }
        qputenv(f.variable, QFile::encodeName(path));
    }
    // The program folder is where it would be, and not there yet, as on a first start.
    qputenv("LEVYMARCH_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home/.local/share/levymarch"))));
    // The runtime folder is the user's alone, or Qt refuses it.
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_ready = true;
}

} // namespace lm::test
