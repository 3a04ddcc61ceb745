/*
 * Builds the Schedule Properties dialog, fills its boxes from a TSchedulePropertiesForm and reads
 * them back into a form. Fill keeps a copy of the whole form, and Form starts from that copy, so
 * fields the dialog does not show come back as they went in. The comment is stored with CR LF line
 * breaks and shown with single breaks, and every change to the memo is cut back to the stored
 * length limit. EditScheduleProperties joins these steps: form from the schedule, dialog run by
 * the given runner, form applied only on OK.
 */
#include "editor/SchedulePropDlg.h"

#include "schedule/Schedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lm {

namespace {

QLineEdit *NewEdit(int limit, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // A limit of 0, as the margin boxes use, leaves the length unlimited.
    if (limit > 0)
        edit->setMaxLength(limit);
    return edit;
}

// A label whose "&" letter moves the focus to its box.
QLabel *BuddyLabel(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// The comment keeps CR LF between its lines; the memo shows single line breaks.
QString StoredComment(const QString &memoText)
{
    // Each line break counts as two characters once stored, so the limit is checked on the CR LF
    // text. With a limit of 400, 399 characters and a break give 401, which are cut to 400 ending
    // in CR; that CR is dropped, leaving 399 and no lone CR.
    QString stored = QString(memoText).replace(u'\n', QStringLiteral("\r\n"));
    if (stored.size() > TSchedulePropertiesForm::kCommentLength) {
        stored.truncate(TSchedulePropertiesForm::kCommentLength);
        if (stored.endsWith(u'\r'))
            stored.chop(1);
    }
    return stored;
}

QString MemoText(const QString &stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel *Note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Disabled, so the length hint is drawn greyed.
    label->setEnabled(false);
    return label;
}

} // namespace

TSchedulePropDlg::TSchedulePropDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Schedule Properties"));
    setObjectName(QStringLiteral("SchedulePropDlg"));
    // The box holding the focus gets a yellow background.
    setStyleSheet(QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus { background-color: yellow; }"));

    TitleEdit = NewEdit(TSchedulePropertiesForm::kTitleLength, this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(BuddyLabel(QStringLiteral("Report &Title "), TitleEdit, this));
    titleRow->addWidget(TitleEdit, 1);
    titleRow->addWidget(Note(QStringLiteral("(55 char max)"), this));

    auto *codesBox = new QGroupBox(QStringLiteral("  Implicit Tax Codes  "), this);
    auto *codesLayout = new QGridLayout(codesBox);
    // The "&" letter in each caption is the mnemonic that BuddyLabel ties to its box.
    const char *const codeCaptions[] = {"Tax Code &A", "Tax Code &B", "Ta&x Code C", "Tax Code &D"};
    for (int i = 0; i < 4; ++i) {
        TaxCodeEdits[size_t(i)] = NewEdit(TSchedulePropertiesForm::kTaxCodeLength, codesBox);
        codesLayout->addWidget(BuddyLabel(QLatin1String(codeCaptions[i]), TaxCodeEdits[size_t(i)], codesBox), i, 0);
        codesLayout->addWidget(TaxCodeEdits[size_t(i)], i, 1);
    }

    CommentMemo = new QPlainTextEdit(this);
    // Tab leaves the memo instead of typing a tab character.
    CommentMemo->setTabChangesFocus(true);
    // Every edit, typed or pasted, passes through LimitComment.
    connect(CommentMemo, &QPlainTextEdit::textChanged, this, &TSchedulePropDlg::LimitComment);
    auto *commentHead = new QHBoxLayout;
    commentHead->addWidget(BuddyLabel(QStringLiteral("C&omment"), CommentMemo, this));
    commentHead->addStretch();
    commentHead->addWidget(Note(QStringLiteral("(400 char max)"), this));

    FormNumberEdit = NewEdit(TSchedulePropertiesForm::kFormNumberLength, this);
    auto *formRow = new QHBoxLayout;
    formRow->addWidget(BuddyLabel(QStringLiteral("&Form No."), FormNumberEdit, this));
    formRow->addWidget(FormNumberEdit);
    formRow->addWidget(Note(QStringLiteral("(10 char max)"), this));
    formRow->addStretch();

    auto *marginsBox = new QGroupBox(QStringLiteral(" Row Margins (1/100 in) "), this);
    auto *marginsLayout = new QGridLayout(marginsBox);
    TopMarginEdit = NewEdit(0, marginsBox);
    BottomMarginEdit = NewEdit(0, marginsBox);
    marginsLayout->addWidget(BuddyLabel(QStringLiteral("To&p "), TopMarginEdit, marginsBox), 0, 0);
    marginsLayout->addWidget(TopMarginEdit, 0, 1);
    marginsLayout->addWidget(BuddyLabel(QStringLiteral("Botto&m "), BottomMarginEdit, marginsBox), 1, 0);
    marginsLayout->addWidget(BottomMarginEdit, 1, 1);

    auto *rateBox = new QGroupBox(QStringLiteral(" Rate Category  "), this);
    auto *rateLayout = new QHBoxLayout(rateBox);
    RateCategoryEdit = NewEdit(TSchedulePropertiesForm::kRateCategoryLength, rateBox);
    rateLayout->addWidget(BuddyLabel(QStringLiteral("Default"), RateCategoryEdit, rateBox));
    rateLayout->addWidget(RateCategoryEdit);

    ReadOnlyBox = new QCheckBox(QStringLiteral("&Read Only"), this);
    LockColumnsBox = new QCheckBox(QStringLiteral("&Lock Columns"), this);
    LockRowsBox = new QCheckBox(QStringLiteral("Lock Rows"), this);
    auto *flags = new QVBoxLayout;
    for (QCheckBox *box : {ReadOnlyBox, LockColumnsBox, LockRowsBox})
        flags->addWidget(box);

    TaxTypeList = new QComboBox(this);
    SummaryIntervalList = new QComboBox(this);
    // The interval names are added once here; Fill only selects one of them.
    SummaryIntervalList->addItems(TSchedulePropertiesForm::SummaryIntervals());
    auto *lists = new QGridLayout;
    lists->addWidget(BuddyLabel(QStringLiteral("Tax Type"), TaxTypeList, this), 0, 0);
    lists->addWidget(TaxTypeList, 0, 1);
    lists->addWidget(BuddyLabel(QStringLiteral("Summary Interval"), SummaryIntervalList, this), 1, 0);
    lists->addWidget(SummaryIntervalList, 1, 1);

    auto *buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    HelpButton = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    HelpButton->setEnabled(false);
    OkButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(codesBox);
    auto *side = new QVBoxLayout;
    side->addWidget(marginsBox);
    side->addWidget(rateBox);
    middle->addLayout(side);
    middle->addLayout(flags);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addLayout(middle);
    layout->addLayout(lists);
    layout->addLayout(commentHead);
    layout->addWidget(CommentMemo);
    layout->addLayout(formRow);
    layout->addWidget(buttons);
}

void TSchedulePropDlg::Fill(const TSchedulePropertiesForm &form)
{
    m_form = form;
    TitleEdit->setText(form.Title);
    for (size_t i = 0; i < TaxCodeEdits.size(); ++i)
        TaxCodeEdits[i]->setText(form.TaxCodes[i]);
    CommentMemo->setPlainText(MemoText(form.Comment));
    FormNumberEdit->setText(form.FormNumber);
    TopMarginEdit->setText(form.TopMargin);
    BottomMarginEdit->setText(form.BottomMargin);
    RateCategoryEdit->setText(form.RateCategory);
    ReadOnlyBox->setChecked(form.ReadOnly);
    LockColumnsBox->setChecked(form.LockColumns);
    LockRowsBox->setChecked(form.LockRows);
    // Clearing first keeps repeated calls to Fill from piling up tax type names.
    TaxTypeList->clear();
    TaxTypeList->addItems(form.TaxTypeNames);
    // Selects the form's tax type among the names just added.
    TaxTypeList->setCurrentIndex(form.TaxTypeIndex);
    SummaryIntervalList->setCurrentIndex(form.SummaryIntervalIndex);
}

TSchedulePropertiesForm TSchedulePropDlg::Form() const
{
    // Fields the dialog has no box for, such as TaxTypeNames, are carried over from the form given
    // to Fill.
    TSchedulePropertiesForm form = m_form;
    form.Title = TitleEdit->text();
    for (size_t i = 0; i < TaxCodeEdits.size(); ++i)
        form.TaxCodes[i] = TaxCodeEdits[i]->text();
    form.Comment = StoredComment(CommentMemo->toPlainText());
    form.FormNumber = FormNumberEdit->text();
    form.TopMargin = TopMarginEdit->text();
    form.BottomMargin = BottomMarginEdit->text();
    form.RateCategory = RateCategoryEdit->text();
    form.ReadOnly = ReadOnlyBox->isChecked();
    form.LockColumns = LockColumnsBox->isChecked();
    form.LockRows = LockRowsBox->isChecked();
    form.TaxTypeIndex = TaxTypeList->currentIndex();
    form.SummaryIntervalIndex = SummaryIntervalList->currentIndex();
    return form;
}

void TSchedulePropDlg::LimitComment()
{
    const QString text = CommentMemo->toPlainText();
    // Round-trips the text through the stored form, so the text is measured and cut with CR LF
    // counting as two characters.
    const QString kept = MemoText(StoredComment(text));
    // When the text already fits, nothing changes. This also ends the second call that
    // setPlainText sets off through textChanged.
    if (kept == text)
        return;
    CommentMemo->setPlainText(kept);
    // setPlainText moves the cursor to the start, so it is put back at the end, where typing was
    // cut off.
    CommentMemo->moveCursor(QTextCursor::End);
}

bool EditScheduleProperties(TSchedule &schedule, const TSchedule &auditTypes, const TDialogRunner &runner,
                            QWidget *parent)
{
    TSchedulePropDlg dialog(parent);
    dialog.Fill(TSchedulePropertiesForm::FromSchedule(schedule, auditTypes));
    // The runner decides how the dialog is shown. The schedule is left untouched unless the dialog
    // is accepted.
    if (runner(dialog) != QDialog::Accepted)
        return false;
    dialog.Form().ApplyTo(schedule);
    return true;
}

} // namespace lm
