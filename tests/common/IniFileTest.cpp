/*
 * Checks TIniFile, which keeps sections and keys in file order and finds both by any case. It
 * reads from bytes or a file and writes CR LF lines with a blank line between sections. Save goes
 * through the temporary-file commit, and Load tells a missing file apart from one too large to
 * read. Characters that would break a line are written as blanks, and one pair of surrounding
 * quotes is dropped from a value when it is read.
 */
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lm;

TEST(IniFile, ReadsWindowsTextAndFindsNamesWhateverTheirCase)
{
    // As another program writes it: CR LF, a comment, blanks around "=", Windows-1252 text,
    // a key and a section repeated, a line without "=" and a bare LF line end.
    const QByteArray bytes = "; written by hand\r\n"
                             "[General Information]\r\n"
                             "legal name = Caf\xe9 Ol\xe9  \r\n"
                             "DBA=\r\n"
                             "garbage line\r\n"
                             "Legal Name=second\n"
                             "[SALES]\r\n"
                             "Tax Type=Sales Tax\r\n"
                             "[general information]\r\n"
                             "Fax=555-0100\r\n";
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    // A repeated section keeps its first spelling and place; the later block adds its keys to it.
    EXPECT_EQ(ini.Sections(), (QStringList{"General Information", "SALES"}));
    // The value is trimmed and read as Windows-1252, and of the repeated Legal Name key the first
    // value wins.
    EXPECT_EQ(ini.Value("GENERAL INFORMATION", "Legal Name"), QString::fromUtf8("Café Olé"));
    EXPECT_TRUE(ini.HasKey("general information", "dba"));
    // An empty value still counts as present, so the fallback applies only to an absent key or
    // section.
    EXPECT_EQ(ini.Value("General Information", "DBA", "fallback"), "");
    EXPECT_EQ(ini.Value("General Information", "Fax"), "555-0100");
    EXPECT_EQ(ini.Value("General Information", "Telephone", "none"), "none");
    EXPECT_EQ(ini.Value("Missing", "Tax Type", "none"), "none");
}

TEST(IniFile, WritesInOrderWithCrLfAndReplacesInPlace)
{
    TIniFile ini;
    ini.SetValue("Configuration", "State", "Arizona");
    ini.SetValue("Configuration", "UseBackups", "Y");
    ini.SetValue("MainForm", "Explorer", "185");
    ini.SetValue("configuration", "STATE", "Ohio");
    // Setting a key again, in any case, replaces its value in place and keeps the first spelling,
    // State rather than STATE.
    EXPECT_EQ(ini.ToBytes(), QByteArray("[Configuration]\r\nState=Ohio\r\nUseBackups=Y\r\n\r\n[MainForm]\r\nExplorer=185\r\n"));

    ini.EraseSection("CONFIGURATION");
    ini.DeleteKey("MainForm", "explorer");
    // Deleting a section's last key leaves its empty header; only EraseSection removes the
    // section.
    EXPECT_EQ(ini.ToBytes(), QByteArray("[MainForm]\r\n"));
}

TEST(IniFile, SavesThroughItsTemporaryFileAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TAXPAYER.INI");
    TIniFile ini;
    ini.SetValue("General Information", "Legal Name", QString::fromUtf8("Zoë’s Diner"));
    ASSERT_TRUE(ini.Save(path));
    EXPECT_FALSE(QFile::exists(path + ".LM$"));

    TIniFile back;
    ASSERT_EQ(back.Load(dir.filePath("taxpayer.ini")), TIniFile::TLoad::Loaded); // found whatever the case
    EXPECT_EQ(back.Value("General Information", "Legal Name"), QString::fromUtf8("Zoë’s Diner"));
    EXPECT_EQ(back.Load(dir.filePath("missing.ini")), TIniFile::TLoad::Missing);
    // A failed Load empties the object of what the earlier Load read.
    EXPECT_TRUE(back.Sections().isEmpty());

    // Too large to be an INI file: told apart from a missing one.
    QFile large(dir.filePath("large.ini"));
    // resize alone makes a file one byte past kMaxFileSize.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(TIniFile::kMaxFileSize + 1));
    large.close();
    EXPECT_EQ(back.Load(large.fileName()), TIniFile::TLoad::Unreadable);

    // An existing file in another case is the one replaced, not joined by a second one.
    ASSERT_TRUE(back.Save(dir.filePath("Taxpayer.ini")));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.ini"}, QDir::Files, QDir::Name), QStringList({"TAXPAYER.INI", "large.ini"}));
}

TEST(IniFile, WhatWouldBreakALineIsWrittenAsABlankAndQuotesAreNotPartOfAValue)
{
    TIniFile ini;
    ini.SetValue("SALES]\r\n[X", "Legal\nName=", "Rev\r\n[FileAssociation]\r\nAskForAssociations=Y");
    EXPECT_EQ(ini.ToBytes(), QByteArray("[SALES  [X]\r\nLegal Name=Rev [FileAssociation] AskForAssociations=Y\r\n"));
    // Value applies the same cleaning to the names it is given, so the raw names still find the
    // entry.
    EXPECT_EQ(ini.Value("SALES]\r\n[X", "Legal\nName="), "Rev [FileAssociation] AskForAssociations=Y");

    ini.LoadFromBytes("[Configuration]\r\nReportHeading1=\"STATE REVENUE\"\r\nA='x'\r\nB=\"half\r\nC=\"a\" and \"b\"\r\n");
    EXPECT_EQ(ini.Value("Configuration", "ReportHeading1"), "STATE REVENUE");
    EXPECT_EQ(ini.Value("Configuration", "A"), "x");
    EXPECT_EQ(ini.Value("Configuration", "B"), "\"half");
    // Quotes are dropped only as a matching pair around the whole value: an unclosed quote stays,
    // and inner quotes stay once the outer pair is removed.
    EXPECT_EQ(ini.Value("Configuration", "C"), "a\" and \"b");
}

// Removing keys and sections keeps the order of the rest and finds each of them
// again, by any case; a key added after a removal goes to the end.
TEST(IniFile, RemovalsKeepOrderAndLookUps)
{
    TIniFile ini;
    ini.LoadFromBytes("[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\nK2=again\r\n[B]\r\nx=9\r\n[C]\r\ny=8\r\n");
    ini.DeleteKey("a", "K1");
    ini.EraseSection("b");
    ini.SetValue("A", "k4", "4");
    ini.SetValue("A", "k3", "three");
    ini.SetValue("D", "z", "7");
    EXPECT_EQ(ini.Sections(), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(ini.Keys("A"), (QStringList{"k2", "k3", "k4"}));
    // K2=again repeats k2, and the first value is kept.
    EXPECT_EQ(ini.Value("a", "K2"), "2");
    EXPECT_EQ(ini.Value("A", "k3"), "three");
    EXPECT_EQ(ini.Value("c", "Y"), "8");
    EXPECT_EQ(ini.Value("B", "x", "gone"), "gone");
    EXPECT_FALSE(ini.HasKey("A", "k1"));
    EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\nk2=2\r\nk3=three\r\nk4=4\r\n\r\n[C]\r\ny=8\r\n\r\n[D]\r\nz=7\r\n"));
}

TEST(IniFile, CheckBoxTexts)
{
    for (const char *yes : {"Y", "yes", "X", "x", "T", "true", "1"})
        EXPECT_TRUE(IsTrueText(yes)) << yes;
    // Leading blanks are not trimmed, so ' Y' is false.
    for (const char *no : {"", "N", "no", "0", "F", " Y"})
        EXPECT_FALSE(IsTrueText(no)) << no;
}
