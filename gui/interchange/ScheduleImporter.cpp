/*
 * Turns a file into a schedule in a fixed order. The format is first found from the file name.
 * Plain text then goes through "Text File Import", which picks delimited or fixed-length. Next the
 * source is opened, the format's own choice dialog fills the options, the reader runs under
 * "Import Progress", and FinishImport completes the schedule. m_kept and m_textChoice carry the
 * user's choices over to the next import.
 */
#include "interchange/ScheduleImporter.h"

#include "interchange/FinishImport.h"
#include "interchange/ImportColumnsDlg.h"
#include "interchange/ImportProgressDlg.h"
#include "interchange/WorksheetImportDlg.h"
#include "schedule/Schedule.h"

namespace lm {

namespace {

bool IsWorksheet(TImportFormat format)
{
    return format == TImportFormat::Wk1 || format == TImportFormat::QuattroPro;
}

} // namespace

TScheduleImporter::TScheduleImporter(QWidget *parent) : m_parent(parent)
{
}

bool TScheduleImporter::RunChoiceDialog(const QString &fileName, TImportFormat format, TImportSource &source,
                                        TImportOptions &options)
{
    // Fixed-length text has no choice dialog, so the import goes on with the options as they are.
    if (format == TImportFormat::Fixed)
        return true;
    if (IsWorksheet(format)) {
        TWorksheetImportDlg dialog(fileName, source.KindDescription(), options, m_parent);
        return m_runner(dialog) == QDialog::Accepted;
    }
    TImportColumnsDlg dialog(fileName, source, options, m_runner, m_parent);
    return m_runner(dialog) == QDialog::Accepted;
}

std::unique_ptr<TSchedule> TScheduleImporter::Import(const QString &fileName)
{
    TImportFormat format = ImportFormatOf(fileName);
    // The comma is used unless the text dialog picks another delimiter.
    QChar delimiter = u',';
    if (format == TImportFormat::Text) {
        TTextImportDlg dialog(fileName, m_textChoice, m_parent);
        if (m_runner(dialog) != QDialog::Accepted)
            return nullptr;
        // The text choice is kept at once, even if the import fails later.
        m_textChoice = dialog.Choice();
        format = m_textChoice.Format;
        delimiter = m_textChoice.Delimiter;
    }
    // An Excel sheet's first row holds its headings, as the taxpayers' exports have them.
    const std::unique_ptr<TImportSource> source = MakeImportSource(format, delimiter, true);
    if (!source->Open(fileName))
        return nullptr;
    TImportOptions options = m_kept;
    // Fields and the row range belong to the previous file, so they are cleared; the other kept
    // options seed the dialog.
    options.Fields.clear();
    options.FirstRow = options.LastRow = 0;
    if (!RunChoiceDialog(fileName, format, *source, options))
        return nullptr;
    // The options are kept before the markup is reset below, so a later import with markup boxes
    // starts from the user's last markup.
    m_kept = options;
    // Worksheets and fixed-length lines have no markup boxes in their dialogs.
    if (IsWorksheet(format) || format == TImportFormat::Fixed)
        options.Markup = TImportMarkup();

    auto schedule = std::make_unique<TSchedule>();
    {
        // The progress window lives in its own scope, so it is gone before FinishImport runs or
        // the function returns.
        TImportProgressDlg progress(m_parent);
        progress.show();
        if (!source->Import(*schedule, options, progress))
            return nullptr;
    }
    if (!FinishImport(*schedule, fileName, options.Markup))
        return nullptr;
    return schedule;
}

} // namespace lm
