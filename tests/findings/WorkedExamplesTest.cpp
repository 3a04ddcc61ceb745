/*
 * Runs the findings command of the command-line program over example audits worked by hand and
 * compares the printed JSON with the expected files. TExampleCopy copies one example folder into a
 * temporary directory and compiles each NAME.EXT.txt source into NAME.EXT, removing the source. It
 * then finds the single *.AUD folder and gathers every failure into Error. RunCase builds the
 * command line from the case file's "state" and "args". The parameterised test pairs
 * case<suffix>.json with expected<suffix>.json, and a separate test checks that --record writes
 * the totals into TAXPAYER.INI.
 */
#include "common/IniFile.h"
#include "schedule/TableSource.h"
#include "shell/FolderCopy.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using lm::test::TRun;

// The audits of tests/findings/data/examples, worked by hand (each folder's
// README shows the computation); the findings command must print exactly the
// JSON of the matching expected file.
struct TExampleCase
{
    const char *folder;
    const char *caseName; // case<suffix>.json goes with expected<suffix>.json
};

// Lets gtest print a parameter as folder/caseName in failure messages.
std::ostream &operator<<(std::ostream &out, const TExampleCase &example)
{
    return out << example.folder << "/" << example.caseName;
}

QString ExamplesFolder()
{
    return QStringLiteral(LM_TEST_DATA "/findings/data/examples");
}

// A file that cannot be opened, or that is not valid JSON, gives an empty document; the isObject
// assertions in the test then fail on it.
QJsonDocument ReadJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(file.readAll());
}

// A fresh copy of an example whose text sources are compiled into the tables,
// schedules, filing detail and tax paid files they describe (NAME.EXT.txt
// makes NAME.EXT).
class TExampleCopy
{
public:
    // m_root is built from m_dir, which works only because m_dir is declared before m_root and so
    // is constructed first.
    explicit TExampleCopy(const QString &example) : m_root(m_dir.filePath(QStringLiteral("example")))
    {
        // On a failed copy the constructor stops at once, since compiling and searching an absent
        // folder would only add misleading errors.
        if (!m_dir.isValid() || !lm::CopyFolderInPlace(ExamplesFolder() + u'/' + example, m_root)) {
            m_error = QStringLiteral("cannot copy ") + example;
            return;
        }
        // The full list of sources is taken before any file is written or removed, so the iterator
        // never walks a folder that is changing under it.
        QStringList sources;
        QDirIterator found(m_root, {QStringLiteral("*.*.txt")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            sources << found.next();
        // Errors are gathered rather than returned, so one run reports every source that failed.
        // chopped(4) drops ".txt", so "Rates.Tab.txt" becomes "Rates.Tab".
        for (const QString &source : sources) {
            QString error;
            // The sources go, so that the folders hold only what a real one holds.
            if (!lm::CompileTableSource(source, source.chopped(4), error) || !QFile::remove(source))
                m_error += source + QStringLiteral(": ") + error + u'\n';
        }
        // Only direct subfolders count. With none or with two *.AUD folders, m_auditFolder stays
        // empty and Error says so.
        const QStringList audits = QDir(m_root).entryList({QStringLiteral("*.AUD")}, QDir::Dirs);
        if (audits.size() == 1)
            m_auditFolder = m_root + u'/' + audits.first();
        else
            m_error += QStringLiteral("not one audit folder in ") + example;
    }

    QString Error() const { return m_error; }
    QString AuditFolder() const { return m_auditFolder; }

    // levymarch-cli --home <copy>/home --state XX findings <copy>/<Name>.AUD <args of the case>
    TRun RunCase(const QJsonObject &caseObject, const QStringList &moreArgs = {}) const
    {
        // The global options --home and --state come before the command name, and the audit folder
        // comes right after it.
        QStringList args{QStringLiteral("--home"), m_root + QStringLiteral("/home"), QStringLiteral("--state"),
                         caseObject[u"state"].toString(), QStringLiteral("findings"), m_auditFolder};
        for (const QJsonValue &arg : caseObject[u"args"].toArray())
            args << arg.toString();
        // Extra arguments such as --record go after the case's own arguments.
        return lm::test::RunCli(args + moreArgs);
    }

private:
    // QTemporaryDir removes the copy when the object is destroyed, so each test starts from a
    // fresh copy of the example.
    QTemporaryDir m_dir;
    QString m_root;
    QString m_auditFolder;
    QString m_error;
};

class WorkedExamples : public ::testing::TestWithParam<TExampleCase>
{
};

TEST_P(WorkedExamples, PrintTheFindingsComputedByHand)
{
    const QString folder = QString::fromLatin1(GetParam().folder);
    const QString caseName = QString::fromLatin1(GetParam().caseName);
    // The expected file's name comes from the case name with "case" replaced by "expected", so
    // "case-normal" pairs with "expected-normal".
    const QJsonDocument caseDocument = ReadJson(ExamplesFolder() + u'/' + folder + u'/' + caseName + QStringLiteral(".json"));
    const QJsonDocument expected = ReadJson(ExamplesFolder() + u'/' + folder + u'/'
                                            + QString(caseName).replace(QStringLiteral("case"), QStringLiteral("expected"))
                                            + QStringLiteral(".json"));
    ASSERT_TRUE(caseDocument.isObject());
    ASSERT_TRUE(expected.isObject());

    const TExampleCopy example(folder);
    ASSERT_TRUE(example.Error().isEmpty()) << example.Error().toStdString();
    const TRun run = example.RunCase(caseDocument.object());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The documents are compared after parsing, so spacing and the order of keys in the output do
    // not matter. Output that is not JSON parses to an empty document, which fails the comparison.
    const QJsonDocument printed = QJsonDocument::fromJson(run.Out.toUtf8());
    EXPECT_EQ(printed, expected) << "printed:\n"
                                 << run.Out.toStdString() << "\nexpected:\n"
                                 << expected.toJson(QJsonDocument::Indented).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExamples,
                         ::testing::Values(TExampleCase{"simple-daily", "case"}, TExampleCase{"bracket", "case"},
                                           TExampleCase{"compounding", "case"},
                                           TExampleCase{"contested", "case-normal"},
                                           TExampleCase{"contested", "case-contested"},
                                           TExampleCase{"contested", "case-uncontested"}),
                         [](const ::testing::TestParamInfo<TExampleCase> &info) {
                             // gtest names must not contain hyphens, so "contested" with
                             // "case-normal" becomes "contested_case_normal".
                             QString name = QString::fromLatin1(info.param.folder) + u'_'
                                 + QString::fromLatin1(info.param.caseName);
                             return name.replace(u'-', u'_').toStdString();
                         });

// --record writes the totals of the findings into the audit's section of
// TAXPAYER.INI in the amount format, thousands separated.
TEST(WorkedExamplesRecord, RecordWritesTheTotalsIntoTheAudit)
{
    const TExampleCopy example(QStringLiteral("simple-daily"));
    ASSERT_TRUE(example.Error().isEmpty()) << example.Error().toStdString();
    const QJsonDocument caseDocument = ReadJson(ExamplesFolder() + QStringLiteral("/simple-daily/case.json"));
    // The same case as the simple-daily run above, with --record added.
    const TRun run = example.RunCase(caseDocument.object(), {QStringLiteral("--record")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    lm::TIniFile ini;
    ASSERT_EQ(ini.Load(example.AuditFolder() + QStringLiteral("/TAXPAYER.INI")), lm::TIniFile::TLoad::Loaded);
    const QString audit = QStringLiteral("Sales Tax");
    // The totals are written as text with thousands separators, so "7,723.69" is compared as a
    // string.
    EXPECT_EQ(ini.Value(audit, QStringLiteral("Tax")), u"7,723.69");
    EXPECT_EQ(ini.Value(audit, QStringLiteral("Interest")), u"629.35");
    EXPECT_EQ(ini.Value(audit, QStringLiteral("Penalty")), u"968.45");
    EXPECT_EQ(ini.Value(audit, QStringLiteral("Total")), u"9,321.49");
}

} // namespace
