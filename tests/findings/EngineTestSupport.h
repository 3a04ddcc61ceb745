/*
 * Provides a fixture that builds a program folder with state system tables compiled from text
 * sources and an audit folder "Engine.AUD" holding an audit and its filing detail, plus a sample
 * sales schedule and its tax codes. Tests write schedules into the folder, set which schedules the
 * audit uses and then call Compute, which prepares the audit and computes findings through a
 * TReportEngine. The audit and the engine are made only on first use, the engine from the audit,
 * and TearDown releases them in reverse order before clearing the state system folder so later
 * tests do not see these tables.
 */
#pragma once

#include "audit/Audit.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "shell/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace lm::test {

inline QString EngineData(const QString &name)
{
    // Paths are under the findings test data folder given by LM_TEST_DATA at build time.
    return QDir(QStringLiteral(LM_TEST_DATA "/findings/data/engine")).filePath(name);
}

// A state system folder "SC" of the program folder compiled from
// data/engine/state, and the audit folder "Engine.AUD" holding the audit SALES
// (TAXPAYER.INI and its filing detail SALES.PER, five monthly periods of 2022).
class EngineTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_stateFolder = HomePath(QStringLiteral("SC"));
        QDir().mkpath(m_stateFolder);
        const QDir sources(EngineData(QStringLiteral("state")));
        // Each "*.txt" source is compiled into a table of the same name without its four-character
        // ".txt" ending, for example "rates.txt" into "rates".
        for (const QString &source : sources.entryList({QStringLiteral("*.txt")}, QDir::Files))
            Compile(sources.filePath(source), QDir(m_stateFolder).filePath(source.chopped(4)));
        // The folder is set before the system tables are loaded so the load reads the tables just
        // compiled.
        SetStateSystemFolder(m_stateFolder);
        SystemTables().LoadSystemTables();

        m_folder = QDir(m_root.path()).filePath(QStringLiteral("Engine.AUD"));
        QDir().mkpath(m_folder);
        ASSERT_TRUE(QFile::copy(EngineData(QStringLiteral("TAXPAYER.INI")), FolderFile(QStringLiteral("TAXPAYER.INI"))));
        // Owner read and write are set on the copy so that the audit file can be changed during
        // the test.
        QFile(FolderFile(QStringLiteral("TAXPAYER.INI"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Compile(EngineData(QStringLiteral("filing-detail.txt")), FolderFile(QStringLiteral("SALES.PER")));
    }

    void TearDown() override
    {
        // The engine was built from the audit, so it is released first; the state folder is then
        // cleared and the tables reloaded without it.
        m_engine.reset();
        m_audit.reset();
        SetStateSystemFolder(QString());
        SystemTables().LoadSystemTables();
        ProgramFolderTest::TearDown();
    }

    static void Compile(const QString &source, const QString &table)
    {
        QString error;
        // A failed ASSERT in this helper only returns from the helper, but the test is still
        // marked failed and the compiler's error text is printed.
        ASSERT_TRUE(CompileTableSource(source, table, error)) << error.toStdString();
    }

    QString FolderFile(const QString &name) const { return QDir(m_folder).filePath(name); }

    // A schedule of the audit folder from a text source, with its implicit tax codes A to D.
    void WriteSchedule(const QString &name, const char *source, const QStringList &taxCodes = {}) const
    {
        TSchedule schedule;
        QString error;
        ASSERT_TRUE(ReadTableSource(QString::fromUtf8(source), schedule, error)) << error.toStdString();
        TScheduleProperties props = schedule.Properties();
        // Fills at most the four tax code slots A to D; with kSalesCodes, three codes fill A, B
        // and C and D keeps what the source gave.
        for (int n = 0; n < 4 && n < taxCodes.size(); ++n)
            props.TaxCodes[size_t(n)] = taxCodes.at(n);
        schedule.SetProperties(props);
        ASSERT_TRUE(schedule.SaveToFile(FolderFile(name)));
    }

    void SetSchedulesUsed(const QString &files)
    {
        Audit().SetAuditField(QStringLiteral("SALES"), QStringLiteral("Schedules Used"), files);
    }

    TAudit &Audit()
    {
        if (!m_audit) {
            // A failed load is only an EXPECT, so the test goes on with whatever the audit holds.
            m_audit = std::make_unique<TAudit>(m_folder);
            EXPECT_TRUE(m_audit->Load());
        }
        return *m_audit;
    }

    TReportEngine &Engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<TReportEngine>(Audit(), m_messages, m_progress);
        return *m_engine;
    }

    // PrepareAudit and ComputeFindings of SALES with the options set.
    void Compute(const TRunOptions &options = TRunOptions())
    {
        Engine().PrepareAudit(0);
        // Options are assigned after PrepareAudit and before ComputeFindings.
        Engine().Options() = options;
        Engine().ComputeFindings();
    }

    long double KeyMeasure(int period, const QString &key) const
    {
        // Uses m_engine directly, so it is only valid after Engine or Compute has made the engine.
        return m_engine->State().KeyMeasure.At(period, m_engine->State().KeyIndex(key));
    }

    long double GroupValue(const TFindingsMatrix &matrix, int period, const QString &group) const
    {
        return matrix.At(period, m_engine->State().GroupIndex(group));
    }

    QString m_stateFolder;
    QString m_folder;
    TFindingsMessages m_messages;
    NullProgress m_progress;
    std::unique_ptr<TAudit> m_audit;
    std::unique_ptr<TReportEngine> m_engine;
};

// Dates of 01/01/2022 ... 06/30/2022, codes A "ST", B "01", C "02"; row 2 is
// exempt from B; rows 2 and 5 are contested; row 5 is of the "Restaurant" category.
inline const char kSalesSchedule[] = R"(
column: Date; Date; significance=Transaction Date
column: Measure; Numeric; decimals=3; significance=Tax Measure
column: Credit; Numeric; decimals=2; significance=Tax Credit
column: Code; Text; width=5; significance=Tax Code
column: Code 2; Text; width=5; significance=Tax Code
column: B-Exempt; Check Box; significance=B-Exempt
column: Category; Text; width=1; significance=Tax Category
column: Location; Text; width=5; significance=Location ID
column: Contested; Check Box; significance=Contested
rows:
01/31/2022 | 100  |      | 1 | LATE |   |   |     |
02/01/2022 | 200  | 1.50 |   |      | X |   |     | X
12/31/2021 | 50   |      |   |      |   |   |     |
06/15/2022 | 60   |      |   |      |   |   |     |
03/15/2022 | 1000 |      |   |      |   | r |     | X
)";

// Tax codes A, B and C for kSalesSchedule, matching the codes its comment names.
inline const QStringList kSalesCodes = {QStringLiteral("ST"), QStringLiteral("01"), QStringLiteral("02")};

} // namespace lm::test
