/*
 * Tests two things: how the documents-folder placeholder in a stored data location is expanded,
 * and TDataLocationHistory, which lists folders newest first, keeps each one once and holds at
 * most kMaxEntries of them.
 */
#include "shell/DataLocation.h"

#include <gtest/gtest.h>

using namespace lm;

TEST(DataLocationTest, TheDocumentsPlaceholderIsReplacedInEitherSpelling)
{
    const QString docs = QStringLiteral("/home/ann/Documents");
    const struct
    {
        const char *given;
        const char *expected;
    } cases[] = {
        {"%MyDocuments%\\Audits", "/home/ann/Documents/Audits"},
        {"%MyDocuments\\Audits", "/home/ann/Documents/Audits"},
        {"%mydocuments%\\Audits\\2024", "/home/ann/Documents/Audits/2024"},
        {"%MyDocuments%/Audits", "/home/ann/Documents/Audits"},
        {"/srv/audits", "/srv/audits"},
        {"", ""},
    };
    // The placeholder matches with or without its closing percent sign and in any letter case, and
    // backslashes after it become slashes. A path without the placeholder, or an empty string,
    // comes back unchanged.
    for (const auto &item : cases)
        EXPECT_EQ(ExpandDataLocation(QString::fromUtf8(item.given), docs), QString::fromUtf8(item.expected))
            << item.given;
}

TEST(DataLocationTest, TheSameFolderTwiceLeavesOneEntryAtTheTop)
{
    TDataLocationHistory history;
    history.Add(QStringLiteral("/a"));
    history.Add(QStringLiteral("/b"));
    // Adding a folder that is already listed moves it to the front instead of adding a second
    // entry.
    history.Add(QStringLiteral("/a"));
    EXPECT_EQ(history.Items(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
}

TEST(DataLocationTest, TheEleventhFolderDropsTheOldest)
{
    TDataLocationHistory history;
    for (int i = 1; i <= 11; ++i)
        history.Add(QStringLiteral("/f%1").arg(i));
    // These expectations hold only when kMaxEntries is 10. Eleven adds leave /f11 first and /f2
    // last, with /f1 dropped.
    ASSERT_EQ(history.Items().size(), TDataLocationHistory::kMaxEntries);
    EXPECT_EQ(history.Items().first(), QStringLiteral("/f11"));
    EXPECT_EQ(history.Items().last(), QStringLiteral("/f2"));
}
