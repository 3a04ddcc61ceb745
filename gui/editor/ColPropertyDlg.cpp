/*
 * Builds the Column Properties dialog and maps it both ways to a TColumnDefForm. Fill copies a
 * form into the widgets, and Form reads them back into a new form. The type, significance,
 * justification and date-format choices sit in button groups whose ids are the form's indices, so
 * they travel as plain integers. m_shownType holds the type the widgets currently describe.
 * TypeChosen uses it to convert the form from that type to the clicked one, then shows that type's
 * format panel. EditColumnDef fills the dialog from a definition, runs it, and turns an accepted
 * form back into a definition.
 */
#include "editor/ColPropertyDlg.h"

#include "common/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lm {

namespace {

// The boxes limit what is typed, not what a stored definition brings along.
void SetBoxText(QLineEdit *edit, const QString &text, int limit)
{
    // For example, with a limit of 10 and a stored 14-character heading, the box allows 14
    // characters, because setText cuts text to the maximum length. A text shorter than the limit
    // keeps the limit of 10.
    edit->setMaxLength(std::max(limit, int(text.size())));
    edit->setText(text);
}

QLineEdit *NewEdit(int limit, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(limit);
    return edit;
}

int CheckedIndex(const QButtonGroup *group)
{
    // checkedId is -1 when no button is checked. That case is read as index 0, so Form never
    // reports a negative choice.
    return std::max(0, group->checkedId());
}

void Check(QButtonGroup *group, int id)
{
    // An id with no button, such as a stored index past the end of the list, leaves the group's
    // current check unchanged.
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

} // namespace

TColPropertyDlg::TColPropertyDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Column Properties"));
    setObjectName(QStringLiteral("ColPropertyDlg"));
    setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: yellow; }"));

    auto *typeBox = new QGroupBox(QStringLiteral(" Column Type "), this);
    auto *typeLayout = new QVBoxLayout(typeBox);
    m_types = new QButtonGroup(this);
    const char *const typeCaptions[] = {"Text", "Date", "Numeric", "Check Box"};
    // The button ids 0 to 3 are the DataType values that Fill and Form exchange, in the order of
    // the captions.
    for (int i = 0; i < 4; ++i) {
        TypeRadios[size_t(i)] = new QRadioButton(QLatin1String(typeCaptions[i]), typeBox);
        m_types->addButton(TypeRadios[size_t(i)], i);
        typeLayout->addWidget(TypeRadios[size_t(i)]);
    }

    auto *headingBox = new QGroupBox(QStringLiteral(" Heading "), this);
    auto *headingLayout = new QVBoxLayout(headingBox);
    HeadingEdit = NewEdit(TColumnDefForm::kHeadingLength, headingBox);
    headingLayout->addWidget(HeadingEdit);

    auto *significanceBox = new QGroupBox(QStringLiteral(" Significance "), this);
    auto *significanceLayout = new QGridLayout(significanceBox);
    m_significances = new QButtonGroup(this);
    // Choices fill two grid columns, top to bottom first. For example, with 7 choices perColumn is
    // 4: ids 0 to 3 go in column 0 and ids 4 to 6 in column 1.
    constexpr int perColumn = (kSignificanceCount + 1) / 2;
    for (int i = 0; i < kSignificanceCount; ++i) {
        SignificanceRadios[size_t(i)] = new QRadioButton(SignificanceName(i), significanceBox);
        m_significances->addButton(SignificanceRadios[size_t(i)], i);
        significanceLayout->addWidget(SignificanceRadios[size_t(i)], i % perColumn, i / perColumn);
    }

    auto *justificationBox = new QGroupBox(QStringLiteral(" Justification "), this);
    auto *justificationLayout = new QVBoxLayout(justificationBox);
    m_justifications = new QButtonGroup(this);
    const char *const justificationCaptions[] = {"Left", "Right", "Center"};
    for (int i = 0; i < 3; ++i) {
        JustificationRadios[size_t(i)] = new QRadioButton(QLatin1String(justificationCaptions[i]), justificationBox);
        m_justifications->addButton(JustificationRadios[size_t(i)], i);
        justificationLayout->addWidget(JustificationRadios[size_t(i)]);
    }

    TextPanel = new QGroupBox(QStringLiteral(" Text Format "), this);
    auto *textLayout = new QFormLayout(TextPanel);
    TextWidthEdit = NewEdit(TColumnDefForm::kTextWidthLength, TextPanel);
    textLayout->addRow(QStringLiteral("Width:"), TextWidthEdit);

    DatePanel = new QGroupBox(QStringLiteral(" Date Format "), this);
    auto *dateLayout = new QGridLayout(DatePanel);
    m_dateFormats = new QButtonGroup(this);
    const QStringList &formats = TColumnDefForm::DateFormats();
    // Date formats use the same two-column layout. DateFormatRadios has 12 slots, so the list must
    // hold at most 12 formats.
    const int formatsPerColumn = int(formats.size() + 1) / 2;
    for (int i = 0; i < formats.size(); ++i) {
        DateFormatRadios[size_t(i)] = new QRadioButton(formats[i], DatePanel);
        m_dateFormats->addButton(DateFormatRadios[size_t(i)], i);
        dateLayout->addWidget(DateFormatRadios[size_t(i)], i % formatsPerColumn, i / formatsPerColumn);
    }

    NumericPanel = new QGroupBox(QStringLiteral(" Numeric Format "), this);
    auto *numericLayout = new QFormLayout(NumericPanel);
    NumericWidthEdit = NewEdit(TColumnDefForm::kNumericWidthLength, NumericPanel);
    DecimalsEdit = NewEdit(TColumnDefForm::kDecimalsLength, NumericPanel);
    numericLayout->addRow(QStringLiteral("Width:"), NumericWidthEdit);
    numericLayout->addRow(QStringLiteral("Decimal Places:"), DecimalsEdit);
    UseCommasBox = new QCheckBox(QStringLiteral("Use Commas"), NumericPanel);
    AutoIncrementBox = new QCheckBox(QStringLiteral("Auto Increment"), NumericPanel);
    TotalBox = new QCheckBox(QStringLiteral("Total"), NumericPanel);
    HideIfZeroBox = new QCheckBox(QStringLiteral("Hide If Zero"), NumericPanel);
    PercentBox = new QCheckBox(QStringLiteral("Display As Percentage"), NumericPanel);
    RoundValueBox = new QCheckBox(QStringLiteral("Round Value on Calculations"), NumericPanel);
    for (QCheckBox *box : {UseCommasBox, AutoIncrementBox, TotalBox, HideIfZeroBox, PercentBox, RoundValueBox})
        numericLayout->addRow(box);

    CheckBoxPanel = new QGroupBox(QStringLiteral(" Checkbox Format "), this);
    auto *checkBoxLayout = new QVBoxLayout(CheckBoxPanel);
    ShowTotalCountBox = new QCheckBox(QStringLiteral("Show Total Count"), CheckBoxPanel);
    checkBoxLayout->addWidget(ShowTotalCountBox);
    checkBoxLayout->addStretch();

    FormulaPanel = new QGroupBox(QStringLiteral(" Formula "), this);
    auto *formulaLayout = new QVBoxLayout(FormulaPanel);
    FormulaEdit = NewEdit(TColumnDefForm::kFormulaLength, FormulaPanel);
    formulaLayout->addWidget(FormulaEdit);

    auto *optionsBox = new QGroupBox(QStringLiteral(" Options "), this);
    auto *optionsLayout = new QVBoxLayout(optionsBox);
    ReadOnlyBox = new QCheckBox(QStringLiteral("Read-Only"), optionsBox);
    PrintsBox = new QCheckBox(QStringLiteral("Prints"), optionsBox);
    NoAutoCompleteBox = new QCheckBox(QStringLiteral("Never Use Auto Completion"), optionsBox);
    SeparatorBox = new QCheckBox(QStringLiteral("Display Separator"), optionsBox);
    HiddenBox = new QCheckBox(QStringLiteral("Hidden"), optionsBox);
    PrintIfEmptyBox = new QCheckBox(QStringLiteral("Print if Empty"), optionsBox);
    for (QCheckBox *box : {ReadOnlyBox, PrintsBox, NoAutoCompleteBox, SeparatorBox, HiddenBox, PrintIfEmptyBox})
        optionsLayout->addWidget(box);

    auto *buttons = new QDialogButtonBox(this);
    // Each added button takes an accept or reject role, so the box's accepted and rejected signals
    // fire when it is pressed.
    OkButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // As the default button, OK is pressed by Enter.
    OkButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Left: type, justification and options; right: heading, significance,
    // the one format panel of the type and the formula.
    auto *left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(justificationBox);
    left->addWidget(optionsBox);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(headingBox);
    right->addWidget(significanceBox);
    // The four format panels share one place in the right column. ShowPanels hides every panel
    // except the one for the current type.
    for (QGroupBox *panel : {TextPanel, DatePanel, NumericPanel, CheckBoxPanel})
        right->addWidget(panel);
    right->addWidget(FormulaPanel);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    // Stretch factor 1 gives any extra width to the right column.
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // idClicked fires on user clicks, not on setChecked. Fill's check of the type radio therefore
    // does not call TypeChosen.
    connect(m_types, &QButtonGroup::idClicked, this, &TColPropertyDlg::TypeChosen);
    // Starting from a default form sets every box, radio button and panel to the form's defaults
    // before any caller fills the dialog.
    Fill(TColumnDefForm());
}

void TColPropertyDlg::Fill(const TColumnDefForm &form)
{
    Check(m_types, form.DataType);
    // Records the loaded type so that a later click on a type radio converts from this type.
    m_shownType = form.DataType;
    SetBoxText(HeadingEdit, form.Heading, TColumnDefForm::kHeadingLength);
    Check(m_significances, form.Significance);
    Check(m_justifications, form.Justification);
    SetBoxText(TextWidthEdit, form.TextWidth, TColumnDefForm::kTextWidthLength);
    Check(m_dateFormats, form.DateFormatIndex);
    SetBoxText(NumericWidthEdit, form.NumericWidth, TColumnDefForm::kNumericWidthLength);
    SetBoxText(DecimalsEdit, form.Decimals, TColumnDefForm::kDecimalsLength);
    UseCommasBox->setChecked(form.UseCommas);
    AutoIncrementBox->setChecked(form.AutoIncrement);
    TotalBox->setChecked(form.Total);
    HideIfZeroBox->setChecked(form.HideIfZero);
    PercentBox->setChecked(form.Percent);
    RoundValueBox->setChecked(form.RoundValue);
    ShowTotalCountBox->setChecked(form.ShowTotalCount);
    SetBoxText(FormulaEdit, form.Formula, TColumnDefForm::kFormulaLength);
    ReadOnlyBox->setChecked(form.ReadOnly);
    PrintsBox->setChecked(form.Prints);
    NoAutoCompleteBox->setChecked(form.NoAutoComplete);
    SeparatorBox->setChecked(form.Separator);
    HiddenBox->setChecked(form.Hidden);
    PrintIfEmptyBox->setChecked(form.PrintIfEmpty);
    // The panels are chosen after all values are in place, from the loaded type.
    ShowPanels(form.DataType);
}

TColumnDefForm TColPropertyDlg::Form() const
{
    TColumnDefForm form;
    form.DataType = CheckedIndex(m_types);
    // Heading and formula pass through the form's setters. Width and decimals stay as the typed
    // text, and ToDef converts them later.
    form.SetHeading(HeadingEdit->text());
    form.Significance = CheckedIndex(m_significances);
    form.Justification = CheckedIndex(m_justifications);
    form.TextWidth = TextWidthEdit->text();
    form.DateFormatIndex = CheckedIndex(m_dateFormats);
    form.NumericWidth = NumericWidthEdit->text();
    form.Decimals = DecimalsEdit->text();
    form.UseCommas = UseCommasBox->isChecked();
    form.AutoIncrement = AutoIncrementBox->isChecked();
    form.Total = TotalBox->isChecked();
    form.HideIfZero = HideIfZeroBox->isChecked();
    form.Percent = PercentBox->isChecked();
    form.RoundValue = RoundValueBox->isChecked();
    form.ShowTotalCount = ShowTotalCountBox->isChecked();
    form.SetFormula(FormulaEdit->text());
    form.ReadOnly = ReadOnlyBox->isChecked();
    form.Prints = PrintsBox->isChecked();
    form.NoAutoComplete = NoAutoCompleteBox->isChecked();
    form.Separator = SeparatorBox->isChecked();
    form.Hidden = HiddenBox->isChecked();
    form.PrintIfEmpty = PrintIfEmptyBox->isChecked();
    return form;
}

void TColPropertyDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base showEvent so the heading box has the focus and its text is selected,
    // ready to be typed over.
    HeadingEdit->setFocus();
    HeadingEdit->selectAll();
}

void TColPropertyDlg::TypeChosen(int type)
{
    // The radio group already shows the clicked type: the form changes from the one shown before.
    TColumnDefForm form = Form();
    // For example, when switching from Text to Numeric, Form() already reads Numeric from the
    // radios. Resetting DataType to Text gives ChangeType the old type as its starting point.
    form.DataType = m_shownType;
    form.ChangeType(type);
    // Keeps the type ChangeType left in the form, not the clicked id.
    m_shownType = form.DataType;
    // Only justification is written back to the widgets. Every other box keeps what the user
    // entered.
    Check(m_justifications, form.Justification);
    ShowPanels(form.DataType);
}

void TColPropertyDlg::ShowPanels(int type)
{
    // Each panel is compared with the single panel PanelFor returns, so at most one of the four is
    // visible. The formula panel is decided on its own.
    const TFormatPanel panel = TColumnDefForm::PanelFor(type);
    TextPanel->setVisible(panel == TFormatPanel::Text);
    DatePanel->setVisible(panel == TFormatPanel::Date);
    NumericPanel->setVisible(panel == TFormatPanel::Numeric);
    CheckBoxPanel->setVisible(panel == TFormatPanel::CheckBox);
    FormulaPanel->setVisible(TColumnDefForm::FormulaVisibleFor(type));
}

bool EditColumnDef(const TColumnDef &def, TColumnDef &newDef, const TDialogRunner &runner, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed on return. `runner` decides how it is shown.
    TColPropertyDlg dialog(parent);
    dialog.Fill(TColumnDefForm::FromDef(def));
    // Any result other than Accepted returns false without writing newDef.
    if (runner(dialog) != QDialog::Accepted)
        return false;
    QString error;
    // ToDef builds the new definition from the original `def`. If it fails, its error text is
    // shown and false is returned.
    if (!dialog.Form().ToDef(def, newDef, error)) {
        ShowError(error);
        return false;
    }
    return true;
}

} // namespace lm
