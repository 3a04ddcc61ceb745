/*
 * A workbench page that edits the open audit folder through a TTaxpayerForm. It has a General tab
 * of taxpayer fields, power of attorney and an audit totals grid; one tab per audit, all sharing a
 * single panel of audit controls; and a notes editor swapped in by a stacked widget. Every control
 * is bound to a field number in maps, so edits, leaving a field and redrawing all reach the form
 * by field number. While values are pushed into controls, m_showing is raised so that the signals
 * those changes fire are ignored. Each command leaves the focused field, changes the form,
 * rebuilds the tabs and redraws the values, and every slot turns an EFailure into an error
 * message.
 */
#include "audit/TaxpayerPage.h"

#include "ReportPrinter.h"
#include "audit/Audit.h"
#include "audit/DatabaseSearchDlg.h"
#include "audit/TaxpayerForm.h"
#include "common/ControlCustomisation.h"
#include "common/Failure.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "reports/PreviewForm.h"
#include "reports/ReportStatusForm.h"
#include "schedule/SystemTables.h"
#include "shell/Customization.h"
#include "shell/States.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace lm {

namespace {

// The customisation section whose entries give a control's tool tip, looked up by control name.
const QString kHintSection = QStringLiteral("Taxpayer Hints");

// An amount of the audit grid as stored, shown with separators and cents.
QString AmountText(const QString &stored)
{
    // A blank or all-space stored amount shows as empty rather than as zero.
    return stored.trimmed().isEmpty() ? QString() : FormatAmount(ParseNumber(stored));
}

// Grid cells can be selected but not edited; amounts are right-aligned and other text is
// left-aligned.
QTableWidgetItem *GridItem(const QString &text, bool amount)
{
    auto *item = new QTableWidgetItem(amount ? AmountText(text) : text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::Alignment(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

// The folder model reports a broken rule (an audit without its periods, an
// audit name it does not know) as EFailure; it ends the command or the edit,
// never the program.
void ReportingFailure(const std::function<void()> &action)
{
    try {
        // Only EFailure is caught here; any other exception passes on to the caller.
        action();
    } catch (const EFailure &failure) {
        ShowError(failure.Message());
    }
}

// Lets ShowCombo compare the items shown with the items wanted, so a combo is refilled only when
// they differ.
QStringList ComboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

TTaxpayerPage::TTaxpayerPage(QWidget *parent) : TWorkbenchPage(parent)
{
    setObjectName(QStringLiteral("TaxpayerPage"));
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("TaxpayerTabs"));
    // Only the General tab is added here; RebuildTabs adds the audit tabs once a folder is shown.
    m_tabs->addTab(BuildGeneralTab(), QStringLiteral("General"));
    m_auditPanel = BuildAuditPanel();
    // The audit panel is built once and kept hidden until PlaceAuditPanel puts it on an audit tab.
    m_auditPanel->hide();
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { ReportingFailure([this, index] { TabChanged(index); }); });

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("Notes"));
    // The filter catches F7 in the notes, which inserts a time stamp.
    m_notes->installEventFilter(this);
    connect(m_notes, &QPlainTextEdit::textChanged, this, &TTaxpayerPage::NotesChanged);

    m_stack = new QStackedWidget;
    m_stack->addWidget(m_tabs);
    m_stack->addWidget(m_notes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_stack);

    BuildCommands();
    // The lists are loaded before any folder is shown, and the listener reloads them after each
    // load of the system tables.
    m_lists.Load();
    // The listener holds a guarded pointer, so a call that comes after the page is destroyed does
    // nothing.
    QPointer<TTaxpayerPage> self(this);
    SystemTables().AddLoadListener([self] {
        if (self)
            self->ReloadLists();
    });
    // Registered as a folder client here and unregistered in the destructor.
    RegisterFolderClient(this);
    UpdateCommands();
}

TTaxpayerPage::~TTaxpayerPage()
{
    UnregisterFolderClient(this);
    // The toolbar lives in the main window while the page is hosted; it is the page's all the same.
    delete m_toolBar.data();
}

// ---- building

void TTaxpayerPage::Bind(QWidget *control, int field, bool audit)
{
    // The object name comes from the field number; Control, ApplyCaptions and the label names all
    // rely on it.
    control->setObjectName(audit ? AuditControlName(field) : TaxpayerControlName(field));
    (audit ? m_auditControls : m_taxpayerControls).insert(field, control);
    m_fieldOf.insert(control, field);
    m_isAuditControl.insert(control, audit);
    // The filter sees each control's FocusOut, which leaves the field, and wheel events over
    // drop-downs.
    control->installEventFilter(this);
}

QLineEdit *TTaxpayerPage::AddEdit(int field, bool audit)
{
    auto *edit = new QLineEdit;
    // Short codes and numbers stay readable however narrow the page.
    edit->setMinimumWidth(kFieldMinimumChars * edit->fontMetrics().averageCharWidth());
    Bind(edit, field, audit);
    // Result fields are read-only and connect no signal, so they never send edits.
    if (audit && IsAuditResultField(field)) {
        edit->setReadOnly(true);
        return edit;
    }
    if (audit && field == afLocationID) {
        // Taken when left (or on Enter): a name half typed could be refused as another audit's.
        connect(edit, &QLineEdit::returnPressed, this, [this] { ReportingFailure([this] { CommitLocationId(); }); });
        return edit;
    }
    // textEdited fires only on typing, not on setText, so values the page shows do not come back
    // to it as edits.
    connect(edit, &QLineEdit::textEdited, this, [this, field, audit](const QString &text) {
        ReportingFailure([&] {
            if (audit)
                AuditEdited(field, text);
            else
                TaxpayerEdited(field, text);
        });
    });
    return edit;
}

QComboBox *TTaxpayerPage::AddCombo(int field)
{
    auto *combo = new QComboBox;
    combo->setEditable(false);
    // The width follows a minimum of 16 characters rather than the longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    // Not focused by the wheel: the wheel scrolls the tab (see eventFilter).
    combo->setFocusPolicy(Qt::StrongFocus);
    // Drop-downs are always audit controls.
    Bind(combo, field, true);
    connect(combo, &QComboBox::activated, this,
            [this, field, combo] { ReportingFailure([&] { ComboChosen(field, combo->currentText()); }); });
    return combo;
}

QLabel *TTaxpayerPage::AddLabel(QWidget *control, const QString &caption)
{
    auto *label = new QLabel(caption);
    // The label is named after its control with "Label" appended; ApplyCaptions finds labels by
    // that name to hide them or change their text.
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    label->setBuddy(control);
    return label;
}

QWidget *TTaxpayerPage::BuildGeneralTab()
{
    auto *content = new QWidget;
    // Two grids side by side, so that a hidden field (Taxpayer ID or Local Acct
    // Number, by state) leaves no gap in its column.
    auto *leftGrid = new QGridLayout;
    auto *rightGrid = new QGridLayout;
    // Rows of (field, caption); a blank caption continues the field above.
    const std::pair<int, const char *> left[] = {
        {tfTaxpayerID, "Taxpayer ID (SID)"}, {tfLocalAcctNum, "Local Acct Number"}, {tfFolderID, "Folder ID"},
        {tfFEIN, "FEIN"}, {tfLegalName, "Legal Name"}, {tfDBA, "DBA"}, {tfMailingAddress1, "Mailing Address"},
        {tfMailingAddress2, ""}, {tfRecordLocation1, "Record Location"}, {tfRecordLocation2, ""},
        {tfNoLocations, "Number of Locations"},
    };
    const std::pair<int, const char *> right[] = {
        {tfContactPerson, "Contact"}, {tfEMail, "E-Mail"}, {tfTitle, "Title"}, {tfTelephone, "Telephone"},
        {tfFax, "Fax"}, {tfDateCaseStarted, "Date Case Started"},
        {tfDateCaseCompleted, "Date Case Completed"}, {tfTaxpayer1, "Taxpayer 1"}, {tfTaxpayer2, "Taxpayer 2"},
        {tfTaxpayer3, "Taxpayer 3"}, {tfTaxpayer4, "Taxpayer 4"}, {tfTaxpayer5, "Taxpayer 5"},
    };
    // Each grid counts its own rows. A blank caption adds only the edit, so the second mailing
    // address line sits on row 7 with no label.
    int row = 0;
    for (const auto &[field, caption] : left) {
        QLineEdit *edit = AddEdit(field, false);
        if (*caption)
            leftGrid->addWidget(AddLabel(edit, QLatin1String(caption)), row, 0);
        leftGrid->addWidget(edit, row++, 1);
    }
    row = 0;
    for (const auto &[field, caption] : right) {
        QLineEdit *edit = AddEdit(field, false);
        // Every field on the right has a caption, so no check is needed here.
        rightGrid->addWidget(AddLabel(edit, QLatin1String(caption)), row, 0);
        rightGrid->addWidget(edit, row++, 1);
    }
    auto *grid = new QHBoxLayout;
    // The two columns share the width 5 to 6, with 16 pixels between them.
    for (auto [column, stretch] : {std::pair{leftGrid, 5}, std::pair{rightGrid, 6}}) {
        auto *top = new QVBoxLayout;
        top->addLayout(column);
        // The stretch under each grid keeps its rows at the top when the other column is longer.
        top->addStretch(1);
        if (column == rightGrid)
            grid->addSpacing(16);
        grid->addLayout(top, stretch);
    }

    auto *poa = new QGroupBox(QStringLiteral("Power of Attorney"));
    auto *poaGrid = new QGridLayout(poa);
    const std::pair<int, const char *> poaFields[] = {
        {tfPOAName, "POA Name"}, {tfPOAMailingAddress1, "POA Mailing Address"}, {tfPOAMailingAddress2, ""},
        {tfPOAEMail, "POA E-Mail"}, {tfPOATelephone, "POA Telephone"}, {tfPOAFax, "POA Fax"},
    };
    int poaRow = 0;
    for (const auto &[field, caption] : poaFields) {
        QLineEdit *edit = AddEdit(field, false);
        const int column = poaRow < 3 ? 0 : 3;
        const int line = poaRow < 3 ? poaRow : poaRow - 3;
        if (*caption)
            poaGrid->addWidget(AddLabel(edit, QLatin1String(caption)), line, column);
        poaGrid->addWidget(edit, line, column + 1);
        ++poaRow;
    }
    poaGrid->setColumnMinimumWidth(2, 16);
    poaGrid->setColumnStretch(1, 3);
    poaGrid->setColumnStretch(4, 2);

    m_entityId = new QLabel;
    m_entityId->setObjectName(QStringLiteral("EntityIDLabel"));
    m_gridCaption = new QLabel(QStringLiteral("Audits:"));
    m_gridCaption->setObjectName(QStringLiteral("AuditsLabel"));
    // Five columns and no rows; ShowAuditGrid fills the rows.
    m_auditGrid = new QTableWidget(0, 5);
    m_auditGrid->setObjectName(QStringLiteral("AuditGrid"));
    m_auditGrid->setHorizontalHeaderLabels({QStringLiteral("Audit"), QStringLiteral("Tax"), QStringLiteral("Interest"),
                                            QStringLiteral("Penalty"), QStringLiteral("Total")});
    m_auditGrid->verticalHeader()->hide();
    m_auditGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_auditGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_auditGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_auditGrid->setMinimumHeight(120);
    m_gridCaption->setBuddy(m_auditGrid);

    auto *layout = new QVBoxLayout(content);
    layout->addLayout(grid);
    layout->addWidget(poa);
    layout->addWidget(m_entityId);
    layout->addWidget(m_gridCaption);
    layout->addWidget(m_auditGrid, 1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("GeneralTab"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QScrollArea *TTaxpayerPage::BuildAuditPanel()
{
    auto *audit = new QGroupBox(QStringLiteral("Audit"));
    auto *auditGrid = new QGridLayout(audit);
    // Puts the label at `column` and the control at column + 1, spanning `span` columns.
    auto row = [](QGridLayout *grid, int line, int column, QLabel *label, QWidget *control, int span = 1) {
        grid->addWidget(label, line, column);
        grid->addWidget(control, line, column + 1, 1, span);
    };
    QComboBox *taxType = AddCombo(afTaxType);
    row(auditGrid, 0, 0, AddLabel(taxType, QStringLiteral("Tax Type")), taxType);
    QLineEdit *location = AddEdit(afLocationID, true);
    row(auditGrid, 0, 2, AddLabel(location, QStringLiteral("Location ID")), location);
    QLineEdit *license = AddEdit(afLicenseNumber, true);
    row(auditGrid, 1, 0, AddLabel(license, QStringLiteral("File Number")), license);
    QLineEdit *control = AddEdit(afAuditControlNumber, true);
    row(auditGrid, 1, 2, AddLabel(control, QStringLiteral("Audit Control #")), control);
    QLineEdit *tradeName = AddEdit(afBusinessName, true);
    row(auditGrid, 2, 0, AddLabel(tradeName, QStringLiteral("Trade/DBA Name")), tradeName, 3);
    QComboBox *category = AddCombo(afBusinessCategory);
    row(auditGrid, 3, 0, AddLabel(category, QStringLiteral("Business Category")), category);
    QLineEdit *sic = AddEdit(afSICCode, true);
    row(auditGrid, 3, 2, AddLabel(sic, QStringLiteral("SIC Code")), sic);
    QComboBox *type = AddCombo(afTypeofBusiness);
    row(auditGrid, 4, 0, AddLabel(type, QStringLiteral("Business Type")), type, 3);
    QLineEdit *address1 = AddEdit(afLocationAddress1, true);
    row(auditGrid, 5, 0, AddLabel(address1, QStringLiteral("Location Address")), address1, 3);
    // The second address line has no label and sits under the first, spanning the same three
    // columns.
    auditGrid->addWidget(AddEdit(afLocationAddress2, true), 6, 1, 1, 3);
    QComboBox *ownership = AddCombo(afTypeofOwnership);
    row(auditGrid, 7, 0, AddLabel(ownership, QStringLiteral("Ownership")), ownership);
    QLineEdit *other = AddEdit(afOwnershipOther, true);
    row(auditGrid, 7, 2, AddLabel(other, QStringLiteral("Other")), other);
    QLineEdit *county = AddEdit(afCountyCode, true);
    row(auditGrid, 8, 0, AddLabel(county, QStringLiteral("County Code")), county);
    QLineEdit *city = AddEdit(afCityCode, true);
    row(auditGrid, 8, 2, AddLabel(city, QStringLiteral("City Code")), city);
    auto *cityLimits = new QCheckBox(QStringLiteral("Within City Limits"));
    // clicked fires only when the user clicks, not on setChecked, and it sends the new state as
    // the stored check text.
    Bind(cityLimits, afWithinCityLimits, true);
    connect(cityLimits, &QCheckBox::clicked, this,
            [this](bool checked) { ReportingFailure([&] { AuditEdited(afWithinCityLimits, CheckedText(checked)); }); });
    auditGrid->addWidget(cityLimits, 9, 1);
    auditGrid->setColumnStretch(1, 1);
    auditGrid->setColumnStretch(3, 1);

    auto *period = new QGroupBox(QStringLiteral("Period and Status"));
    auto *periodGrid = new QGridLayout(period);
    QLineEdit *beginning = AddEdit(afBeginningPeriod, true);
    row(periodGrid, 0, 0, AddLabel(beginning, QStringLiteral("Beginning Period")), beginning);
    QLineEdit *ending = AddEdit(afEndingPeriod, true);
    row(periodGrid, 1, 0, AddLabel(ending, QStringLiteral("Ending Period")), ending);
    QComboBox *interval = AddCombo(afReportingInterval);
    row(periodGrid, 2, 0, AddLabel(interval, QStringLiteral("Reporting Interval")), interval);
    QComboBox *status = AddCombo(afAuditStatus);
    row(periodGrid, 3, 0, AddLabel(status, QStringLiteral("Audit Status")), status);
    m_statusCode = new QLabel;
    m_statusCode->setObjectName(QStringLiteral("AuditStatusCode"));
    periodGrid->addWidget(m_statusCode, 3, 2);
    QLineEdit *started = AddEdit(afDateAuditStarted, true);
    row(periodGrid, 4, 0, AddLabel(started, QStringLiteral("Date Audit Started")), started);
    QLineEdit *completed = AddEdit(afDateAuditCompleted, true);
    row(periodGrid, 5, 0, AddLabel(completed, QStringLiteral("Date Audit Completed")), completed);
    periodGrid->setColumnStretch(1, 1);
    periodGrid->setRowStretch(6, 1);

    auto *auditors = new QGroupBox(QStringLiteral("Auditors"));
    auto *auditorGrid = new QGridLayout(auditors);
    const char *const headings[] = {"Auditor ID", "Auditor Name", "Percent", "Hours"};
    for (int column = 0; column < 4; ++column)
        auditorGrid->addWidget(new QLabel(QLatin1String(headings[column])), 0, column);
    for (int n = 0; n < 3; ++n) {
        // For auditor n each field number is the first of its series plus 2n; for example, the
        // third auditor (n = 2) uses afAuditorID1 + 4.
        const int fields[] = {afAuditorID1 + 2 * n, afAuditorName1 + 2 * n, afPercent1 + 2 * n, afHours1 + 2 * n};
        for (int column = 0; column < 4; ++column)
            auditorGrid->addWidget(AddEdit(fields[column], true), n + 1, column);
    }
    auditorGrid->setColumnStretch(1, 3);
    for (int n = 0; n < 5; ++n) {
        // Audit 1 to Audit 5 have consecutive field numbers and fill rows 4 to 8, under the three
        // auditor rows.
        QLineEdit *edit = AddEdit(afAudit1 + n, true);
        auditorGrid->addWidget(AddLabel(edit, QStringLiteral("Audit %1").arg(n + 1)), 4 + n, 0);
        auditorGrid->addWidget(edit, 4 + n, 1, 1, 3);
    }

    auto *results = new QGroupBox(QStringLiteral("Results"));
    auto *resultGrid = new QGridLayout(results);
    QLineEdit *schedules = AddEdit(afSchedulesUsed, true);
    row(resultGrid, 0, 0, AddLabel(schedules, QStringLiteral("Schedules Used")), schedules, 3);
    const std::pair<int, const char *> resultFields[] = {
        {afInterestDate, "Interest Date"}, {afReportDate, "Report Date"}, {afTax, "Tax"}, {afPenalty, "Penalty"},
        {afInterest, "Interest"}, {afTotal, "Total"},
    };
    // Two results per line: Interest Date at (1,0), Report Date at (1,2), Tax at (2,0), Penalty at
    // (2,2), Interest at (3,0) and Total at (3,2). line ends at 4, so the spare height goes to row
    // 5.
    int line = 1;
    int column = 0;
    for (const auto &[field, caption] : resultFields) {
        QLineEdit *edit = AddEdit(field, true);
        // Fields numbered from afTax onward are amounts and are right-aligned.
        if (field >= afTax)
            edit->setAlignment(Qt::AlignRight);
        row(resultGrid, line, column, AddLabel(edit, QLatin1String(caption)), edit);
        column = column == 0 ? 2 : 0;
        line += column == 0 ? 1 : 0;
    }
    resultGrid->setColumnStretch(1, 1);
    resultGrid->setColumnStretch(3, 1);
    resultGrid->setRowStretch(line + 1, 1);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("AuditPanel"));
    m_auditLayout = new QGridLayout(panel);
    // The order matters: in two columns, the audit and period groups share the first row, and the
    // auditors and results groups share the second.
    m_auditGroups = {audit, period, auditors, results};
    m_auditLayout->setColumnStretch(0, 3);
    // The panel starts in one column; the viewport's resize events decide afterwards.
    ArrangeAuditGroups(false);

    // The panel scrolls inside its tab rather than asking the main window to grow.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("AuditTab"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panel);
    // Resize events of the viewport switch between one and two columns (see eventFilter).
    scroll->viewport()->installEventFilter(this);
    return scroll;
}

// Two groups side by side when both fit the tab's width, else one below the other.
void TTaxpayerPage::ArrangeAuditGroups(bool twoColumns)
{
    // In two columns group i goes to row i / 2, column i % 2, so the results group (i = 3) lands
    // at row 1, column 1. In one column it goes to row i.
    for (int i = 0; i < m_auditGroups.size(); ++i)
        m_auditLayout->addWidget(m_auditGroups[i], twoColumns ? i / 2 : i, twoColumns ? i % 2 : 0);
    // In two columns, column 1 takes 2 shares against column 0's 3, and row 2 under the groups
    // takes the spare height. In one column, row 4 takes it.
    m_auditLayout->setColumnStretch(1, twoColumns ? 2 : 0);
    m_auditLayout->setRowStretch(2, twoColumns ? 1 : 0);
    m_auditLayout->setRowStretch(4, twoColumns ? 0 : 1);
    m_auditTwoColumns = twoColumns;
}

bool TTaxpayerPage::AuditGroupsFitSideBySide(int width) const
{
    const QMargins margins = m_auditLayout->contentsMargins();
    int widest = 0;
    // The pairs are groups 0 and 1, and groups 2 and 3. For example, minimum widths of 300 + 280
    // and 320 + 290 give 610, and with spacing 6 and margins of 9 on each side the width must be
    // at least 634.
    for (int i = 0; i + 1 < m_auditGroups.size(); i += 2)
        widest = std::max(widest, m_auditGroups[i]->minimumSizeHint().width()
                                      + m_auditGroups[i + 1]->minimumSizeHint().width());
    return width >= widest + m_auditLayout->horizontalSpacing() + margins.left() + margins.right();
}

void TTaxpayerPage::BuildCommands()
{
    m_toolBar = new QToolBar(QStringLiteral("Taxpayer"));
    m_toolBar->setObjectName(QStringLiteral("TaxpayerToolBar"));
    // run wraps a member command in ReportingFailure, so every button and menu item reports an
    // EFailure instead of passing it on.
    const auto run = [this](void (TTaxpayerPage::*command)()) {
        return [this, command] { ReportingFailure([this, command] { (this->*command)(); }); };
    };
    auto button = [this, run](const QString &caption, void (TTaxpayerPage::*command)()) {
        return m_toolBar->addAction(caption, this, run(command));
    };
    // Actions are grouped by the rule that enables them, and UpdateCommands sets each group as a
    // whole, so toolbar and menu stay in step.
    m_saveActions << button(QStringLiteral("Save"), &TTaxpayerPage::SaveFolder)
                  << button(QStringLiteral("Cancel"), &TTaxpayerPage::CancelEdits);
    m_formActions << button(QStringLiteral("Print"), &TTaxpayerPage::PrintSheet);
    m_toolBar->addSeparator();
    m_filingDetailActions << button(QStringLiteral("Filing Detail"), &TTaxpayerPage::OpenFilingDetail)
                          << button(QStringLiteral("Rebuild FD"), &TTaxpayerPage::RebuildFilingDetail);
    m_newTabActions << button(QStringLiteral("New Tab"), &TTaxpayerPage::NewTab);
    m_eraseTabActions << button(QStringLiteral("Erase Tab"), &TTaxpayerPage::EraseTab);
    m_clearResultsAction = button(QStringLiteral("Clear Results"), &TTaxpayerPage::ClearResults);
    m_toolBar->addSeparator();
    // Notes is a checkable toggle, not a command; its toggled signal drives ShowNotes.
    m_notesAction = m_toolBar->addAction(QStringLiteral("Notes"));
    m_notesAction->setCheckable(true);
    connect(m_notesAction, &QAction::toggled, this,
            [this](bool shown) { ReportingFailure([this, shown] { ShowNotes(shown); }); });
    m_formActions << m_notesAction << button(QStringLiteral("Search DB"), &TTaxpayerPage::SearchDatabase);

    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    auto item = [this, run](const QString &caption, void (TTaxpayerPage::*command)()) {
        return m_fileMenu->addAction(caption, this, run(command));
    };
    m_saveActions << item(QStringLiteral("&Save"), &TTaxpayerPage::SaveFolder)
                  << item(QStringLiteral("&Cancel"), &TTaxpayerPage::CancelEdits);
    m_formActions << item(QStringLiteral("&Print"), &TTaxpayerPage::PrintSheet);
    m_fileMenu->addSeparator();
    // Enabled like "Filing Detail", with nothing behind it.
    m_filingDetailActions << m_fileMenu->addAction(QStringLiteral("&View Filing Detail"))
                          << item(QStringLiteral("&Rebuild Filing Detail"), &TTaxpayerPage::RebuildFilingDetail);
    m_newTabActions << item(QStringLiteral("&New Audit Tab"), &TTaxpayerPage::NewTab);
    m_eraseTabActions << item(QStringLiteral("&Erase Audit Tab"), &TTaxpayerPage::EraseTab);
    m_fileMenu->addSeparator();
    // Exit stores the focused field, then closes the window that hosts the page, but only when the
    // page is not itself that window.
    m_fileMenu->addAction(QStringLiteral("E&xit"), this, [this] {
        ReportingFailure([this] { LeaveFocusedField(); });
        if (window() != this)
            window()->close();
    });
    // The menu's enabled states are refreshed each time it opens.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TTaxpayerPage::UpdateCommands);

    // The case-management commands come with the case-management link.
    m_casewellMenu = new QMenu(QStringLiteral("Casewell"), this);
    // Both items stay disabled; PageMenus shows this menu only for a case-managed folder.
    m_casewellMenu->addAction(QStringLiteral("Repopulate Data From Casewell"))->setEnabled(false);
    m_casewellMenu->addAction(QStringLiteral("Release Case and Remove Working Folder"))->setEnabled(false);
}

QList<QMenu *> TTaxpayerPage::PageMenus() const
{
    // The Casewell menu is offered only while the open folder is case-managed.
    if (m_form && m_form->Folder().CaseManaged())
        return {m_fileMenu, m_casewellMenu};
    return {m_fileMenu};
}

QWidget *TTaxpayerPage::Control(const QString &name) const
{
    // A linear search through the bound controls by object name; nullptr when none matches.
    for (QWidget *control : m_fieldOf.keys())
        if (control->objectName() == name)
            return control;
    return nullptr;
}

// The toolbar is searched before the menus, and the first exact text match wins.
QAction *TTaxpayerPage::Action(const QString &caption) const
{
    for (QAction *action : m_toolBar->actions())
        if (action->text() == caption)
            return action;
    for (QMenu *menu : {m_fileMenu, m_casewellMenu})
        for (QAction *action : menu->actions())
            if (action->text() == caption)
                return action;
    return nullptr;
}

TReportStatusForm *TTaxpayerPage::StatusWindow() const
{
    return m_status;
}

// ---- the open folder

bool TTaxpayerPage::ShowTaxpayerPage()
{
    // Without an open audit it returns false and changes nothing.
    TAudit *folder = CurrentAudit();
    if (!folder)
        return false;
    // The focused field is stored before the form is reloaded or replaced, so a pending edit goes
    // to the form it belongs to.
    ReportingFailure([this] { LeaveFocusedField(); });
    // Shown again for the folder it shows: the tab being edited stays.
    if (m_form && &m_form->Folder() == folder)
        m_form->Reload();
    else
        m_form = std::make_unique<TTaxpayerForm>(*folder, m_lists);
    // Captions come first, since they depend on the state and on case management; then the tabs
    // are built and the values shown.
    ApplyCaptions();
    RebuildTabs();
    ShowValues();
    if (IWorkbenchHost *host = WorkbenchHost())
        host->HostPage(this);
    // Hosted already: the Casewell menu may have come or gone with the folder.
    emit PageCommandsChanged();
    return true;
}

bool TTaxpayerPage::OpenFile(const QString &path)
{
    const TAudit *folder = CurrentAudit();
    // The file belongs to the page only when its own folder is the audit folder, compared without
    // regard to case; a file in a subfolder does not count.
    if (!folder || QFileInfo(path).absolutePath().compare(QDir(folder->FolderPath()).absolutePath(),
                                                          Qt::CaseInsensitive) != 0)
        return false;
    return ShowTaxpayerPage();
}

// The folder may still stay open (the user cancels its save question): the
// page holds on to it until it has closed.
bool TTaxpayerPage::MayCloseFolder()
{
    // Always true: the page never blocks closing, it only stores the focused field first.
    ReportingFailure([this] { LeaveFocusedField(); });
    return true;
}

void TTaxpayerPage::FolderClosed()
{
    LetGoOfFolder();
}

// The folder goes (closed, or another opened): nothing of it is kept, and a
// hosted page gives way to the explorer.
void TTaxpayerPage::LetGoOfFolder()
{
    // Without a form there is nothing to drop, so a repeated call does nothing.
    if (!m_form)
        return;
    m_form.reset();
    // Unchecking Notes toggles the page back to the tabs.
    m_notesAction->setChecked(false);
    RebuildTabs();
    ShowValues();
    // The explorer is shown only while the page is visible.
    if (isVisible())
        if (IWorkbenchHost *host = WorkbenchHost())
            host->ShowExplorerView();
}

void TTaxpayerPage::ReloadLists()
{
    m_lists.Load();
    // The new lists change the choices of the drop-downs, so an audit tab is redrawn.
    if (m_form && m_form->OnAuditTab()) {
        // The Location ID is stored when left: what is typed in it must not be shown over.
        CommitLocationId();
        ShowAuditValues();
    }
}

void TTaxpayerPage::FolderFilesChanged()
{
    if (IWorkbenchHost *host = WorkbenchHost())
        host->FolderFilesChanged();
}

// ---- captions and customisation

void TTaxpayerPage::ApplyCaptions()
{
    QList<QWidget *> controls = m_fieldOf.keys();
    // With no customisation loaded, the built-in rules apply: Alabama shows Local Acct Number
    // instead of Taxpayer ID, renames two captions, and tool tips come from the hint section.
    const bool customised = Customization().IsLoaded();
    if (!customised) {
        const bool alabama = StateIndex() == kAlabama;
        auto show = [this](QWidget *control, bool visible) {
            control->setVisible(visible);
            // The label is found by the "Label" naming rule and is hidden or shown with its
            // control.
            if (auto *label = findChild<QLabel *>(control->objectName() + QStringLiteral("Label")))
                label->setVisible(visible);
        };
        show(m_taxpayerControls.value(tfLocalAcctNum), alabama);
        show(m_taxpayerControls.value(tfTaxpayerID), !alabama);
        auto caption = [this](int field, const QString &text) {
            const QString name = m_auditControls.value(field)->objectName() + QStringLiteral("Label");
            // Searched within the audit panel, since the panel may be off the page's widget tree
            // while it has no parent.
            if (auto *label = m_auditPanel->findChild<QLabel *>(name))
                label->setText(text);
        };
        caption(afLicenseNumber, alabama ? QStringLiteral("State Acct Number") : QStringLiteral("File Number"));
        caption(afAuditControlNumber, alabama ? QStringLiteral("Petition Case#") : QStringLiteral("Audit Control #"));
        for (QWidget *control : std::as_const(controls)) {
            const QString hint = Customization().Hint(kHintSection, control->objectName());
            // An empty hint leaves the control's tool tip as it is.
            if (!hint.isEmpty())
                control->setToolTip(hint);
        }
    }
    const bool integrated = m_form && m_form->Folder().CaseManaged();
    // The page shows the folder's values: the table's defaults are for the configuration's controls.
    ApplyCustomisation(controls, m_tabs->widget(0), integrated);
    ApplyCustomisation({}, m_auditPanel, integrated);
}

// ---- showing the values

void TTaxpayerPage::RebuildTabs()
{
    // m_showing is raised so that the currentChanged signals from removing, adding and selecting
    // tabs do not reach TabChanged; the previous value is restored for nested calls.
    const bool wasShowing = m_showing;
    m_showing = true;
    m_auditPanel->hide();
    // The panel is taken off its tab before the tab pages are deleted, or it would be deleted
    // along with them.
    m_auditPanel->setParent(nullptr);
    while (m_tabs->count() > 1) {
        QWidget *page = m_tabs->widget(1);
        m_tabs->removeTab(1);
        delete page;
    }
    // The count includes General at index 0, so a TabCount of 3 adds tabs 1 and 2; without a form
    // only General remains.
    const int tabs = m_form ? m_form->TabCount() : 1;
    for (int tab = 1; tab < tabs; ++tab) {
        auto *page = new QWidget;
        // Each audit tab is an empty page with a margin-free layout, into which PlaceAuditPanel
        // puts the shared panel.
        new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(page, m_form->TabCaption(tab));
    }
    m_tabs->setCurrentIndex(m_form ? m_form->CurrentTab() : 0);
    PlaceAuditPanel();
    m_showing = wasShowing;
}

// The one set of audit controls goes onto the audit tab shown.
void TTaxpayerPage::PlaceAuditPanel()
{
    const int current = m_tabs->currentIndex();
    // General, or no current tab (-1), hides the panel.
    if (current <= TTaxpayerForm::kGeneralTab) {
        m_auditPanel->hide();
        return;
    }
    QWidget *page = m_tabs->widget(current);
    // addWidget also moves the panel into the page when it sits on another one.
    if (m_auditPanel->parentWidget() != page)
        page->layout()->addWidget(m_auditPanel);
    m_auditPanel->show();
}

void TTaxpayerPage::ShowValues()
{
    const bool wasShowing = m_showing;
    m_showing = true;
    ShowTaxpayerValues();
    ShowAuditGrid();
    // Audit values are shown only while an audit tab is current.
    if (m_form && m_form->OnAuditTab())
        ShowAuditValues();
    // The notes are replaced only when they differ from the form's (compared in CR LF form), so
    // the caret and undo history survive a redraw.
    if (m_form && NotesText() != m_form->Notes())
        m_notes->setPlainText(m_form->Notes());
    else if (!m_form)
        m_notes->clear();
    m_showing = wasShowing;
    UpdateCommands();
}

void TTaxpayerPage::ShowTaxpayerValues()
{
    for (auto it = m_taxpayerControls.cbegin(); it != m_taxpayerControls.cend(); ++it) {
        // Every taxpayer control comes from AddEdit, so each one is a line edit.
        auto *edit = static_cast<QLineEdit *>(it.value());
        const QString value = m_form ? m_form->TaxpayerValue(it.key()) : QString();
        // Only changed texts are replaced, so the cursor stays in fields that did not change; a
        // new value shows from its start.
        if (edit->text() != value) {
            edit->setText(value);
            edit->setCursorPosition(0);
        }
    }
    if (QWidget *folderId = m_taxpayerControls.value(tfFolderID))
        static_cast<QLineEdit *>(folderId)->setReadOnly(!m_form || !m_form->CanEditFolderId());
    m_entityId->setText(m_form ? m_form->EntityIdLabel() : QString());
    m_entityId->setVisible(!m_entityId->text().isEmpty());
}

void TTaxpayerPage::ShowAuditGrid()
{
    const std::vector<TAuditGridRow> rows = m_form ? m_form->AuditGridRows() : std::vector<TAuditGridRow>();
    // The grid is emptied first, and with no audits both the grid and its caption are hidden.
    m_auditGrid->setRowCount(0);
    const bool any = !rows.empty();
    m_gridCaption->setVisible(any);
    m_auditGrid->setVisible(any);
    if (!any)
        return;
    // One extra row for the totals; for example, 3 audits give 4 rows, with the footer at index 3.
    m_auditGrid->setRowCount(int(rows.size()) + 1);
    auto fill = [this](int line, const TAuditGridRow &row) {
        m_auditGrid->setItem(line, 0, GridItem(row.Audit, false));
        m_auditGrid->setItem(line, 1, GridItem(row.Tax, true));
        m_auditGrid->setItem(line, 2, GridItem(row.Interest, true));
        m_auditGrid->setItem(line, 3, GridItem(row.Penalty, true));
        m_auditGrid->setItem(line, 4, GridItem(row.Total, true));
    };
    for (size_t i = 0; i < rows.size(); ++i)
        fill(int(i), rows[i]);
    // The footer: the case totals in bold below the audits.
    TAuditGridRow totals = m_form->CaseTotals();
    totals.Audit = QStringLiteral("Case Totals");
    const int footer = int(rows.size());
    fill(footer, totals);
    for (int column = 0; column < 5; ++column) {
        QTableWidgetItem *item = m_auditGrid->item(footer, column);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setBackground(palette().alternateBase());
    }
}

// A value outside the list is shown as stored, not dropped.
void TTaxpayerPage::ShowCombo(QComboBox *combo, const QStringList &items, const QString &value)
{
    QStringList shown = items;
    // For example, items {A, B} and a stored value C show A, B, C with C selected; an empty value
    // selects nothing (-1).
    if (!value.isEmpty() && !shown.contains(value))
        shown << value;
    // Refilled only when the items changed, so an unchanged list is not cleared.
    if (ComboTexts(combo) != shown) {
        combo->clear();
        combo->addItems(shown);
    }
    combo->setCurrentIndex(value.isEmpty() ? -1 : int(shown.indexOf(value)));
}

void TTaxpayerPage::ShowAuditValues()
{
    const bool wasShowing = m_showing;
    m_showing = true;
    for (auto it = m_auditControls.cbegin(); it != m_auditControls.cend(); ++it) {
        const QString value = m_form ? m_form->AuditValue(it.key()) : QString();
        // How a value is shown depends on the kind of control: drop-down, check box, or line edit
        // (all the rest).
        if (auto *combo = qobject_cast<QComboBox *>(it.value())) {
            ShowCombo(combo, m_form ? m_form->Choices(it.key()) : QStringList(), value);
        } else if (auto *check = qobject_cast<QCheckBox *>(it.value())) {
            check->setChecked(IsCheckedText(value));
        } else if (auto *edit = qobject_cast<QLineEdit *>(it.value()); edit->text() != value) {
            edit->setText(value);
            edit->setCursorPosition(0);
        }
    }
    // The status code beside Audit Status comes from the form.
    m_statusCode->setText(m_form ? m_form->StatusLabel() : QString());
    m_showing = wasShowing;
}

void TTaxpayerPage::RecaptionTab()
{
    if (m_form && m_form->OnAuditTab())
        m_tabs->setTabText(m_form->CurrentTab(), m_form->TabCaption(m_form->CurrentTab()));
}

void TTaxpayerPage::UpdateCommands()
{
    // Without a form every command is disabled.
    const bool form = m_form != nullptr;
    for (QAction *action : std::as_const(m_saveActions))
        action->setEnabled(form && m_form->CanSave());
    for (QAction *action : std::as_const(m_filingDetailActions))
        action->setEnabled(form && m_form->CanUseFilingDetail());
    for (QAction *action : std::as_const(m_newTabActions))
        action->setEnabled(form && m_form->CanAddAudits());
    for (QAction *action : std::as_const(m_eraseTabActions))
        action->setEnabled(form && m_form->CanEraseTab());
    for (QAction *action : std::as_const(m_formActions))
        action->setEnabled(form);
    m_clearResultsAction->setEnabled(form && m_form->CanClearResults());
}

// ---- edits

void TTaxpayerPage::TaxpayerEdited(int field, const QString &value)
{
    // Ignores the echoes of values the page itself is showing.
    if (m_showing || !m_form)
        return;
    m_form->SetTaxpayerValue(field, value);
    UpdateCommands();
}

void TTaxpayerPage::AuditEdited(int field, const QString &value)
{
    if (m_showing || !m_form || !m_form->OnAuditTab())
        return;
    // When the form refuses the value, the controls are redrawn to show what the form kept.
    if (!m_form->SetAuditValue(field, value)) {
        ShowAuditValues();
        return;
    }
    if (field == afTaxType || field == afLocationID)
        RecaptionTab();
    if (field == afAuditStatus)
        m_statusCode->setText(m_form->StatusLabel());
    UpdateCommands();
}

void TTaxpayerPage::ComboChosen(int field, const QString &value)
{
    if (m_showing || !m_form || !m_form->OnAuditTab())
        return;
    // A typed Location ID is stored before the choice, so ShowAuditValues below does not draw over
    // it.
    CommitLocationId();
    // Business category and business type have their own form calls; every other drop-down goes
    // through AuditEdited.
    if (field == afBusinessCategory)
        m_form->ChooseBusinessCategory(value);
    else if (field == afTypeofBusiness)
        m_form->ChooseBusinessType(value);
    else
        AuditEdited(field, value);
    ShowAuditValues();
    UpdateCommands();
}

// Toolbar buttons take no focus: a command first leaves the field being
// edited, so that its rules apply and a typed Location ID is stored. The field
// gives up the focus, so that they do not run again when the focus moves on.
void TTaxpayerPage::LeaveFocusedField()
{
    QWidget *focused = QApplication::focusWidget();
    // Only bound fields are left; focus in the notes, the grid or elsewhere is ignored.
    if (!m_fieldOf.contains(focused))
        return;
    LeaveField(focused);
    const bool wasShowing = m_showing;
    // clearFocus sends a FocusOut that would call LeaveField again; the raised m_showing makes
    // that second call return at once.
    m_showing = true;
    focused->clearFocus();
    m_showing = wasShowing;
}

bool TTaxpayerPage::CommitLocationId()
{
    auto *edit = static_cast<QLineEdit *>(m_auditControls.value(afLocationID));
    // Nothing to store when no audit tab is shown or the text equals the stored value, and that
    // counts as stored.
    if (!m_form || !m_form->OnAuditTab() || edit->text() == m_form->AuditValue(afLocationID))
        return true;
    AuditEdited(afLocationID, edit->text());
    // True only when the form kept the typed text as it is; a refused or altered ID gives false.
    return edit->text() == m_form->AuditValue(afLocationID);
}

void TTaxpayerPage::LeaveField(QWidget *control)
{
    if (!m_form || m_showing)
        return;
    const int field = m_fieldOf.value(control);
    if (m_isAuditControl.value(control)) {
        // An audit control left while General is shown does nothing.
        if (!m_form->OnAuditTab())
            return;
        if (field == afLocationID)
            CommitLocationId();
        m_form->LeaveAuditField(field);
        ShowAuditValues();
    } else {
        m_form->LeaveTaxpayerField(field);
        ShowTaxpayerValues();
    }
    UpdateCommands();
}

bool TTaxpayerPage::eventFilter(QObject *watched, QEvent *event)
{
    // The layout is rearranged only when the one-or-two-columns answer changes, and the resize
    // event still goes on to the viewport.
    if (m_auditPanel && watched == m_auditPanel->viewport() && event->type() == QEvent::Resize) {
        const bool twoColumns = AuditGroupsFitSideBySide(static_cast<QResizeEvent *>(event)->size().width());
        if (twoColumns != m_auditTwoColumns)
            ArrangeAuditGroups(twoColumns);
        return false;
    }
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain F7 inserts the stamp; with Shift, Ctrl or Alt it goes on to the editor.
        if (key->key() == Qt::Key_F7
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            InsertNotesTimeStamp();
            return true;
        }
    }
    // The wheel over a drop-down it has not been given scrolls the tab, not the drop-down's choice.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)
        && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Filtered and ignored: the drop-down never sees the wheel, and as an ignored wheel event
        // it passes on to the widgets behind it.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::FocusOut && m_fieldOf.contains(static_cast<QWidget *>(watched))) {
        // A message box or a drop-down list taking the focus does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Any other reason for losing focus, such as a click or Tab, leaves the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ReportingFailure([this, watched] { LeaveField(static_cast<QWidget *>(watched)); });
    }
    return TWorkbenchPage::eventFilter(watched, event);
}

void TTaxpayerPage::TabChanged(int index)
{
    // m_showing ignores tab changes caused by RebuildTabs, and -1 comes when the tabs are emptied.
    if (m_showing || !m_form || index < 0)
        return;
    // The field that has the focus is left on the tab it belongs to.
    LeaveFocusedField();
    m_form->SelectTab(index);
    // When the form's tab count no longer matches the widget's, all tabs are rebuilt; otherwise
    // only the panel moves and the captions are refreshed.
    if (m_tabs->count() != m_form->TabCount()) {
        RebuildTabs();
    } else {
        PlaceAuditPanel();
        for (int tab = 1; tab < m_tabs->count(); ++tab)
            m_tabs->setTabText(tab, m_form->TabCaption(tab));
    }
    ShowValues();
    // EnterTab runs after the values are shown, so its emptiness checks see the new tab.
    EnterTab();
}

// A tab shown puts the notes away and gives the focus to its first field when that is empty.
void TTaxpayerPage::EnterTab()
{
    m_notesAction->setChecked(false);
    // Callers have a form, and unchecking Notes first brings the tabs back.
    if (m_form->OnAuditTab()) {
        if (m_form->AuditValue(afTaxType).isEmpty())
            m_auditControls.value(afTaxType)->setFocus();
    } else if (m_form->TaxpayerValue(tfTaxpayerID).isEmpty()) {
        m_taxpayerControls.value(tfTaxpayerID)->setFocus();
    }
}

void TTaxpayerPage::NotesChanged()
{
    // Ignores the textChanged fired by setPlainText in ShowValues.
    if (m_showing || !m_form)
        return;
    m_form->SetNotes(NotesText());
    UpdateCommands();
}

// The editor breaks lines with "\n"; Notes.TXT keeps CR LF like every file the program writes.
QString TTaxpayerPage::NotesText() const
{
    // For example, "a\nb" becomes "a\r\nb".
    return m_notes->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TTaxpayerPage::InsertNotesTimeStamp()
{
    // The stamp and a line break go in at the caret.
    m_notes->insertPlainText(NotesTimeStamp(QDateTime::currentDateTime()) + u'\n');
}

// ---- commands

void TTaxpayerPage::SaveFolder()
{
    LeaveFocusedField();
    if (!m_form)
        return;
    // The notes are taken again from the editor, so the saved text matches what is shown.
    m_form->SetNotes(NotesText());
    m_form->Save();
    // Tabs and values are redrawn from the saved form, and the host learns that the folder's files
    // changed.
    RebuildTabs();
    ShowValues();
    FolderFilesChanged();
}

void TTaxpayerPage::CancelEdits()
{
    if (!m_form)
        return;
    // Unlike the other commands it does not store the focused field first; it then redraws
    // everything from the form.
    m_form->Cancel();
    RebuildTabs();
    ShowValues();
}

void TTaxpayerPage::PrintSheet()
{
    LeaveFocusedField();
    if (!m_form)
        return;
    // The status window is created on first use and kept as the page's child.
    if (!m_status)
        m_status = new TReportStatusForm(this);
    m_status->Start();
    TReportPrinter printer;
    printer.SetProgress(m_status);
    bool printed = false;
    try {
        // An EFailure ends printing here: the status window is finished and the failure's message
        // is shown.
        printed = printer.PrintTaxpayerSheet(m_form->Folder());
    } catch (const EFailure &failure) {
        // Aborting included: its message is the one the user reads.
        m_status->Finish();
        ShowError(failure.Message());
        return;
    }
    m_status->Finish();
    // The report is always written to LastReport.RPT in the program folder, which is the path
    // named in both messages.
    const QString report = ProgramFilePath(QStringLiteral("LastReport.RPT"));
    if (!printed) {
        ShowError(QStringLiteral("The taxpayer information sheet could not be written to %1: %2")
                      .arg(report, printer.ErrorText()));
        return;
    }
    // Without a preview window, the user is only told where the report is.
    TPreviewForm *preview = ReportPreview();
    if (!preview) {
        ShowInformation(QStringLiteral("The report was written to %1.").arg(report));
        return;
    }
    // A report not yet saved is offered for saving before the sheet takes its place.
    if (!preview->PendingName().isEmpty() && !preview->LeavePage())
        return;
    preview->ShowReport(report, QString());
}

void TTaxpayerPage::OpenFilingDetail()
{
    LeaveFocusedField();
    if (!m_form || !m_form->CanUseFilingDetail())
        return;
    const int index = m_form->CurrentAuditIndex();
    // A negative index means no audit is current.
    if (index < 0)
        return;
    m_form->Folder().OpenFilingDetail(index);
    FolderFilesChanged();
}

void TTaxpayerPage::RebuildFilingDetail()
{
    LeaveFocusedField();
    if (!m_form || !m_form->CanUseFilingDetail())
        return;
    const int index = m_form->CurrentAuditIndex();
    if (index < 0)
        return;
    const QStringList rebuilt = m_form->Folder().RebuildAllFilingDetail(index);
    FolderFilesChanged();
    // Each rebuilt file is opened in the filing detail editor when there is one; without it, the
    // files are only rebuilt.
    IFolderClient *editor = FolderClientFor(fkFilingDetail);
    for (const QString &path : rebuilt)
        if (editor)
            editor->OpenFile(path);
}

void TTaxpayerPage::NewTab()
{
    LeaveFocusedField();
    if (!m_form || !m_form->CanAddAudits())
        return;
    // The form adds the tab, then the page redraws and EnterTab focuses an empty first field.
    m_form->NewTab();
    RebuildTabs();
    ShowValues();
    EnterTab();
}

void TTaxpayerPage::EraseTab()
{
    LeaveFocusedField();
    // The form may decline to erase, and then nothing is redrawn.
    if (!m_form || !m_form->CanEraseTab() || !m_form->EraseTab())
        return;
    RebuildTabs();
    ShowValues();
    EnterTab();
}

void TTaxpayerPage::ClearResults()
{
    LeaveFocusedField();
    // Results are cleared only while an audit tab is current.
    if (!m_form || !m_form->OnAuditTab())
        return;
    m_form->ClearResults();
    ShowValues();
}

void TTaxpayerPage::ShowNotes(bool shown)
{
    if (shown)
        LeaveFocusedField();
    // Setting the check here fires toggled, which calls ShowNotes again with the same value and
    // only repeats the steps below.
    if (m_notesAction->isChecked() != shown)
        m_notesAction->setChecked(shown);
    // Without a form the tabs stay in view even when Notes is checked.
    m_stack->setCurrentWidget(shown && m_form ? static_cast<QWidget *>(m_notes) : m_tabs);
    if (shown && m_form)
        m_notes->setFocus();
}

void TTaxpayerPage::SearchDatabase()
{
    LeaveFocusedField();
    if (!m_form)
        return;
    TDatabaseSearchDlg dialog(this);
    // Prepare's error, or any result other than Accepted from m_dialogRunner, ends the search with
    // no change.
    if (!dialog.Prepare(StateSystemFolder()) || m_dialogRunner(dialog) != QDialog::Accepted)
        return;
    // The chosen values, keyed by control name, go to the form, and the tabs and values are
    // redrawn from it.
    m_form->ApplySearchValues(dialog.ChosenValues());
    RebuildTabs();
    ShowValues();
    EnterTab();
}

} // namespace lm
