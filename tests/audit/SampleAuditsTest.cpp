// The sample data location as the build makes it from resources/Sample Audits:
// the folders a new user opens first, so every audit must be complete and every
// schedule it uses must load and carry codes the default tables know.
#include "audit/AuditFields.h"
#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lm {
namespace {

// LM_SAMPLE_AUDITS is a build-time macro naming the sample data location.
const QString kSampleAudits = QStringLiteral(LM_SAMPLE_AUDITS);

// The folder's name, ending ".AUD", and its audit section names in the order they must follow the
// general section of TAXPAYER.INI.
struct TSampleFolder
{
    const char *folder;
    QStringList audits;
};

// These names must sort as the folders on disk do, since the first test compares them with a
// listing sorted by name.
const std::vector<TSampleFolder> kFolders = {
    {"Lakeshore Hospitality.AUD", {QStringLiteral("Sales Tax"), QStringLiteral("Lodgings Tax/0012")}},
    {"Prairie Hardware.AUD", {QStringLiteral("Consumers Use Tax")}},
};

// keys and values are parallel lists in file order; a repeated key is kept twice.
struct TRawSection
{
    QString name;
    QStringList keys;
    QStringList values;

    // An absent key gives index -1, and QStringList::value(-1) returns an empty string, so a
    // missing key reads as empty. With a repeated key the first one wins.
    QString Value(const QString &key) const { return values.value(keys.indexOf(key)); }
};

// An INI file read from its bytes, apart from the program's INI class, so that
// the check does not share that class's leniency. Every line must end in CR LF.
std::vector<TRawSection> ReadRawIni(const QString &path)
{
    QFile file(path);
    // gtest allows ASSERT only in functions returning void, so failures here are EXPECTs. A file
    // that cannot be opened reads as empty and gives no sections.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
    std::vector<TRawSection> sections;
    // Splitting on LF leaves one more piece after the last line end, which is empty when the file
    // ends in CR LF. For example "a\r\nb\r\n" splits into "a\r", "b\r" and "". An empty file gives
    // one empty piece, which removeLast also drops.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end
    for (const QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << path.toStdString() << ": a line without CR LF";
        // The CR is chopped only when present, so a line missing it is reported above but still
        // parsed. The bytes are decoded as Windows-1252.
        const QString text = FromWin1252(line.chopped(line.endsWith('\r') ? 1 : 0));
        // A stray CR inside a line, as in "a\rb\r\n", is also a failure.
        EXPECT_FALSE(text.contains(u'\r')) << path.toStdString();
        if (text.isEmpty())
            continue;
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            sections.push_back({text.mid(1, text.size() - 2), {}, {}});
            continue;
        }
        // A line with no '=' or with '=' first is a failure and is skipped, as is any key line
        // before the first section.
        const qsizetype equals = text.indexOf(u'=');
        EXPECT_GT(equals, 0) << path.toStdString() << ": " << text.toStdString();
        if (sections.empty() || equals <= 0)
            continue;
        // The key is not trimmed, so "Key = v" would store "Key " and fail the key-order
        // comparison.
        sections.back().keys.append(text.left(equals));
        sections.back().values.append(text.mid(equals + 1));
    }
    return sections;
}

// The field tables are numbered from 1, so this gives key(1) up to key(count).
QStringList Keys(QString (*key)(int), int count)
{
    QStringList keys;
    for (int field = 1; field <= count; ++field)
        keys.append(key(field));
    return keys;
}

QString FolderPath(const TSampleFolder &sample)
{
    return QDir(kSampleAudits).filePath(QString::fromLatin1(sample.folder));
}

// The codes and rate category letters of the default Tax Rates table.
struct TDefaultCodes
{
    QSet<QString> codes;
    QSet<QString> categories;
};

// Codes are trimmed and upper-cased so the row check can compare them without regard to case or
// spaces. A category is the upper-cased first letter of the heading of each csTaxCategory column.
TDefaultCodes DefaultCodes()
{
    TSchedule rates;
    EXPECT_TRUE(rates.LoadFromFile(QDir(QStringLiteral(LM_DEFAULT_FOLDER)).filePath(QStringLiteral("Tax Rates.tab"))));
    TDefaultCodes result;
    const int codeCol = rates.ColumnBySignificance(csTaxCode);
    for (int row = 1; row <= rates.RowCount(); ++row)
        result.codes.insert(rates.GetCellText(codeCol, row).trimmed().toUpper());
    for (int col = 1; col <= rates.ColCount(); ++col)
        if (rates.Significance(col) == csTaxCategory)
            result.categories.insert(rates.ColumnHeading(col).left(1).toUpper());
    return result;
}

TEST(SampleAuditsTest, TheDataLocationHoldsTheTwoFolders)
{
    QStringList expected;
    for (const TSampleFolder &sample : kFolders)
        expected.append(QString::fromLatin1(sample.folder));
    // Folders are listed sorted by name and joined with '|', so a mismatch prints both lists
    // whole.
    EXPECT_EQ(QDir(kSampleAudits).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).join(u'|').toStdString(),
              expected.join(u'|').toStdString());
}

TEST(SampleAuditsTest, TaxpayerIniHoldsEveryKeyInTableOrder)
{
    const QStringList taxpayerKeys = Keys(TaxpayerFieldKey, kTaxpayerFieldCount);
    const QStringList auditKeys = Keys(AuditFieldKey, kAuditFieldCount);
    for (const TSampleFolder &sample : kFolders) {
        SCOPED_TRACE(sample.folder);
        const std::vector<TRawSection> sections = ReadRawIni(QDir(FolderPath(sample)).filePath(QStringLiteral("TAXPAYER.INI")));
        // One general section plus one per audit, and nothing else.
        ASSERT_EQ(sections.size(), size_t(sample.audits.size() + 1));
        EXPECT_EQ(sections[0].name.toStdString(), kGeneralSection.toStdString());
        EXPECT_EQ(sections[0].keys.join(u'|').toStdString(), taxpayerKeys.join(u'|').toStdString());
        // The Folder ID must be the folder's name without ".AUD".
        EXPECT_EQ((sections[0].Value(QStringLiteral("Folder ID")) + QStringLiteral(".AUD")).toStdString(), sample.folder);
        for (qsizetype audit = 0; audit < sample.audits.size(); ++audit) {
            const TRawSection &section = sections[size_t(audit + 1)];
            EXPECT_EQ(section.name.toStdString(), sample.audits[audit].toStdString());
            EXPECT_EQ(section.keys.join(u'|').toStdString(), auditKeys.join(u'|').toStdString());
            // Each section's name must be what AuditNameOf builds from its Tax Type and Location
            // ID.
            EXPECT_EQ(AuditNameOf(section.Value(QStringLiteral("Tax Type")), section.Value(QStringLiteral("Location ID"))).toStdString(),
                      section.name.toStdString());
            EXPECT_TRUE(ReportingIntervals().contains(section.Value(QStringLiteral("Reporting Interval"))));
        }
    }
}

TEST(SampleAuditsTest, NotesAreWindowsText)
{
    for (const TSampleFolder &sample : kFolders) {
        QFile notes(QDir(FolderPath(sample)).filePath(QStringLiteral("Notes.TXT")));
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly)) << sample.folder;
        const QByteArray bytes = notes.readAll();
        EXPECT_FALSE(bytes.isEmpty()) << sample.folder;
        // A bare LF counts once for '\n' but not for "\r\n": "a\r\nb\n" gives 2 against 1, so the
        // counts match only when every LF follows a CR.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << sample.folder;
    }
}

// Each schedule an audit uses loads without a message, passes the check of the
// findings computation, holds only dates of the audit period, the audit's
// location, and tax codes and categories of the default tables; its formula
// columns hold what the formulas give.
TEST(SampleAuditsTest, EveryScheduleUsedLoadsAndFitsItsAudit)
{
    const TDefaultCodes defaults = DefaultCodes();
    // Stops at once if the default rates table gave no codes, before every row reports an unknown
    // code.
    ASSERT_FALSE(defaults.codes.isEmpty());
    for (const TSampleFolder &sample : kFolders) {
        const std::vector<TRawSection> sections = ReadRawIni(QDir(FolderPath(sample)).filePath(QStringLiteral("TAXPAYER.INI")));
        // Index 0 is the general section, so audits start at 1.
        for (size_t audit = 1; audit < sections.size(); ++audit) {
            const TRawSection &fields = sections[audit];
            // Empty pieces, such as after a trailing ';', are skipped, and an audit must list at
            // least one schedule.
            const QStringList used = fields.Value(QStringLiteral("Schedules Used")).split(u';', Qt::SkipEmptyParts);
            EXPECT_FALSE(used.isEmpty()) << fields.name.toStdString();
            const std::optional<double> begin = ParseDateText(fields.Value(QStringLiteral("Beginning Period")));
            const std::optional<double> end = ParseDateText(fields.Value(QStringLiteral("Ending Period")));
            ASSERT_TRUE(begin && end) << fields.name.toStdString();
            for (const QString &name : used) {
                SCOPED_TRACE(QStringLiteral("%1: %2").arg(fields.name, name).toStdString());
                const QString path = FindFileCaseless(QDir(FolderPath(sample)).filePath(name));
                ASSERT_TRUE(QFile::exists(path));
                // The recorder is made before this load, so only this schedule's messages are
                // checked.
                test::RecordingMessages messages;
                TSchedule schedule;
                ASSERT_TRUE(schedule.LoadFromFile(path));
                EXPECT_TRUE(messages.Empty()) << messages.errors.join(u'\n').toStdString();
                QString invalid;
                EXPECT_TRUE(schedule.ValidateForTax(invalid)) << invalid.toStdString();
                EXPECT_GE(schedule.RowCount(), 50);

                const int dateCol = schedule.ColumnBySignificance(csTransactionDate);
                const int locationCol = schedule.ColumnBySignificance(csLocationID);
                const int categoryCol = schedule.ColumnBySignificance(csTaxCategory);
                // The slot count bounds RowTaxCode below, whose slots run from 1 to that count.
                const int codeSlots = schedule.CollectTaxCodeColumns();
                for (int row = 1; row <= schedule.RowCount(); ++row) {
                    const double date = schedule.GetDate(dateCol, row);
                    // Both ends of the audit period are allowed.
                    EXPECT_TRUE(date >= *begin && date <= *end) << "row " << row;
                    // The location and category checks run only when ColumnBySignificance gives a
                    // column above zero.
                    if (locationCol > 0) {
                        EXPECT_EQ(schedule.GetCellText(locationCol, row).toStdString(),
                                  fields.Value(QStringLiteral("Location ID")).toStdString()) << "row " << row;
                    }
                    if (categoryCol > 0) {
                        EXPECT_TRUE(defaults.categories.contains(schedule.GetCellText(categoryCol, row).left(1).toUpper()))
                            << "row " << row;
                    }
                    int codes = 0;
                    for (int slot = 1; slot <= codeSlots; ++slot) {
                        const QString code = schedule.RowTaxCode(slot, row).trimmed().toUpper();
                        if (code.isEmpty())
                            continue;
                        ++codes;
                        EXPECT_TRUE(defaults.codes.contains(code)) << "row " << row << ": " << code.toStdString();
                    }
                    // Blank slots are skipped, but every row must carry at least one code.
                    EXPECT_GT(codes, 0) << "row " << row;
                }

                // Cell texts are stored column by column and compared after RecalcAll in the same
                // order through the running index, so any cell whose text the formulas change
                // fails.
                QStringList before;
                for (int col = 1; col <= schedule.ColCount(); ++col)
                    for (int row = 1; row <= schedule.RowCount(); ++row)
                        before.append(schedule.GetCellText(col, row));
                schedule.RecalcAll();
                qsizetype cell = 0;
                for (int col = 1; col <= schedule.ColCount(); ++col)
                    for (int row = 1; row <= schedule.RowCount(); ++row, ++cell)
                        EXPECT_EQ(schedule.GetCellText(col, row).toStdString(), before[cell].toStdString())
                            << "column " << col << " row " << row << " after RecalcAll";
            }
        }
    }
}

} // namespace
} // namespace lm
