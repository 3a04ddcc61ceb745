/*
 * Builds the report generation dialog as a view over a TReportGenChoices model. Each control's
 * signal writes its value into the model, and most handlers then call ShowChoices. ShowChoices
 * rewrites every control from the model with their signals blocked, so the model's derived rules
 * (which reports are enabled, which scopes show, the Administration tab, the Preview button)
 * appear at once. Execute loads the model for the folder, runs the dialog through the runner, and
 * returns the outcome set by the button that ended it. The placement is saved in done however the
 * dialog closes.
 */
#include "reports/ReportGenDlg.h"

#include "audit/Audit.h"
#include "common/WindowPosition.h"
#include "shell/States.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <deque>

namespace lm {

namespace {

// The dialog's placement in the program INI, under its caption.
const QString kPlacementSection = QStringLiteral("Report Generation");

// The watermark boxes in the order they are shown.
constexpr TWatermark kWatermarks[4] = {TWatermark::Draft, TWatermark::Copy, TWatermark::Final, TWatermark::Revised};
// Parallel to kWatermarks: index i in both arrays names the same box, and WatermarkBox and
// ShowChoices rely on that pairing.
const char *const kWatermarkCaptions[4] = {"DRAFT", "COPY", "FINAL", "REVISED"};

// The item starts unchecked only until ShowChoices gives it the model's state through
// SetItemState.
QListWidgetItem *CheckItem(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

// Checkable and selectable are always kept and only the enabled flag varies, so a disabled report
// row still shows its check but the user cannot toggle it.
void SetItemState(QListWidgetItem *item, bool checked, bool enabled)
{
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    const Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    item->setFlags(enabled ? flags | Qt::ItemIsEnabled : flags);
}

// The row texts in order, compared with the model's names to decide whether a list must be rebuilt
// or only restated.
QStringList ItemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

// All controls are children of the dialog and live as long as it does; the choices are held by
// reference, so the model must outlive the dialog.
TReportGenDlg::TReportGenDlg(TReportGenChoices &choices, QWidget *parent)
    : QDialog(parent), m_choices(choices), m_audit(new QComboBox(this)),
      m_printAll(new QCheckBox(QStringLiteral("Print ALL"), this)), m_interestDate(new QLineEdit(this)),
      m_files(new QListWidget(this)), m_reports(new QListWidget(this)), m_pages(new QTabWidget(this)),
      m_reportSetup(new QPushButton(QStringLiteral("Report Setup..."), this)),
      m_preview(new QPushButton(QStringLiteral("Preview"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Report Generation"));
    m_selectAllFiles = MakeLink(QStringLiteral("Select All"));
    m_clearAllFiles = MakeLink(QStringLiteral("Clear All"));
    m_clearAllReports = MakeLink(QStringLiteral("Clear All"));

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Audit"), m_audit);
    top->addRow(QString(), m_printAll);
    top->addRow(QStringLiteral("Interest Date"), m_interestDate);

    auto *fileLinks = new QHBoxLayout;
    fileLinks->addWidget(m_selectAllFiles);
    fileLinks->addWidget(m_clearAllFiles);
    fileLinks->addStretch();
    auto *fileColumn = new QVBoxLayout;
    fileColumn->addWidget(new QLabel(QStringLiteral("Files to Include"), this));
    fileColumn->addWidget(m_files);
    fileColumn->addLayout(fileLinks);

    auto *reportLinks = new QHBoxLayout;
    reportLinks->addWidget(m_clearAllReports);
    reportLinks->addStretch();
    auto *reportColumn = new QVBoxLayout;
    reportColumn->addWidget(new QLabel(QStringLiteral("Reports To Print"), this));
    reportColumn->addWidget(m_reports);
    reportColumn->addLayout(reportLinks);

    auto *lists = new QHBoxLayout;
    lists->addLayout(fileColumn);
    lists->addLayout(reportColumn);

    m_pages->addTab(BuildOptionsPage(), QStringLiteral("Options"));
    m_scopePage = BuildScopePage();
    m_pages->addTab(m_scopePage, QStringLiteral("Scope"));
    // The page is kept in a member because ShowChoices removes and re-adds its tab, and removing a
    // tab does not delete the page widget.
    m_administrationPage = BuildAdministrationPage();
    m_pages->addTab(m_administrationPage, QStringLiteral("Administration"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_reportSetup);
    buttons->addStretch();
    buttons->addWidget(m_preview);
    buttons->addWidget(m_cancel);
    // Being the default button, Preview is what Enter presses, so Enter goes through
    // PreviewClicked's checks.
    m_preview->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // After the index is stored, ShowChoices redraws every control from the model, whatever the
    // new audit changed there.
    connect(m_audit, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_choices.SetAuditIndex(index);
        ShowChoices();
    });
    // These handlers write straight to the model without a redraw, so the box being typed into is
    // not rewritten mid-edit.
    connect(m_printAll, &QCheckBox::toggled, this, [this](bool on) { m_choices.SetPrintAll(on); });
    // textEdited fires only on the user's edits, not on setText, so ShowChoices setting the text
    // does not loop back here.
    connect(m_interestDate, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_choices.SetInterestDate(text);
    });
    // When editing ends, the text is stored, normalized by the model and shown back in its
    // normalized form.
    connect(m_interestDate, &QLineEdit::editingFinished, this, [this] {
        m_choices.SetInterestDate(m_interestDate->text());
        m_choices.NormalizeInterestDate();
        ShowChoices();
    });
    // itemChanged also fires on programmatic changes, but ShowChoices blocks both lists while it
    // rebuilds and restates them, so only the user's checks reach these handlers.
    connect(m_files, &QListWidget::itemChanged, this, &TReportGenDlg::FileItemChanged);
    connect(m_reports, &QListWidget::itemChanged, this, &TReportGenDlg::ReportItemChanged);
    connect(m_selectAllFiles, &QLabel::linkActivated, this, [this] {
        m_choices.SetAllFilesChecked(true);
        ShowChoices();
    });
    connect(m_clearAllFiles, &QLabel::linkActivated, this, [this] {
        m_choices.SetAllFilesChecked(false);
        ShowChoices();
    });
    connect(m_clearAllReports, &QLabel::linkActivated, this, [this] {
        m_choices.ClearReports();
        ShowChoices();
    });
    // Report Setup closes the dialog through reject but records its own outcome first, and Execute
    // returns that outcome.
    connect(m_reportSetup, &QPushButton::clicked, this, [this] {
        m_outcome = ReportSetup;
        reject();
    });
    connect(m_preview, &QPushButton::clicked, this, &TReportGenDlg::PreviewClicked);
    // Cancel leaves m_outcome at the Cancelled value Execute set, as does closing the window or
    // pressing Escape.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A rich-text anchor whose target is never followed; the dialog only listens to linkActivated.
QLabel *TReportGenDlg::MakeLink(const QString &caption)
{
    auto *link = new QLabel(QStringLiteral("<a href=\"#\">") + caption + QStringLiteral("</a>"), this);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return link;
}

// The watermark boxes redraw after each toggle because the model holds a single watermark, and
// ShowChoices ticks only the box whose kWatermarks entry equals it. For example, with Draft
// stored, ticking COPY passes (Copy, true) to the model, and afterwards the ticked box is
// whichever one the model now reports.
QWidget *TReportGenDlg::BuildOptionsPage()
{
    auto *page = new QWidget(this);
    auto *watermarks = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_watermarks[i] = new QCheckBox(QLatin1String(kWatermarkCaptions[i]), page);
        // The enum value is captured by value, so each box's handler keeps its own watermark
        // rather than the loop index.
        const TWatermark watermark = kWatermarks[i];
        connect(m_watermarks[i], &QCheckBox::toggled, this, [this, watermark](bool on) {
            m_choices.SetWatermarkChecked(watermark, on);
            ShowChoices();
        });
        watermarks->addWidget(m_watermarks[i]);
    }
    // Makes one box wired to one model setter through a member pointer; these toggles store the
    // flag without a redraw.
    const auto option = [this, page](const QString &caption, void (TReportGenChoices::*setter)(bool)) {
        auto *box = new QCheckBox(caption, page);
        // The choices are captured as themselves, not reached through the reference member:
        // g++ 12 with -fsanitize=vptr calls a member pointer on `m_choices` with a wrong object.
        connect(box, &QCheckBox::toggled, this, [&choices = m_choices, setter](bool on) { (choices.*setter)(on); });
        return box;
    };
    m_annotations = option(QStringLiteral("Print Annotations"), &TReportGenChoices::SetPrintAnnotations);
    m_redlines = option(QStringLiteral("Print Redlined Items"), &TReportGenChoices::SetPrintRedlines);
    m_continuousNumbers = option(QStringLiteral("Continuous Page Numbers"), &TReportGenChoices::SetContinuousPageNumbers);
    m_exportToExcel = option(QStringLiteral("Export Assessment Data to Excel"), &TReportGenChoices::SetExportToExcel);
    m_printToAscii = option(QStringLiteral("Print to ASCII File"), &TReportGenChoices::SetPrintToAscii);
    m_copies = new QSpinBox(page);
    // The spin box only ever sends values from 1 to 999, and when ShowChoices calls setValue, a
    // model value outside that range is clamped to it by QSpinBox.
    m_copies->setRange(1, 999);
    connect(m_copies, &QSpinBox::valueChanged, this, [this](int copies) { m_choices.SetCopies(copies); });

    auto *options = new QVBoxLayout;
    for (QCheckBox *box : {m_annotations, m_redlines, m_continuousNumbers, m_exportToExcel, m_printToAscii})
        options->addWidget(box);
    auto *copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Copies:"), page));
    copies->addWidget(m_copies);
    copies->addStretch();
    options->addLayout(copies);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(watermarks);
    layout->addLayout(options);
    return page;
}

// The button ids are the TCodeScope values cast to int, so idClicked converts straight back and
// ScopeButton and ShowChoices find a button by its scope.
QWidget *TReportGenDlg::BuildScopePage()
{
    auto *page = new QWidget(this);
    m_scope = new QButtonGroup(page);
    const std::pair<TCodeScope, const char *> scopes[] = {
        {TCodeScope::AllCodes, "All Tax Codes"},
        {TCodeScope::StateOnly, "State Only"},
        {TCodeScope::LocalsOnly, "Locals Only"},
        {TCodeScope::OnlyCodes, "Only Codes:"},
    };
    auto *codes = new QVBoxLayout;
    for (const auto &[scope, caption] : scopes) {
        auto *button = new QRadioButton(QLatin1String(caption), page);
        m_scope->addButton(button, int(scope));
        codes->addWidget(button);
    }
    m_onlyCodes = new QLineEdit(page);
    codes->addWidget(m_onlyCodes);
    codes->addStretch();
    connect(m_scope, &QButtonGroup::idClicked, this, [this](int id) {
        m_choices.SetScope(TCodeScope(id));
        ShowChoices();
    });
    // The Only Codes text is stored on each keystroke, without a redraw.
    connect(m_onlyCodes, &QLineEdit::textEdited, this, [this](const QString &text) { m_choices.SetOnlyCodes(text); });

    auto *contestedBox = new QGroupBox(QStringLiteral("Contested Status"), page);
    auto *contested = new QVBoxLayout(contestedBox);
    m_contested = new QButtonGroup(page);
    // The ids are these status constants themselves, and the model's contested status must be one
    // of the three for ShowChoices to find a button to check.
    const std::pair<int, const char *> statuses[] = {
        {kNormalReport, "Normal (All)"}, {kContestedReport, "Contested"}, {kUncontestedReport, "Uncontested"}};
    for (const auto &[status, caption] : statuses) {
        auto *button = new QRadioButton(QLatin1String(caption), contestedBox);
        m_contested->addButton(button, status);
        contested->addWidget(button);
    }
    connect(m_contested, &QButtonGroup::idClicked, this, [this](int id) { m_choices.SetContestedStatus(id); });

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(codes);
    layout->addWidget(contestedBox);
    return page;
}

// Five radio rows go into grid rows 0 to 4 in list order, and the two text boxes are placed in
// column 1 at rows 3 and 4. That places them beside Only Administered By and Except Administered
// By only as long as those stay fourth and fifth in the list.
QWidget *TReportGenDlg::BuildAdministrationPage()
{
    auto *page = new QWidget(this);
    m_admin = new QButtonGroup(page);
    m_onlyAdministeredBy = new QLineEdit(page);
    m_exceptAdministeredBy = new QLineEdit(page);
    auto *layout = new QGridLayout(page);
    const std::pair<TAdminFilter, const char *> filters[] = {
        {TAdminFilter::AllCodes, "Include All Codes "},
        {TAdminFilter::StateAdministeredOnly, "State Administered Only"},
        {TAdminFilter::AllExceptStateAdministered, "All, except State Administered"},
        {TAdminFilter::OnlyAdministeredBy, "Only Administered By:"},
        {TAdminFilter::ExceptAdministeredBy, "Except Administered By:"},
    };
    int row = 0;
    for (const auto &[filter, caption] : filters) {
        auto *button = new QRadioButton(QLatin1String(caption), page);
        m_admin->addButton(button, int(filter));
        layout->addWidget(button, row++, 0);
    }
    layout->addWidget(m_onlyAdministeredBy, 3, 1);
    layout->addWidget(m_exceptAdministeredBy, 4, 1);
    // All three signals go to AdminChanged, which rereads the checked filter and its matching box,
    // so a filter change and a keystroke both store the same filter and text pair.
    connect(m_admin, &QButtonGroup::idClicked, this, [this] { AdminChanged(); });
    connect(m_onlyAdministeredBy, &QLineEdit::textEdited, this, [this] { AdminChanged(); });
    connect(m_exceptAdministeredBy, &QLineEdit::textEdited, this, [this] { AdminChanged(); });
    return page;
}

// A linear search over the four boxes; it returns nullptr for a value not in kWatermarks.
QCheckBox *TReportGenDlg::WatermarkBox(TWatermark watermark) const
{
    for (int i = 0; i < 4; ++i)
        if (kWatermarks[i] == watermark)
            return m_watermarks[i];
    return nullptr;
}

// It returns nullptr when the group has no button with that scope's id.
QRadioButton *TReportGenDlg::ScopeButton(TCodeScope scope) const
{
    return qobject_cast<QRadioButton *>(m_scope->button(int(scope)));
}

// An empty runner falls back to ExecDialog, so m_runner is never empty when Execute calls it.
void TReportGenDlg::SetDialogRunner(TDialogRunner runner)
{
    m_runner = runner ? std::move(runner) : TDialogRunner(ExecDialog);
}

TReportGenDlg::TOutcome TReportGenDlg::Execute(TAudit &folder)
{
    // Reset on each run so that a Preview or ReportSetup outcome from the last showing does not
    // carry over.
    m_outcome = Cancelled;
    // When the model cannot load for the folder, the dialog is not shown at all.
    if (!m_choices.Load(folder, StateIndex()))
        return Cancelled;
    // The controls are filled from the freshly loaded model before the window is placed and shown.
    ShowChoices();
    RestoreWindowPosition(this, kPlacementSection);
    // The runner's result is not used; the outcome comes only from m_outcome, which the button
    // handlers set before the dialog closes.
    m_runner(*this);
    return m_outcome;
}

// Puts the model's state into the controls; their signals are held back meanwhile.
void TReportGenDlg::ShowChoices()
{
    // A deque never moves its elements as more are added, so each blocker stays in place until the
    // function returns and all signals are released together. The three button groups are not
    // blocked: they emit idClicked only on clicks, not on setChecked.
    std::deque<QSignalBlocker> blockers;
    for (QObject *object : std::initializer_list<QObject *>{m_audit, m_printAll, m_interestDate, m_files, m_reports,
                                                            m_copies, m_onlyCodes, m_onlyAdministeredBy,
                                                            m_exceptAdministeredBy, m_annotations, m_redlines,
                                                            m_continuousNumbers, m_exportToExcel, m_printToAscii})
        blockers.emplace_back(object);
    for (QCheckBox *box : m_watermarks)
        blockers.emplace_back(box);

    const QStringList audits = m_choices.AuditNames();
    QStringList shownAudits;
    for (int i = 0; i < m_audit->count(); ++i)
        shownAudits << m_audit->itemText(i);
    // The combo box is rebuilt only when the audit names differ; the current index is set either
    // way.
    if (shownAudits != audits) {
        m_audit->clear();
        m_audit->addItems(audits);
    }
    m_audit->setCurrentIndex(m_choices.AuditIndex());
    m_printAll->setChecked(m_choices.PrintAll());
    // The text is set only when it differs, so an unchanged box keeps its cursor and selection.
    if (m_interestDate->text() != m_choices.InterestDate())
        m_interestDate->setText(m_choices.InterestDate());

    const QList<TIncludedFile> &files = m_choices.Files();
    QStringList fileNames;
    for (const TIncludedFile &file : files)
        fileNames << file.Name;
    // The list is rebuilt only when the names or their order differ, and otherwise the existing
    // items stay. Files whose Form is set are drawn in red.
    if (ItemTexts(m_files) != fileNames) {
        m_files->clear();
        for (const TIncludedFile &file : files) {
            QListWidgetItem *item = CheckItem(file.Name);
            if (file.Form)
                item->setForeground(Qt::red);
            m_files->addItem(item);
        }
    }
    // Check states are restated on every call; file rows are always enabled.
    for (int row = 0; row < files.size(); ++row)
        SetItemState(m_files->item(row), files[row].Checked, true);

    const QList<TReportChoice> &reports = m_choices.Reports();
    QStringList reportNames;
    for (const TReportChoice &report : reports)
        reportNames << report.Entry.Name;
    if (ItemTexts(m_reports) != reportNames) {
        m_reports->clear();
        for (const TReportChoice &report : reports)
            m_reports->addItem(CheckItem(report.Entry.Name));
    }
    // Report rows take both their check and their enabled state from the model.
    for (int row = 0; row < reports.size(); ++row)
        SetItemState(m_reports->item(row), reports[row].Checked, reports[row].Enabled);

    for (int i = 0; i < 4; ++i)
        m_watermarks[i]->setChecked(m_choices.Watermark() == kWatermarks[i]);
    m_annotations->setChecked(m_choices.PrintAnnotations());
    m_redlines->setChecked(m_choices.PrintRedlines());
    m_continuousNumbers->setChecked(m_choices.ContinuousPageNumbers());
    m_exportToExcel->setChecked(m_choices.ExportToExcel());
    m_printToAscii->setChecked(m_choices.PrintToAscii());
    m_copies->setValue(m_choices.Copies());

    // Each scope button is shown or hidden by the model; the model's scope then picks the checked
    // button, which needs a button with that id.
    for (QAbstractButton *button : m_scope->buttons())
        button->setVisible(m_choices.ScopeShown(TCodeScope(m_scope->id(button))));
    m_scope->button(int(m_choices.Scope()))->setChecked(true);
    m_onlyCodes->setText(m_choices.OnlyCodes());
    m_onlyCodes->setEnabled(m_choices.OnlyCodesEnabled());
    m_contested->button(m_choices.ContestedStatus())->setChecked(true);

    // indexOf gives -1 when the tab is absent. Re-adding puts it last, after Scope, which is where
    // the constructor placed it.
    const int administrationTab = m_pages->indexOf(m_administrationPage);
    if (m_choices.AdministrationShown() && administrationTab < 0)
        m_pages->addTab(m_administrationPage, QStringLiteral("Administration"));
    else if (!m_choices.AdministrationShown() && administrationTab >= 0)
        m_pages->removeTab(administrationTab);
    // Only the text box belonging to the chosen filter can be edited.
    m_admin->button(int(m_choices.AdminFilter()))->setChecked(true);
    m_onlyAdministeredBy->setEnabled(m_choices.AdminFilter() == TAdminFilter::OnlyAdministeredBy);
    m_exceptAdministeredBy->setEnabled(m_choices.AdminFilter() == TAdminFilter::ExceptAdministeredBy);

    // Preview follows the model here, and PreviewClicked checks again when it is pressed.
    m_preview->setEnabled(m_choices.PreviewEnabled());
}

void TReportGenDlg::FileItemChanged(QListWidgetItem *item)
{
    // The row is the model's index because the list rows mirror m_choices.Files() in order.
    m_choices.SetFileChecked(m_files->row(item), item->checkState() == Qt::Checked);
    ShowChoices();
}

void TReportGenDlg::ReportItemChanged(QListWidgetItem *item)
{
    m_choices.SetReportChecked(m_reports->row(item), item->checkState() == Qt::Checked);
    ShowChoices();
}

// The request has one text for the administrator: the box of the chosen filter.
void TReportGenDlg::AdminChanged()
{
    const auto filter = TAdminFilter(m_admin->checkedId());
    m_choices.SetAdminFilter(filter);
    if (filter == TAdminFilter::OnlyAdministeredBy)
        m_choices.SetAdminText(m_onlyAdministeredBy->text());
    else if (filter == TAdminFilter::ExceptAdministeredBy)
        m_choices.SetAdminText(m_exceptAdministeredBy->text());
    else
        m_choices.SetAdminText(QString());
    ShowChoices();
}

void TReportGenDlg::PreviewClicked()
{
    // The date box's text is taken directly, so the request uses what is shown even if
    // editingFinished has not run yet.
    m_choices.SetInterestDate(m_interestDate->text());
    m_choices.NormalizeInterestDate();
    ShowChoices();
    // If Preview is not enabled or an audit lacks schedules, the dialog stays open and m_outcome
    // is left as it was.
    if (!m_choices.PreviewEnabled() || !m_choices.CheckAuditsHaveSchedules())
        return;
    // The outcome is set before accept, because Execute reads it once the runner returns.
    m_outcome = Preview;
    accept();
}

void TReportGenDlg::done(int result)
{
    // Every way of closing passes through done, so the placement is saved under the same section
    // Execute restores from.
    SaveWindowPosition(this, kPlacementSection);
    QDialog::done(result);
}

} // namespace lm
