#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// The `report` command of levymarch-cli: the reports of an audit folder as a
// PDF, a report file or a text file.
namespace lm {

class TReportPrinter;

// `args` are the words after "report"; the result is the exit status. The
// application must be a QGuiApplication: the pages are laid out with fonts.
int RunReportCommand(const QStringList &args);
QString ReportUsage();

// The file a printing command writes, by its extension: a PDF (".pdf"), the
// program's report file (".rpt") or plain text (".txt").
class TReportOutputFile
{
public:
    TReportOutputFile();
    ~TReportOutputFile();

    // An empty text, or the fault when the name has none of the three extensions.
    QString SetPath(const QString &path);
    bool IsText() const { return m_kind == TKind::Text; }
    // Whether the file's folder exists; false after the message. Asked before
    // anything is done, so that nothing is recorded for a report that cannot be written.
    bool FolderExists() const;
    // Sends the printer's pages to the file. A PDF is drawn from a report file
    // of its own, so the last report the window's preview shows is left alone.
    // False after the message.
    bool Connect(TReportPrinter &printer);
    // Draws the PDF from the pages printed; false after the message.
    bool Finish();

private:
    enum class TKind { Pdf, ReportFile, Text };

    QString m_path;
    TKind m_kind = TKind::Pdf;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_reportFile;
};

} // namespace lm
