#pragma once

#include "common/DialogRunner.h"
#include "editor/SchedulePropertiesForm.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lm {

class TSchedule;

// "Schedule Properties": shows the values of a TSchedulePropertiesForm and gives them back.
class TSchedulePropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSchedulePropDlg(QWidget *parent = nullptr);

    void Fill(const TSchedulePropertiesForm &form);
    // The filled form with the controls' values.
    TSchedulePropertiesForm Form() const;

    QLineEdit *TitleEdit = nullptr;
    std::array<QLineEdit *, 4> TaxCodeEdits{};
    QPlainTextEdit *CommentMemo = nullptr;
    QLineEdit *FormNumberEdit = nullptr;
    QLineEdit *TopMarginEdit = nullptr;
    QLineEdit *BottomMarginEdit = nullptr;
    QLineEdit *RateCategoryEdit = nullptr;
    QCheckBox *ReadOnlyBox = nullptr;
    QCheckBox *LockColumnsBox = nullptr;
    QCheckBox *LockRowsBox = nullptr;
    QComboBox *TaxTypeList = nullptr;
    QComboBox *SummaryIntervalList = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *HelpButton = nullptr;

private:
    // The memo keeps no more than the comment holds.
    void LimitComment();

    TSchedulePropertiesForm m_form;
};

// Fills the dialog from the schedule's header and the Audit Types table, shows
// it, and on OK writes every property back and marks the schedule modified.
bool EditScheduleProperties(TSchedule &schedule, const TSchedule &auditTypes,
                            const TDialogRunner &runner = ExecDialog, QWidget *parent = nullptr);

} // namespace lm
