#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace lm::test {

// Points XDG_RUNTIME_DIR and LEVYMARCH_HOME at fresh folders inside `root`;
// gives the former LEVYMARCH_HOME back so the test can restore it.
inline QByteArray UseFreshRuntimeAndHome(const QTemporaryDir &root)
{
    QDir(root.path()).mkpath("runtime");
    QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root.filePath("runtime").toLocal8Bit());
    const QByteArray formerHome = qgetenv("LEVYMARCH_HOME");
    qputenv("LEVYMARCH_HOME", root.filePath("home").toLocal8Bit());
    QDir(root.path()).mkpath("home");
    return formerHome;
}

// A writable copy of a sample audit folder inside `root`; empty when a file could not be copied.
inline QString CopySampleFolder(const QTemporaryDir &root, const QString &folderName)
{
    const QDir sample(QStringLiteral(LM_SAMPLE_AUDITS) + u'/' + folderName);
    const QString folder = root.filePath(folderName);
    QDir().mkpath(folder);
    for (const QString &name : sample.entryList(QDir::Files)) {
        const QString copy = QDir(folder).filePath(name);
        if (!QFile::copy(sample.filePath(name), copy))
            return QString();
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    return folder;
}

} // namespace lm::test
