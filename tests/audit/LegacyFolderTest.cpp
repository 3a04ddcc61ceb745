/*
 * These tests cover converting a legacy audit folder. They check reading the fixed-size
 * general-info record and turning legacy penalty and tax-paid file names into new names. They also
 * check converting each kind of file, and converting the whole folder in one call. The fixture
 * copies the legacy test files into a fresh "Tillman.AUD" folder beside an empty state system
 * folder, points the default tables at the shipped ones, and builds a TAudit on that folder. Tests
 * then call either the single steps or ConvertLegacyFolder. Each captures errors and warnings with
 * RecordingMessages and checks which files are kept, made or removed.
 */
#include "audit/Audit.h"
#include "audit/LegacyFolder.h"
#include "common/Dates.h"
#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace lm {
namespace {

// LM_TEST_DATA is a build-time macro giving the test data root; every test reads or copies its
// legacy files from here.
const QString kLegacyData = QStringLiteral(LM_TEST_DATA "/audit/data/legacy");

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one instead of stopping the test here.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rows are numbered from 1 to RowCount, so an empty schedule gives an empty list.
QStringList Column(const TSchedule &schedule, int col)
{
    QStringList texts;
    for (int row = 1; row <= schedule.RowCount(); ++row)
        texts << schedule.GetCellText(col, row);
    return texts;
}

TEST(LegacyGeneralInfo, ReadsEveryFieldWithinItsSize)
{
    const auto info = ReadLegacyGeneralInfo(Bytes(kLegacyData + "/GNRLINFO.DAT"));
    ASSERT_TRUE(info);
    // fromUtf8 is needed because the expected name holds a non-ASCII letter, so the reader must
    // decode the record's bytes to that same character.
    EXPECT_EQ(info->LegalName, QString::fromUtf8("Tillman & Söhne Supply"));
    EXPECT_EQ(info->Dba, u"Tillman Supply");
    EXPECT_EQ(info->MailingAddress2, u"Corran, ST 40112");
    EXPECT_EQ(info->RecordLocation1, u"12 Mill Road");
    EXPECT_EQ(info->Title, u"Controller");
    // The fax's length byte claims 200 characters: the field holds 20.
    EXPECT_EQ(info->Fax, u"555-0143 ext 1234567");
    EXPECT_EQ(info->AuditorName1, u"R. Okafor");
    EXPECT_EQ(info->BeginningPeriods[0], u"01/01/96");
    EXPECT_EQ(info->EndingPeriods[2], u"06/30/98");
    // A period slot the record leaves blank reads as a null QString.
    EXPECT_EQ(info->BeginningPeriods[1], QString());
    EXPECT_EQ(info->InterestDate, u"06/30/99");
    EXPECT_EQ(info->Fein, u"41-0000017");
    EXPECT_EQ(info->SicCode, u"5251");
    EXPECT_EQ(info->TypeOfBusiness, u"Hardware store");
}

// The record must be exactly 660 bytes and keep its signature bytes. One byte less, one byte more,
// no bytes, a changed byte 5 and a first byte of 29 are each refused.
TEST(LegacyGeneralInfo, WrongSizeOrSignatureIsNoGeneralInfo)
{
    const QByteArray good = Bytes(kLegacyData + "/GNRLINFO.DAT");
    ASSERT_EQ(good.size(), 660);
    QByteArray otherSignature = good;
    otherSignature[5] = 'g';
    QByteArray shorterSignature = good;
    shorterSignature[0] = char(29);
    // The streamed size tells which of the five inputs was accepted when one fails.
    for (const QByteArray &bytes : {good.left(659), good + '\0', QByteArray(), otherSignature, shorterSignature})
        EXPECT_FALSE(ReadLegacyGeneralInfo(bytes)) << bytes.size();
}

// As these cases show, the first two letters pick the tax, case aside. A rest starting "DEFAUL"
// (also "default") adds nothing, while any other rest is added in brackets, as in "Sales Tax
// [CITY]". An empty rest adds nothing, and an unknown prefix gives "Unknown".
TEST(LegacyNames, FilingDetailAndTaxPaidNames)
{
    const struct
    {
        const char *file;
        const char *name;
    } penalties[] = {
        {"SADEFAUL.PEN", "Sales Tax"},          {"sadefault.pen", "Sales Tax"},
        {"SACITY.PEN", "Sales Tax [CITY]"},     {"SU.PEN", "Seller's Use Tax"},
        {"CUDEFAUL.PEN", "Consumer's Use Tax"}, {"RE1.PEN", "Rental Tax [1]"},
        {"LODEFAUL.PEN", "Lodging Tax"},        {"UTDEFAUL.PEN", "Utility Tax"},
        {"O1DEFAUL.PEN", "Other"},              {"O2DEFAUL.PEN", "Other 2"},
        {"XXDEFAUL.PEN", "Unknown"},            {"XXTOWN.PEN", "Unknown [TOWN]"},
    };
    for (const auto &c : penalties)
        EXPECT_EQ(LegacyFilingDetailName(QString::fromLatin1(c.file)), QString::fromLatin1(c.name)) << c.file;

    // The code is what follows "TP" once a leading digit or X is dropped: TP1CITY gives CITY and
    // TPXCORCO gives CORCO. It is upper-cased, and a bare "TP.DAT" gives an empty code.
    const struct
    {
        const char *file;
        const char *code;
    } taxPaid[] = {{"TPSTATE.DAT", "STATE"}, {"tpstate.dat", "STATE"}, {"TP1CITY.DAT", "CITY"},
                   {"TPXCORCO.DAT", "CORCO"}, {"TP.DAT", ""}};
    for (const auto &c : taxPaid)
        EXPECT_EQ(LegacyTaxPaidCode(QString::fromLatin1(c.file)), QString::fromLatin1(c.code)) << c.file;
}

// A copy of the legacy fixture folder as "Tillman.AUD", and a state system
// folder that takes its templates from the shipped default tables.
class LegacyFolderTest : public ::testing::Test
{
protected:
    // SetStateSystemFolder and SetDefaultTablesFolder set process-wide folders, which TearDown
    // clears again so they do not carry into later tests.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        // With && a failed "ST" skips the second mkdir, and either failure stops the test.
        ASSERT_TRUE(root.mkdir("ST") && root.mkdir("Tillman.AUD"));
        SetStateSystemFolder(root.filePath("ST"));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        m_folder = root.filePath("Tillman.AUD");
        const QDir data(kLegacyData);
        // Only regular files are copied, so any subfolder of the fixture data is left out.
        for (const QString &name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), FolderFile(name)));
        // The audit is made after the copies, so it opens a folder that already holds every legacy
        // file.
        m_audit = std::make_unique<TAudit>(m_folder);
        // Configuration is reset for each test, and UseBackups is turned off for every test.
        Configuration().Reset();
        Configuration().SetChecked("UseBackups", false);
    }

    void TearDown() override
    {
        Configuration().Reset();
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
    }

    QString FolderFile(const QString &name) const { return QDir(m_folder).filePath(name); }
    // The ASSERT inside this void helper returns only from the helper, so the calling test carries
    // on if the open fails.
    void WriteNotes(const QByteArray &bytes) const
    {
        QFile file(FolderFile("Notes.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<TAudit> m_audit;
};

TEST_F(LegacyFolderTest, AccountsWithPeriodsBecomeAudits)
{
    const auto info = ReadLegacyGeneralInfo(Bytes(FolderFile("GNRLINFO.DAT")));
    ASSERT_TRUE(info);
    // Account lines are found by position: this makes 170 empty entries, and only indices 20, 60
    // and 160 carry license numbers.
    QStringList lines(170);
    lines[20] = "SA-10442";
    lines[60] = "CU-20931";
    lines[160] = "OT-2";
    // Four audits come out in the order shown. "Other" has a period but no line, so its License
    // Number stays empty, while index 160 fills "Other 2".
    ApplyLegacyGeneralInfo(*m_audit, *info, lines);

    EXPECT_EQ(m_audit->GetTaxpayerField("Taxpayer ID"), u"41-0000017");
    // Taxpayer ID and FEIN both take the record's FEIN.
    EXPECT_EQ(m_audit->GetTaxpayerField("FEIN"), u"41-0000017");
    // Folder ID is the folder's name without ".AUD".
    EXPECT_EQ(m_audit->GetTaxpayerField("Folder ID"), u"Tillman");
    EXPECT_EQ(m_audit->GetTaxpayerField("Contact Person"), u"Ada Tillman");
    ASSERT_EQ(m_audit->AuditCount(), 4);
    EXPECT_EQ(m_audit->AuditName(0), u"Sales Tax");
    EXPECT_EQ(m_audit->AuditName(1), u"Consumer's Use Tax");
    EXPECT_EQ(m_audit->AuditName(2), u"Other");
    EXPECT_EQ(m_audit->AuditName(3), u"Other 2");
    const struct
    {
        const char *audit;
        const char *field;
        const char *value;
    } fields[] = {
        {"Sales Tax", "Tax Type", "Sales Tax"},
        {"Sales Tax", "License Number", "SA-10442"},
        {"Sales Tax", "Business Name", "Tillman Supply"},
        {"Sales Tax", "Location Address 1", "12 Mill Road"},
        {"Sales Tax", "Within City Limits", "Y"},
        {"Sales Tax", "Beginning Period", "01/01/96"},
        {"Sales Tax", "Ending Period", "12/31/98"},
        {"Sales Tax", "Reporting Interval", "Monthly"},
        {"Sales Tax", "Interest Date", "06/30/99"},
        {"Sales Tax", "Auditor Name 2", "J. Lind"},
        {"Sales Tax", "SIC Code", "5251"},
        {"Sales Tax", "Location ID", ""},
        {"Consumer's Use Tax", "License Number", "CU-20931"},
        {"Consumer's Use Tax", "Beginning Period", "07/01/96"},
        {"Other", "License Number", ""},
        {"Other 2", "License Number", "OT-2"},
    };
    for (const auto &f : fields)
        EXPECT_EQ(m_audit->GetAuditField(f.audit, f.field), QString::fromUtf8(f.value)) << f.audit << ' ' << f.field;
}

// Each converted .PEN file is deleted and written again as a .PER schedule named by
// LegacyFilingDetailName, so SACITY.PEN becomes "Sales Tax [CITY].PER".
TEST_F(LegacyFolderTest, PenaltyFilesBecomeFilingDetail)
{
    test::RecordingMessages msgs;
    ASSERT_TRUE(ConvertLegacyFilingDetail(*m_audit, FolderFile("SADEFAUL.PEN")));
    ASSERT_TRUE(ConvertLegacyFilingDetail(*m_audit, FolderFile("SACITY.PEN")));
    EXPECT_TRUE(msgs.errors.isEmpty()) << msgs.errors.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(FolderFile("SADEFAUL.PEN")));
    EXPECT_TRUE(QFile::exists(FolderFile("Sales Tax [CITY].PER")));

    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(FolderFile("Sales Tax.PER")));
    EXPECT_EQ(schedule.ColumnHeading(1), u"Last Day of Period");
    EXPECT_EQ(schedule.ColumnHeading(2), u"Due Date");
    EXPECT_EQ(schedule.ColumnHeading(3), u"Date Filed");
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(schedule.ColumnType(col), ctDate) << col;
    // A width of 10 fits a date written "mm/dd/yyyy", which is 10 characters.
    EXPECT_EQ(schedule.Width(2), 10);
    // The second period ends 02/29/1996, a real date since 1996 is a leap year.
    EXPECT_EQ(Column(schedule, 1), QStringList({"01/31/1996", "02/29/1996"}));
    // The due dates were text: they are dates now.
    EXPECT_EQ(FormatDate(schedule.GetDate(2, 2), "mm/dd/yyyy"), u"03/20/1996");
    EXPECT_EQ(FormatDate(schedule.GetDate(3, 2), "mm/dd/yyyy"), u"04/02/1996");
    // Column 4 keeps its number: row 2 holds 12.5.
    EXPECT_EQ(schedule.GetCellValue(4, 2), 12.5L);
}

// Each tax-paid file adds one "Tax Paid|<code>" column to the .TPD schedule of every tax with
// amounts in it. STATE is converted first and lands in column 2, and CITY lands in column 3;
// column 1 holds the period end dates.
TEST_F(LegacyFolderTest, TaxPaidFilesBecomeOneColumnPerCodeAndAccount)
{
    test::RecordingMessages msgs;
    ASSERT_TRUE(ConvertLegacyTaxPaid(*m_audit, FolderFile("TPSTATE.DAT")));
    ASSERT_TRUE(ConvertLegacyTaxPaid(*m_audit, FolderFile("TP1CITY.DAT")));
    EXPECT_TRUE(msgs.errors.isEmpty()) << msgs.errors.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(FolderFile("TPSTATE.DAT")));
    EXPECT_FALSE(QFile::exists(FolderFile("TP1CITY.DAT")));
    // Seller's Use Tax had no amounts.
    EXPECT_FALSE(QFile::exists(FolderFile("Seller's Use Tax.TPD")));

    TSchedule sales;
    ASSERT_TRUE(sales.LoadFromFile(FolderFile("Sales Tax.TPD")));
    EXPECT_EQ(sales.Title(), u"Tax Paid Credits FOR Sales Tax");
    ASSERT_EQ(sales.ColCount(), 3);
    EXPECT_EQ(sales.ColumnHeading(2), u"Tax Paid|STATE");
    EXPECT_EQ(sales.ColumnHeading(3), u"Tax Paid|CITY");
    EXPECT_EQ(sales.Significance(3), csTaxCredit);
    EXPECT_EQ(Column(sales, 1), QStringList({"01/31/1996", "02/29/1996"}));
    EXPECT_EQ(sales.GetCellValue(2, 2), 80.5L);
    EXPECT_EQ(sales.GetCellValue(3, 1), 10);

    TSchedule use;
    ASSERT_TRUE(use.LoadFromFile(FolderFile("Consumer's Use Tax.TPD")));
    // Consumer's Use Tax had amounts only under one code, so it has one date column and one code
    // column.
    ASSERT_EQ(use.ColCount(), 2);
    EXPECT_EQ(use.GetCellValue(2, 1), 7.25L);
}

// Appending one byte makes GNRLINFO.DAT 661 bytes, which fails the size check. The run stops with
// one error before TAXPAYER.INI is written or any legacy file is removed.
TEST_F(LegacyFolderTest, AWrongGeneralInfoConvertsNothing)
{
    QFile file(FolderFile("GNRLINFO.DAT"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    test::RecordingMessages msgs;
    EXPECT_FALSE(m_audit->ConvertLegacyFolder());
    EXPECT_EQ(msgs.errors.size(), 1);
    EXPECT_FALSE(QFile::exists(FolderFile("TAXPAYER.INI")));
    EXPECT_TRUE(QFile::exists(FolderFile("SADEFAUL.PEN")));
    EXPECT_TRUE(QFile::exists(FolderFile("GNRLINFO.DAT")));
}

// A full run copies every legacy file byte for byte into "LM30 Version Backup". It leaves only
// new-format files in the folder and turns GNRLNOTE.DAT into Notes.TXT unchanged.
TEST_F(LegacyFolderTest, TheWholeFolderIsConverted)
{
    test::RecordingMessages msgs;
    ASSERT_TRUE(m_audit->ConvertLegacyFolder());
    EXPECT_TRUE(msgs.errors.isEmpty()) << msgs.errors.join(u'\n').toStdString();

    // The backup holds every old file as it was.
    const QDir data(kLegacyData);
    const QDir backup(FolderFile("LM30 Version Backup"));
    for (const QString &name : data.entryList(QDir::Files))
        EXPECT_EQ(Bytes(backup.filePath(name)), Bytes(data.filePath(name))) << name.toStdString();

    // QDir::Files lists no folders, so the backup folder does not appear among the files left.
    QStringList left = QDir(m_folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"Consumer's Use Tax.TPD", "Notes.TXT", "Sales Tax [CITY].PER", "Sales Tax.PER",
                                 "Sales Tax.TPD", "TAXPAYER.INI"}))
        << left.join(", ").toStdString();
    EXPECT_EQ(Bytes(FolderFile("Notes.TXT")), Bytes(data.filePath("GNRLNOTE.DAT")));
    // The notes keep their CR LF line ends.
    EXPECT_EQ(m_audit->Notes(), u"Records kept in the back office.\r\nCall before visiting.\r\n");

    // A fresh TAudit loading the folder shows the fields were written to disk and not only held in
    // memory.
    TAudit reloaded(m_folder);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetTaxpayerField("Legal Name"), QString::fromUtf8("Tillman & Söhne Supply"));
    ASSERT_EQ(reloaded.AuditCount(), 4);
    EXPECT_EQ(reloaded.GetAuditField("Sales Tax", "License Number"), u"SA-10442");
}

// Files that fail to convert stay in place, and a single warning ends with their names, each after
// CR LF, in this order. A Notes.TXT already present is replaced by the legacy notes.
TEST_F(LegacyFolderTest, FilesThatCannotBeConvertedAreKeptAndNamedOnce)
{
    test::RecordingMessages msgs;
    for (const char *name : {"SABAD.PEN", "TPXBAD.DAT"}) {
        QFile file(FolderFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a schedule");
    }
    WriteNotes("notes of the new format");
    ASSERT_TRUE(m_audit->ConvertLegacyFolder());
    ASSERT_EQ(msgs.warnings.size(), 1);
    EXPECT_TRUE(msgs.warnings[0].endsWith(":\r\nSABAD.PEN\r\nTPXBAD.DAT")) << msgs.warnings[0].toStdString();
    EXPECT_TRUE(QFile::exists(FolderFile("SABAD.PEN")));
    EXPECT_TRUE(QFile::exists(FolderFile("TPXBAD.DAT")));
    // The old notes took the place of the new ones in one rename.
    EXPECT_EQ(Bytes(FolderFile("Notes.TXT")), Bytes(kLegacyData + "/GNRLNOTE.DAT"));
    EXPECT_FALSE(QFile::exists(FolderFile("GNRLNOTE.DAT")));
}

TEST_F(LegacyFolderTest, NotesThatCannotBeReadStopTheConversion)
{
    test::RecordingMessages msgs;
    QFile notes(FolderFile("Notes.TXT"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.resize(TIniFile::kMaxFileSize + 1));
    notes.close();
    EXPECT_FALSE(m_audit->ConvertLegacyFolder());
    ASSERT_EQ(msgs.errors.size(), 1);
    EXPECT_TRUE(msgs.errors[0].contains("Notes.TXT")) << msgs.errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(FolderFile("TAXPAYER.INI")));
    EXPECT_EQ(QFileInfo(FolderFile("Notes.TXT")).size(), TIniFile::kMaxFileSize + 1);
}

// When the backup folder already exists the run still succeeds but copies nothing into it.
TEST_F(LegacyFolderTest, AnExistingBackupIsLeftAsItIs)
{
    ASSERT_TRUE(QDir(m_folder).mkdir("LM30 Version Backup"));
    ASSERT_TRUE(m_audit->ConvertLegacyFolder());
    EXPECT_TRUE(QDir(FolderFile("LM30 Version Backup")).isEmpty());
}

} // namespace
} // namespace lm
