/*
 * The interest calculator dialog over a TInterestCalculator. The due date, interest date and
 * amount boxes are watched by an event filter. When one of them loses the focus to another
 * control, its text goes to the calculator, and ShowValues rewrites every box and the method
 * buttons from the calculator's texts. The method radio buttons take the same route through
 * MethodClicked. Execute first calls FormShow, which loads the settings for the tax type of the
 * open folder's first audit and then opens the rates, and only then runs the dialog.
 * ShowInterestDetails writes the details file, tells the workbench host, and shows the file in a
 * viewer that is created once.
 */
#include "findings/PICalculatorForm.h"

#include "audit/Audit.h"
#include "common/Messages.h"
#include "common/WorkbenchHost.h"
#include "findings/TextViewerForm.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lm {

namespace {

// Shared by FormShow and ShowInterestDetails, so unreadable rates are reported with the same text
// in both places.
const QString kNoRates =
    QStringLiteral("The interest cannot be computed: the rates of \"Interest Rates.tab\" could not be read.");

// The tax type of the open folder's first audit: its pre-1985 rate is the one the calculator uses.
QString FirstAuditTaxType()
{
    // The result is empty when no folder is open or the folder has no audits; that empty tax type
    // is then passed to TInterestSettings::Current.
    const TAudit *audit = CurrentAudit();
    if (!audit || audit->AuditCount() == 0)
        return QString();
    return audit->GetAuditField(audit->AuditName(0), QStringLiteral("Tax Type"));
}

// The label goes at `column` and the box at `column + 1`, so (0, 2) puts "Date Filed" in column 2
// and its box in column 3. The buddy lets the label's shortcut focus the box.
QLineEdit *AddBox(QGridLayout *grid, int row, int column, const QString &caption, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    auto *label = new QLabel(caption, parent);
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

} // namespace

TPICalculatorForm::TPICalculatorForm(QWidget *parent)
    : QDialog(parent), m_calculator(TInterestSettings())
{
    setObjectName(QStringLiteral("PICalculatorForm"));
    setWindowTitle(QStringLiteral("Interest Calculator"));

    auto *grid = new QGridLayout;
    m_dueDate = AddBox(grid, 0, 0, QStringLiteral("Due Date"), this);
    m_dateFiled = AddBox(grid, 0, 2, QStringLiteral("Date Filed"), this);
    m_interestDate = AddBox(grid, 1, 0, QStringLiteral("Interest Date"), this);
    m_amount = AddBox(grid, 2, 0, QStringLiteral("TAX"), this);
    m_penalties = AddBox(grid, 3, 0, QStringLiteral("PENALTIES"), this);
    m_interest = AddBox(grid, 4, 0, QStringLiteral("INTEREST"), this);
    m_total = AddBox(grid, 5, 0, QStringLiteral("TOTAL"), this);
    // Shown as on the assessment form, but not part of this calculation.
    m_penalties->setEnabled(false);
    m_dateFiled->setEnabled(false);
    for (QLineEdit *box : {m_amount, m_penalties, m_interest, m_total})
        box->setAlignment(Qt::AlignRight);
    // Interest and total are outputs only: read-only and skipped by Tab.
    for (QLineEdit *box : {m_interest, m_total}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // Only these three input boxes are filtered, and they are the ones BoxLeft passes to the
    // calculator.
    for (QLineEdit *box : {m_dueDate, m_interestDate, m_amount})
        box->installEventFilter(this);

    auto *method = new QGroupBox(QStringLiteral("Interest Method "), this);
    m_simple = new QRadioButton(TInterestCalculator::MethodNames().at(TInterestCalculator::Simple), method);
    m_compounded = new QRadioButton(TInterestCalculator::MethodNames().at(TInterestCalculator::Compounded), method);
    // Compounded is only the initial check; ShowValues later checks whichever method the
    // calculator reports.
    m_compounded->setChecked(true);
    auto *methodLayout = new QHBoxLayout(method);
    methodLayout->addWidget(m_simple);
    methodLayout->addWidget(m_compounded);
    connect(m_simple, &QRadioButton::clicked, this, &TPICalculatorForm::MethodClicked);
    connect(m_compounded, &QRadioButton::clicked, this, &TPICalculatorForm::MethodClicked);

    m_details = new QPushButton(QStringLiteral("Interest Details >>"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    // Enter in a box must not close the window.
    m_details->setAutoDefault(false);
    m_close->setAutoDefault(false);
    // The path that ShowInterestDetails returns is dropped here; a failure has already shown its
    // own message.
    connect(m_details, &QPushButton::clicked, this, [this] { ShowInterestDetails(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(method);
    layout->addLayout(buttons);
    // Tab runs due date, interest date, amount, then the method buttons, skipping the disabled
    // boxes.
    setTabOrder(m_dueDate, m_interestDate);
    setTabOrder(m_interestDate, m_amount);
    setTabOrder(m_amount, m_simple);
}

int TPICalculatorForm::Execute(double today)
{
    FormShow(today);
    return m_runner(*this);
}

void TPICalculatorForm::FormShow(double today)
{
    // Settings are set before Open. ShowValues runs even when the rates fail, so the boxes are
    // filled behind the error message.
    m_calculator.Calculation().SetSettings(TInterestSettings::Current(FirstAuditTaxType()));
    const bool ratesLoaded = m_calculator.Open(today);
    ShowValues();
    if (!ratesLoaded)
        ShowError(kNoRates);
    // Focus starts in the amount box, so leaving it later hands its text to LeaveAmount.
    m_amount->setFocus();
}

void TPICalculatorForm::SetDialogRunner(TDialogRunner runner)
{
    // An empty runner falls back to ExecDialog, so m_runner can always be called.
    m_runner = runner ? std::move(runner) : TDialogRunner(ExecDialog);
}

// A box is left when the focus goes to another control of this window; not
// when the window itself loses the focus or a menu pops up.
bool TPICalculatorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // A FocusOut event is a QFocusEvent, so the cast reads its reason.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            BoxLeft(static_cast<QLineEdit *>(watched));
    }
    // The event is passed on, never consumed, so the box still loses the focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TPICalculatorForm::BoxLeft(QLineEdit *box)
{
    // The typed text is handed over, then replaced by the calculator's text for that value when
    // ShowValues runs.
    if (box == m_dueDate)
        m_calculator.LeaveDueDate(box->text());
    else if (box == m_interestDate)
        m_calculator.LeaveInterestDate(box->text());
    else if (box == m_amount)
        m_calculator.LeaveAmount(box->text());
    ShowValues();
}

void TPICalculatorForm::MethodClicked()
{
    const auto method = m_simple->isChecked() ? TInterestCalculator::Simple : TInterestCalculator::Compounded;
    // SetMethod is called only on a real change, but ShowValues always runs.
    if (method != m_calculator.Method())
        m_calculator.SetMethod(method);
    ShowValues();
}

void TPICalculatorForm::ShowValues()
{
    m_dueDate->setText(m_calculator.DueDateText());
    m_interestDate->setText(m_calculator.InterestDateText());
    m_amount->setText(m_calculator.AmountText());
    m_interest->setText(m_calculator.InterestText());
    m_total->setText(m_calculator.TotalText());
    (m_calculator.Method() == TInterestCalculator::Simple ? m_simple : m_compounded)->setChecked(true);
}

QString TPICalculatorForm::ShowInterestDetails()
{
    const QString folder = TInterestCalculator::InterestDetailsFolder();
    // Written from the calculator's current values; the boxes are refreshed from whatever state
    // that call leaves.
    const QString path = m_calculator.WriteInterestDetails(folder);
    ShowValues();
    if (path.isEmpty()) {
        // The cause is chosen in order: rates not loaded, then a due date or interest date that
        // does not parse, and otherwise the write to `folder` itself failed.
        if (!m_calculator.RatesLoaded())
            ShowError(kNoRates);
        else if (!ParseDateText(m_calculator.DueDateText()) || !ParseDateText(m_calculator.InterestDateText()))
            ShowError(QStringLiteral("The interest details need a due date and an interest date."));
        else
            ShowError(QStringLiteral("The interest details could not be written to %1.").arg(folder));
        return QString();
    }
    // The host is told only when an audit folder is open and a host exists.
    if (CurrentAudit())
        if (IWorkbenchHost *host = WorkbenchHost())
            host->FolderFilesChanged();
    // The viewer is created once as a child of this dialog and reused, which is why TextViewer
    // stays nullptr until the first time.
    if (!m_viewer)
        m_viewer = new TTextViewerForm(this);
    // If the viewer cannot read the file, it reports the problem and the path comes back empty
    // even though the file was written.
    if (!m_viewer->ShowFile(path))
        return QString();
    return path;
}

} // namespace lm
