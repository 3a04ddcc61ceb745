/*
 * Checks that TAudit::ComputeTotals adds up the amount fields of every audit into the taxpayer
 * totals and formats the sums. It also checks that Describe builds the folder hint from
 * TAXPAYER.INI. The totals tests use a folder path that is never created, so every amount comes
 * from fields set in memory. The Describe test writes a real TAXPAYER.INI in a temporary folder
 * before it builds the TAudit.
 */
#include "audit/AuditTestSupport.h"
#include "support/QtPrinting.h"

using namespace lm;
using namespace lm::test;

TEST(AuditTotals, SumsInTenThousandthsAndFormatsAmounts)
{
    // One scenario: the Tax text given to each audit in turn, and the Total Tax text expected once
    // all of them are summed.
    struct Case
    {
        std::vector<const char *> taxes;
        const char *total;
    };
    // Four taxes of 0.005 give 0.02, so the parts are summed in ten-thousandths (4 × 50 = 200) and
    // rounded only when formatted. CR marks a credit, which is shown in parentheses. A dollar sign
    // and commas are read. Text that is no number counts as zero, and no audits at all give 0.00.
    const Case cases[] = {
        {{"CR 12.50"}, "(12.50)"},
        {{"(5.00)", "7"}, "7.00"}, // parentheses are no number: 0
        {{"0.005", "0.005", "0.005", "0.005"}, "0.02"},
        {{"$1,234,567.891", "abc", ""}, "1,234,567.89"},
        {{"CR0.004"}, "0.00"},
        {{}, "0.00"},
    };
    for (const Case &c : cases) {
        // A fresh TAudit per case keeps totals from an earlier case from carrying over.
        TAudit audit(QStringLiteral("/nowhere/Acme.AUD"));
        for (size_t i = 0; i < c.taxes.size(); ++i) {
            const QString name = QStringLiteral("Audit %1").arg(i);
            // The index makes each name distinct, so each tax lands in an audit of its own.
            audit.AddAudit(name);
            audit.SetAuditField(name, "Tax", QLatin1String(c.taxes[i]));
        }
        audit.ComputeTotals();
        EXPECT_EQ(audit.GetTaxpayerField("Total Tax"), c.total) << c.total;
    }
}

TEST(AuditTotals, EachAmountHasItsTotal)
{
    TAudit audit(QStringLiteral("/nowhere/Acme.AUD"));
    audit.AddAudit("Sales Tax");
    audit.AddAudit("Use Tax");
    for (const char *name : {"Sales Tax", "Use Tax"}) {
        audit.SetAuditField(name, "Tax", "100.00");
        audit.SetAuditField(name, "Interest", "10.25");
        audit.SetAuditField(name, "Penalty", "CR 1.00");
        audit.SetAuditField(name, "Total", "1,500.00");
    }
    audit.ComputeTotals();
    EXPECT_EQ(audit.GetTaxpayerField("Total Tax"), "200.00");
    EXPECT_EQ(audit.GetTaxpayerField("Total Interest"), "20.50");
    EXPECT_EQ(audit.GetTaxpayerField("Total Penalty"), "(2.00)");
    EXPECT_EQ(audit.GetTaxpayerField("Total Due"), "3,000.00");
}

// The hint joins non-empty lines with CRLF. A DBA equal to the legal name is left out, and blank
// names or addresses drop their line.
TEST(AuditDescribe, LinesOfTheFolderHint)
{
    struct Case
    {
        const char *legalName, *dba, *address1, *address2, *hint;
    };
    const Case cases[] = {
        {"Acme Supply", "Acme Outlet", "1 Main St", "Springfield",
         "Acme Supply\r\nDBA: Acme Outlet\r\n1 Main St\r\nSpringfield"},
        {"Acme Supply", "Acme Supply", "", "Springfield", "Acme Supply\r\nSpringfield"},
        {"", "Acme Outlet", "1 Main St", "", "DBA: Acme Outlet\r\n1 Main St"},
        {"Acme Supply", "", "", "", "Acme Supply"},
    };
    QTemporaryDir root;
    // Every case reuses the same folder, and WriteBytes replaces TAXPAYER.INI each time.
    for (const Case &c : cases) {
        const QString folder = QDir(root.path()).filePath("Acme.AUD");
        QDir().mkpath(folder);
        WriteBytes(QDir(folder).filePath("TAXPAYER.INI"),
                   QByteArray("[General Information]\r\nLegal Name=") + c.legalName + "\r\nDBA=" + c.dba
                       + "\r\nMailing Address 1=" + c.address1 + "\r\nMailing Address 2=" + c.address2 + "\r\n");
        TAudit audit(folder);
        EXPECT_EQ(audit.Describe(), c.hint); // reads TAXPAYER.INI first
        // Describe reading the file leaves the audit marked as loaded.
        EXPECT_TRUE(audit.Loaded());
    }
}
