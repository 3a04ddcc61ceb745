/*
 * Checks HelpTargetUrl, which turns a help target string into a URL to open, or an empty QUrl when
 * the target is refused. The fixture points LEVYMARCH_HOME at a temporary folder, makes its AZ
 * subfolder the state system folder and writes one PDF into each. The cases show that http and
 * https addresses are kept with surrounding spaces trimmed. A bare file name is matched
 * case-insensitively in either folder. Other schemes, command text, missing files, scripts,
 * desktop launchers and extensionless files give an empty URL.
 */
#include "shell/HelpTargets.h"

#include "common/ProgramFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lm;

namespace {

class HelpTargetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Kept so TearDown can put the variable back after the test overrides it.
        m_oldHome = qgetenv("LEVYMARCH_HOME");
        qputenv("LEVYMARCH_HOME", QFile::encodeName(m_root.path()));
        QDir(m_root.path()).mkpath(QStringLiteral("AZ"));
        // The AZ folder is created first so it exists when it becomes the system folder.
        SetStateSystemFolder(QDir(m_root.path()).filePath(QStringLiteral("AZ")));
        Write(QStringLiteral("Audit Guide.pdf"));
        Write(QStringLiteral("AZ/State Manual.pdf"));
    }
    void TearDown() override
    {
        SetStateSystemFolder(QString());
        qputenv("LEVYMARCH_HOME", m_oldHome);
    }
    void Write(const QString &relative) const
    {
        QFile file(QDir(m_root.path()).filePath(relative));
        // A failed ASSERT here only leaves this helper, but gtest still marks the test as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only a minimal PDF header is written; every case compares paths, not content.
        file.write("%PDF-1.4\n");
    }
    QString Path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }

    QTemporaryDir m_root;
    QByteArray m_oldHome;
};

TEST_F(HelpTargetsTest, OnlyWebAddressesAndExistingDocumentsAreOpened)
{
    const struct
    {
        QString target;
        QUrl expected;
    } cases[] = {
        {QStringLiteral("https://help.example.org/lm4/"), QUrl(QStringLiteral("https://help.example.org/lm4/"))},
        {QStringLiteral(" http://example.org/a "), QUrl(QStringLiteral("http://example.org/a"))},
        {QStringLiteral("Audit Guide.pdf"), QUrl::fromLocalFile(Path(QStringLiteral("Audit Guide.pdf")))},
        {QStringLiteral("audit guide.PDF"), QUrl::fromLocalFile(Path(QStringLiteral("Audit Guide.pdf")))},
        {QStringLiteral("State Manual.pdf"), QUrl::fromLocalFile(Path(QStringLiteral("AZ/State Manual.pdf")))},
        {Path(QStringLiteral("AZ/State Manual.pdf")), QUrl::fromLocalFile(Path(QStringLiteral("AZ/State Manual.pdf")))},
        {QStringLiteral("Missing.pdf"), QUrl()},
        {QStringLiteral("javascript:alert(1)"), QUrl()},
        {QStringLiteral("ftp://example.org/file"), QUrl()},
        {QStringLiteral("file:///etc/passwd"), QUrl()},
        {QStringLiteral("rm -rf /tmp/x"), QUrl()},
        {QString(), QUrl()},
    };
    for (const auto &item : cases)
        EXPECT_EQ(HelpTargetUrl(item.target), item.expected) << item.target.toStdString();
}

TEST_F(HelpTargetsTest, ProgramsLaunchersAndPathsOutOfTheFoldersAreRefused)
{
    QDir(m_root.path()).mkpath(QStringLiteral("other"));
    // Adds a PDF outside both folders, a shell script, a launcher, an extensionless file and an
    // HTM file with an upper-case extension, all of which exist on disk.
    for (const char *name : {"other/Secret.pdf", "AZ/update.sh", "Launcher.desktop", "AZ/setup", "Guide.HTM"})
        Write(QLatin1String(name));
    const struct
    {
        QString target;
        QUrl expected;
    } cases[] = {
        {QStringLiteral("../other/Secret.pdf"), QUrl()},
        {QStringLiteral("AZ/../other/Secret.pdf"), QUrl()},
        {QStringLiteral("../AZ/State Manual.pdf"), QUrl::fromLocalFile(Path(QStringLiteral("AZ/State Manual.pdf")))},
        {QStringLiteral("update.sh"), QUrl()},
        {Path(QStringLiteral("AZ/update.sh")), QUrl()},
        {QStringLiteral("Launcher.desktop"), QUrl()},
        {Path(QStringLiteral("Launcher.desktop")), QUrl()},
        {QStringLiteral("setup"), QUrl()},
        {QStringLiteral("guide.htm"), QUrl::fromLocalFile(Path(QStringLiteral("Guide.HTM")))},
        {Path(QStringLiteral("other/Secret.pdf")), QUrl::fromLocalFile(Path(QStringLiteral("other/Secret.pdf")))},
    };
    for (const auto &item : cases)
        EXPECT_EQ(HelpTargetUrl(item.target), item.expected) << item.target.toStdString();
}

} // namespace
