/*
 * Checks the preparation of exported assessment rows before they are posted. PrepareAssessmentRows
 * fills blanks and turns codes into account types through the shipped audit types table.
 * AssessmentRuns merges consecutive rows of one location and account into runs, and
 * AssessmentConfirmationText lists the runs for the user to confirm. The rows are built on the
 * shipped Export.atf header, so the cell positions in these tests follow that template's columns.
 */
#include "reports/PostedAssessments.h"

#include "schedule/Schedule.h"
#include "schedule/TableSource.h"

#include <gtest/gtest.h>

#include <QDir>

namespace lm::test {

namespace {

// The export rows of two audits as the shipped template holds them.
void LoadExportRows(TSchedule &rows, const QStringList &lines)
{
    // The template folder comes from the LM_DEFAULT_FOLDER macro; the header must define 20
    // columns for the cell positions used below.
    ASSERT_TRUE(rows.LoadHeader(QDir(QStringLiteral(LM_DEFAULT_FOLDER)).filePath(QStringLiteral("Export.atf"))));
    ASSERT_EQ(rows.ColCount(), 20);
    for (const QString &line : lines) {
        int row = 0;
        ASSERT_TRUE(rows.AppendRow(row));
        // Cells are split on '|', trimmed and set from column 1; columns past the last cell stay
        // unset.
        const QStringList cells = line.split(u'|');
        for (int col = 1; col <= cells.size(); ++col)
            rows.SetCellText(col, row, cells.at(col - 1).trimmed());
    }
}

void LoadAuditTypes(TSchedule &auditTypes)
{
    ASSERT_TRUE(auditTypes.LoadFromFile(QDir(QStringLiteral(LM_DEFAULT_FOLDER)).filePath(QStringLiteral("Audit Types.tab"))));
}

} // namespace

TEST(PostedAssessments, RowsGetTheAccountTypeAndTheirBlanksFilled)
{
    TSchedule rows;
    LoadExportRows(rows, {"      | 09/30/2022 | ST | Sales | ST |   | 1000 | 0.04 | 40 | 2 | 0 | | | | | | | 42.00",
                          "0012  | 09/30/2022 | LD | Lodg  | LD | G | 500  | 0.05 | 25 | 1 | 0 | | | | | | | 26.00",
                          "0012  | 09/30/2022 | XX | ?     | QQ | G | 0    | 0    | 0  | 0 | 0 | | | | | | | 0"});
    TSchedule auditTypes;
    LoadAuditTypes(auditTypes);
    PrepareAssessmentRows(rows, auditTypes);
    // Row 1 shows the fills: a blank location becomes "N" and a blank column 6 becomes "_", while
    // row 2's given values are kept.
    EXPECT_EQ(rows.GetCellText(1, 1).trimmed(), u"N");
    EXPECT_EQ(rows.GetCellText(5, 1).trimmed(), u"SLS");
    EXPECT_EQ(rows.GetCellText(6, 1).trimmed(), u"_");
    EXPECT_EQ(rows.GetCellText(1, 2).trimmed(), u"0012");
    EXPECT_EQ(rows.GetCellText(5, 2).trimmed(), u"LDG");
    EXPECT_EQ(rows.GetCellText(6, 2).trimmed(), u"G");
    // Row 3's codes are unknown to the audit types table, so it gets no account type.
    EXPECT_EQ(rows.GetCellText(5, 3).trimmed(), QString());
}

TEST(PostedAssessments, ConsecutiveRowsOfOneLocationAndAccountAreOneRun)
{
    TSchedule rows;
    LoadExportRows(rows, {"0012 | 09/30/2022 | ST    | Sales | SLS | _ | 0 | 0 | 0 | 0 | 0 | | | | | | | 1234.5678",
                          "0012 | 12/31/2022 | CNTY  | Cnty  | SLS | _ | 0 | 0 | 0 | 0 | 0 | | | | | | | 0.0022",
                          "0012 | 09/30/2022 | LODG  | Lodg  | LDG | _ | 0 | 0 | 0 | 0 | 0 | | | | | | | 100",
                          "0013 | 09/30/2022 | LODG  | Lodg  | LDG | _ | 0 | 0 | 0 | 0 | 0 | | | | | | | -12.5"});
    TSchedule auditTypes;
    LoadAuditTypes(auditTypes);
    // Rows 1 and 2 share location 0012 and account SLS, so they form one run despite their
    // different tax codes; row 3 changes the account and row 4 the location.
    const std::vector<TAssessmentRun> runs = AssessmentRuns(rows, auditTypes);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].LocationId, u"0012");
    EXPECT_EQ(runs[0].AccountType, u"SLS");
    EXPECT_EQ(runs[0].TaxType, u"Sales Tax");
    EXPECT_EQ(runs[1].TaxType, u"Lodgings Tax");
    EXPECT_EQ(runs[2].LocationId, u"0013");
    // Amounts are kept as whole ten-thousandths: -12.5 becomes -125000, and the first run's
    // 1234.5678 + 0.0022 is exactly 1234.57.
    EXPECT_EQ(runs[2].Amount, -125000);
    // Lines end in CRLF, and amounts show two decimals with a thousands separator; a negative
    // amount has its sign after the dollar sign.
    EXPECT_EQ(AssessmentConfirmationText(runs),
              u"The following assessments will be posted to Casewell:\r\n"
              "\r\n  Tax Type: Sales Tax  Location ID: 0012  Amount: $1,234.57"
              "\r\n  Tax Type: Lodgings Tax  Location ID: 0012  Amount: $100.00"
              "\r\n  Tax Type: Lodgings Tax  Location ID: 0013  Amount: $-12.50"
              "\r\n\r\nOK to proceed?");
}

TEST(PostedAssessments, NoRowsAskOnlyTheQuestion)
{
    // With no runs, the heading's blank line is followed straight by the closing blank line and
    // the question.
    EXPECT_EQ(AssessmentConfirmationText({}),
              u"The following assessments will be posted to Casewell:\r\n\r\n\r\nOK to proceed?");
}

} // namespace lm::test
