#pragma once

#include "common/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>

namespace lm::fuzz {

class SilentMessages : public IMessageHandler
{
public:
    void ShowError(const QString &) override {}
    void ShowWarning(const QString &) override {}
    void ShowInformation(const QString &) override {}
    bool Confirm(const QString &) override { return false; }
};

// The readers take a file name: each input is written to a memory-backed file.
inline QString WriteInput(const char *name, const uint8_t *data, size_t size)
{
    const QDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    const QString path =
        folder.filePath(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name)));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace lm::fuzz
