/*
 * Tests TKillFileList, which reads a list file in a folder and deletes the files it names there.
 * FileNameOfLine trims each line and keeps only its last path part, so each line names a file of
 * the folder itself. Process returns how many files it deleted and then removes the list. A list
 * over kMaxListSize, or no list at all, leaves the folder as it was.
 */
#include "shell/KillFileList.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using lm::TKillFileList;

namespace {

TEST(KillFileList, LineNamesAFileOfTheFolderOnly)
{
    // Either separator is accepted. A line that ends in ".", ".." or a separator leaves no name,
    // and so does an empty or blank line.
    const struct
    {
        const char *line;
        const char *name;
    } cases[] = {
        {"Old Rates.tab", "Old Rates.tab"},
        {"  Old Rates.tab  ", "Old Rates.tab"},
        {"..\\x", "x"},
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"C:\\Levymarch\\AZ\\Old.STF", "Old.STF"},
        {"Attachments/Letter.rtf", "Letter.rtf"},
        {".", ""},
        {"..", ""},
        {"sub\\..", ""},
        {"", ""},
        {"   ", ""},
        {"Attachments\\", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKillFileList::FileNameOfLine(QString::fromLatin1(c.line)), QLatin1String(c.name)) << c.line;
}

// Makes a one-byte file at path, creating its folders first.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(KillFileList, DeletesTheNamedFilesOfTheFolderAndThenItself)
{
    QTemporaryDir root;
    const QDir outside(root.path());
    const QDir state(root.filePath(QStringLiteral("AZ")));
    for (const char *name : {"Old Rates.tab", "OLD.STF", "Keep.tab", "Attachments/Letter.rtf", "Letter.rtf"})
        Touch(state.filePath(QLatin1String(name)));
    Touch(outside.filePath(QStringLiteral("x")));
    Touch(outside.filePath(QStringLiteral("passwd")));
    QFile list(state.filePath(QStringLiteral("killfilelist.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Ten CR LF lines: two present names (old.stf matches OLD.STF in another case), two outside
    // paths that reduce to x and passwd, dot entries, the sub-folder's own name, a sub-folder path
    // and a missing name.
    list.write("Old Rates.tab\r\nold.stf\r\n..\\x\r\n/etc/passwd\r\n../passwd\r\n.\r\n..\r\n"
               "Attachments\r\nAttachments\\Letter.rtf\r\nMissing.tab\r\n");
    list.close();

    // Three deletions: Old Rates.tab, OLD.STF and Letter.rtf. The names x and passwd are not in
    // the folder, Attachments is a folder, and Missing.tab does not exist.
    EXPECT_EQ(TKillFileList(state.path()).Process(), 3);

    EXPECT_FALSE(QFile::exists(state.filePath(QStringLiteral("Old Rates.tab"))));
    EXPECT_FALSE(QFile::exists(state.filePath(QStringLiteral("OLD.STF"))));
    // "Attachments\Letter.rtf" names the folder's own Letter.rtf, never the sub-folder's.
    EXPECT_FALSE(QFile::exists(state.filePath(QStringLiteral("Letter.rtf"))));
    EXPECT_TRUE(QFile::exists(state.filePath(QStringLiteral("Attachments/Letter.rtf"))));
    EXPECT_TRUE(QFile::exists(state.filePath(QStringLiteral("Keep.tab"))));
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("x"))));
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("passwd"))));
    EXPECT_TRUE(QFile::exists(QStringLiteral("/etc/passwd")));
    // After the pass, the list file itself is gone.
    EXPECT_FALSE(QFile::exists(list.fileName()));
}

TEST(KillFileList, ListTooLongToReadWholeDeletesNothingAndStays)
{
    QTemporaryDir root;
    // Records the errors Process reports, so the test can check them.
    lm::test::RecordingMessages messages;
    Touch(root.filePath(QStringLiteral("Old Rates.tab")));
    // The list's name differs in case from the one above and is still read, as the error naming it
    // shows.
    const QString listPath = root.filePath(QStringLiteral("KillFileList.TXT"));
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Old Rates.tab\r\n");
    // The rest of the list lies beyond what is read.
    ASSERT_TRUE(list.resize(TKillFileList::kMaxListSize + 1));
    list.close();

    // Nothing is deleted, the list keeps its full size, and exactly one error names it.
    EXPECT_EQ(TKillFileList(root.path()).Process(), 0);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Old Rates.tab"))));
    EXPECT_EQ(QFileInfo(listPath).size(), TKillFileList::kMaxListSize + 1);
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].contains(listPath));
}

TEST(KillFileList, NoListNoChange)
{
    QTemporaryDir root;
    Touch(root.filePath(QStringLiteral("Keep.tab")));
    EXPECT_EQ(TKillFileList(root.path()).Process(), 0);
    // An empty folder path also returns 0.
    EXPECT_EQ(TKillFileList(QString()).Process(), 0);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Keep.tab"))));
}

} // namespace
