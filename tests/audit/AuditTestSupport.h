#pragma once

#include "audit/Audit.h"
#include "shell/Configuration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm::test {

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The folder's files, sorted, for comparing what a step left on disk.
inline QStringList FilesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

// A data location in a temporary folder; restores the backup setting and the
// open folder afterwards.
class AuditFolderTest : public ::testing::Test
{
protected:
    AuditFolderTest() : m_useBackups(Configuration().Value(QStringLiteral("UseBackups"))) {}
    ~AuditFolderTest() override
    {
        Configuration().SetValue(QStringLiteral("UseBackups"), m_useBackups);
        SetCurrentAudit(nullptr);
    }

    QString Location() const { return m_root.path(); }

    // A folder "<name>.AUD" holding TAXPAYER.INI with `ini` (none when empty).
    QString MakeFolder(const QString &name, const QByteArray &ini = QByteArray())
    {
        const QString path = QDir(m_root.path()).filePath(name + QStringLiteral(".AUD"));
        QDir().mkpath(path);
        if (!ini.isEmpty())
            WriteBytes(QDir(path).filePath(QStringLiteral("TAXPAYER.INI")), ini);
        return path;
    }

    static QByteArray MinimalIni(const QString &folderId)
    {
        return "[General Information]\r\nFolder ID=" + folderId.toLatin1() + "\r\nLegal Name=Acme Supply\r\n";
    }

    QTemporaryDir m_root;

private:
    QString m_useBackups;
};

} // namespace lm::test
