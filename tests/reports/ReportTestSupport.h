#pragma once

#include "audit/Audit.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportPrinter.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "shell/FolderCopy.h"
#include "shell/ProgramFolderFixture.h"
#include "shell/States.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <memory>
#include <vector>

namespace lm::test {

// One schedule as it was handed to the printer, kept whole.
struct TPrintedSchedule
{
    std::unique_ptr<TSchedule> Schedule;
    bool DetailRows = true;
    bool EverySubtotalLevel = false;
    TRowEvent RowEvent;

    QString Title() const { return Schedule->Title(); }
    int Columns() const { return Schedule->ColCount(); }
    int Rows() const { return Schedule->RowCount(); }
    QString Heading(int col) const { return Schedule->ColumnHeading(col); }
    QString Text(int col, int row) const { return Schedule->GetCellText(col, row).trimmed(); }
    long double Value(int col, int row) const { return Schedule->GetCellValue(col, row); }
    bool Prints(int col) const { return !Schedule->NoPrint(col); }
    // The column whose heading is `heading` ("|" between its lines); 0 when none.
    int Column(const QString &heading) const
    {
        for (int col = 1; col <= Columns(); ++col)
            if (Heading(col) == heading)
                return col;
        return 0;
    }
};

// Keeps what a report generation asks of the printer, in order.
class TRecordingPrinter : public IReportPrinter
{
public:
    void BeginReport(const TReportStart &start) override
    {
        Start = start;
        Calls << QStringLiteral("BeginReport");
    }
    void SetScopeText(const QString &text) override { ScopeText = text; }
    void SetAuditCaption(const QString &caption) override { Captions << caption; }
    void SetAuditIndex(int index) override { AuditIndexes << index; }
    void PrintSchedule(TSchedule &schedule, bool detailRows, const TRowEvent &rowEvent, bool everySubtotalLevel) override
    {
        TPrintedSchedule printed;
        printed.Schedule = std::make_unique<TSchedule>();
        printed.Schedule->CopyExactFrom(schedule);
        printed.Schedule->SetFileName(schedule.FileName());
        printed.DetailRows = detailRows;
        printed.EverySubtotalLevel = everySubtotalLevel;
        printed.RowEvent = rowEvent;
        Printed.push_back(std::move(printed));
        Calls << QStringLiteral("PrintSchedule ") + schedule.Title();
    }
    void NewReportNumber() override { Calls << QStringLiteral("NewReportNumber"); }
    bool EndReport() override
    {
        Calls << QStringLiteral("EndReport");
        return true;
    }
    void AbandonReport() override { Calls << QStringLiteral("AbandonReport"); }

    QStringList Titles() const
    {
        QStringList titles;
        for (const TPrintedSchedule &printed : Printed)
            titles << printed.Title();
        return titles;
    }
    // The first schedule printed under that title; nullptr when none was.
    const TPrintedSchedule *Find(const QString &title) const
    {
        for (const TPrintedSchedule &printed : Printed)
            if (printed.Title() == title)
                return &printed;
        return nullptr;
    }

    TReportStart Start;
    QString ScopeText;
    QStringList Captions;
    QList<int> AuditIndexes;
    QStringList Calls;
    std::vector<TPrintedSchedule> Printed;
};

// Progress that asks to stop once `steps` captions were shown.
class TStoppingProgress : public IProgress
{
public:
    explicit TStoppingProgress(int steps) : m_steps(steps) {}
    void SetCaption(const QString &caption) override { Captions << caption; }
    void SetPosition(qint64, qint64) override {}
    bool Aborted() override { return Captions.size() >= m_steps; }
    QStringList Captions;

private:
    int m_steps;
};

// A text source change made before the worked example is compiled.
struct TSourceEdit
{
    QString File; // the source's name, e.g. "Tax Rates.tab.txt"
    QString From; // text replaced; empty: `To` is appended
    QString To;
};

// A worked example of the findings (tests/findings/data/examples) as a program
// folder with its state folder and an audit folder beside it, compiled from its
// text sources; the report templates come from the shipped default tables.
class ReportExampleTest : public ProgramFolderTest
{
protected:
    void TearDown() override
    {
        m_audit.reset();
        ProgramFolderTest::TearDown();
        SystemTables().LoadSystemTables();
    }

    // Copies the example, its state folder under the name of `stateCode`.
    void LoadExample(const QString &example, const QString &stateCode, const QList<TSourceEdit> &edits = {})
    {
        const QString source = QStringLiteral(LM_TEST_DATA "/findings/data/examples/") + example;
        const QStringList states = QDir(source + QStringLiteral("/home")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(states.size(), 1);
        ASSERT_TRUE(CopyFolderInPlace(source + QStringLiteral("/home/") + states.first(), HomePath(stateCode)));
        const QStringList audits = QDir(source).entryList({QStringLiteral("*.AUD")}, QDir::Dirs);
        ASSERT_EQ(audits.size(), 1);
        m_folder = m_root.filePath(audits.first());
        ASSERT_TRUE(CopyFolderInPlace(source + u'/' + audits.first(), m_folder));
        for (const QString &folder : {HomePath(stateCode), m_folder})
            CompileSources(folder, edits);

        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        SetState(StateIndexOfCode(stateCode));
        ASSERT_EQ(StateIndex(), StateIndexOfCode(stateCode));
        m_audit = std::make_unique<TAudit>(m_folder);
        ASSERT_TRUE(m_audit->Load());
    }

    static void CompileSources(const QString &folder, const QList<TSourceEdit> &edits)
    {
        QDirIterator found(folder, {QStringLiteral("*.*.txt")}, QDir::Files);
        while (found.hasNext()) {
            const QString path = found.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QString text = QString::fromUtf8(file.readAll());
            for (const TSourceEdit &edit : edits) {
                if (found.fileName() != edit.File)
                    continue;
                if (edit.From.isEmpty())
                    text += edit.To;
                else
                    text.replace(edit.From, edit.To);
            }
            file.resize(0);
            file.write(text.toUtf8());
            file.close();
            QString error;
            ASSERT_TRUE(CompileTableSource(path, path.chopped(4), error)) << error.toStdString();
            QFile::remove(path);
        }
    }

    // The request of the audit named, with the reports given.
    TReportRequest Request(const QStringList &reports, const QString &interestDate = QStringLiteral("06/30/2024")) const
    {
        TReportRequest request;
        request.AuditIndex = 0;
        request.InterestDate = interestDate;
        request.Reports = reports;
        return request;
    }

    QString Generate(const TReportRequest &request)
    {
        TReportGenerator generator(*m_audit, m_printer, m_findingsMessages, m_progress);
        return generator.Generate(request);
    }

    QString m_folder;
    std::unique_ptr<TAudit> m_audit;
    TRecordingPrinter m_printer;
    TFindingsMessages m_findingsMessages;
    NullProgress m_progress;
};

} // namespace lm::test
