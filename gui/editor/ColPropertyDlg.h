#pragma once

#include "common/DialogRunner.h"
#include "editor/ColumnDefForm.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lm {

// "Column Properties": shows the values of a TColumnDefForm and gives them
// back; the panel of the chosen type is the one shown.
class TColPropertyDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TColPropertyDlg(QWidget *parent = nullptr);

    void Fill(const TColumnDefForm &form);
    TColumnDefForm Form() const;

    std::array<QRadioButton *, 4> TypeRadios{};
    QLineEdit *HeadingEdit = nullptr;
    std::array<QRadioButton *, kSignificanceCount> SignificanceRadios{};
    std::array<QRadioButton *, 3> JustificationRadios{};
    QGroupBox *TextPanel = nullptr;
    QLineEdit *TextWidthEdit = nullptr;
    QGroupBox *DatePanel = nullptr;
    std::array<QRadioButton *, 12> DateFormatRadios{};
    QGroupBox *NumericPanel = nullptr;
    QLineEdit *NumericWidthEdit = nullptr;
    QLineEdit *DecimalsEdit = nullptr;
    QCheckBox *UseCommasBox = nullptr;
    QCheckBox *AutoIncrementBox = nullptr;
    QCheckBox *TotalBox = nullptr;
    QCheckBox *HideIfZeroBox = nullptr;
    QCheckBox *PercentBox = nullptr;
    QCheckBox *RoundValueBox = nullptr;
    QGroupBox *CheckBoxPanel = nullptr;
    QCheckBox *ShowTotalCountBox = nullptr;
    QGroupBox *FormulaPanel = nullptr;
    QLineEdit *FormulaEdit = nullptr;
    QCheckBox *ReadOnlyBox = nullptr;
    QCheckBox *PrintsBox = nullptr;
    QCheckBox *NoAutoCompleteBox = nullptr;
    QCheckBox *SeparatorBox = nullptr;
    QCheckBox *HiddenBox = nullptr;
    QCheckBox *PrintIfEmptyBox = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void TypeChosen(int type);
    void ShowPanels(int type);

    QButtonGroup *m_types = nullptr;
    QButtonGroup *m_significances = nullptr;
    QButtonGroup *m_justifications = nullptr;
    QButtonGroup *m_dateFormats = nullptr;
    int m_shownType = ctText;
};

// Fills the dialog from `def`, shows it, and on OK gives the edited copy in
// `newDef`; `def` itself never changes. A width or decimals box that does not
// hold a whole number abandons the change with an error message.
bool EditColumnDef(const TColumnDef &def, TColumnDef &newDef, const TDialogRunner &runner = ExecDialog,
                   QWidget *parent = nullptr);

} // namespace lm
