#pragma once

#include "common/DialogRunner.h"
#include "reports/ReportGenChoices.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace lm {

class TAudit;

// The report generation dialog: the window over the choices model. It is made
// once and kept, with the model, so the last choices stay for the next report.
class TReportGenDlg : public QDialog
{
    Q_OBJECT
public:
    // How the dialog ended.
    enum TOutcome { Cancelled, Preview, ReportSetup };

    explicit TReportGenDlg(TReportGenChoices &choices, QWidget *parent = nullptr);

    // Shows the dialog for the folder. Ends at once (Cancelled) when the folder
    // has no audit; Preview when the user asked for the report (the request is
    // then choices.Request()); ReportSetup when the user asked for the report
    // settings instead.
    TOutcome Execute(TAudit &folder);
    // Tests run the dialog without a modal loop.
    void SetDialogRunner(TDialogRunner runner);

    // The controls, for the tests.
    QComboBox *AuditBox() const { return m_audit; }
    QCheckBox *PrintAllBox() const { return m_printAll; }
    QLineEdit *InterestDateBox() const { return m_interestDate; }
    QListWidget *FileList() const { return m_files; }
    QListWidget *ReportList() const { return m_reports; }
    QTabWidget *Pages() const { return m_pages; }
    QPushButton *PreviewButton() const { return m_preview; }
    QPushButton *ReportSetupButton() const { return m_reportSetup; }
    QPushButton *CancelButton() const { return m_cancel; }
    QLabel *SelectAllFilesLink() const { return m_selectAllFiles; }
    QLabel *ClearAllFilesLink() const { return m_clearAllFiles; }
    QLabel *ClearAllReportsLink() const { return m_clearAllReports; }
    QCheckBox *WatermarkBox(TWatermark watermark) const;
    QRadioButton *ScopeButton(TCodeScope scope) const;

protected:
    void done(int result) override;

private:
    QWidget *BuildOptionsPage();
    QWidget *BuildScopePage();
    QWidget *BuildAdministrationPage();
    QLabel *MakeLink(const QString &caption);
    void ShowChoices();
    void FileItemChanged(QListWidgetItem *item);
    void ReportItemChanged(QListWidgetItem *item);
    void AdminChanged();
    void PreviewClicked();

    TReportGenChoices &m_choices;
    TDialogRunner m_runner = ExecDialog;
    TOutcome m_outcome = Cancelled;

    QComboBox *m_audit;
    QCheckBox *m_printAll;
    QLineEdit *m_interestDate;
    QListWidget *m_files;
    QListWidget *m_reports;
    QLabel *m_selectAllFiles;
    QLabel *m_clearAllFiles;
    QLabel *m_clearAllReports;
    QTabWidget *m_pages;
    QWidget *m_scopePage = nullptr;
    QWidget *m_administrationPage = nullptr;

    QCheckBox *m_watermarks[4] = {};
    QCheckBox *m_annotations = nullptr;
    QCheckBox *m_redlines = nullptr;
    QCheckBox *m_continuousNumbers = nullptr;
    QCheckBox *m_exportToExcel = nullptr;
    QCheckBox *m_printToAscii = nullptr;
    QSpinBox *m_copies = nullptr;

    QButtonGroup *m_scope = nullptr;
    QLineEdit *m_onlyCodes = nullptr;
    QButtonGroup *m_contested = nullptr;
    QButtonGroup *m_admin = nullptr;
    QLineEdit *m_onlyAdministeredBy = nullptr;
    QLineEdit *m_exceptAdministeredBy = nullptr;

    QPushButton *m_reportSetup;
    QPushButton *m_preview;
    QPushButton *m_cancel;
};

} // namespace lm
