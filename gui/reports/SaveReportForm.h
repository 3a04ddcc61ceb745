#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lm {

// "Save Report": the name to save the previewed report under, asked when the
// user saves and when an unsaved report is about to be dropped.
class TSaveReportForm : public QDialog
{
    Q_OBJECT
public:
    enum class TReason { Save, AboutToDrop };

    explicit TSaveReportForm(QWidget *parent = nullptr);

    // `name` is the file name without folder and extension. The posting box
    // shows only when posting is offered.
    void Prepare(TReason reason, const QString &name, bool offerPosting);

    QString NameText() const;
    bool PostChecked() const;

    QLabel *MessageLabel() const { return m_message; }
    QLineEdit *NameBox() const { return m_name; }
    QCheckBox *PostBox() const { return m_post; }
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *DontSaveButton() const { return m_dontSave; }

private:
    QLabel *m_message;
    QLineEdit *m_name;
    QCheckBox *m_post;
    QPushButton *m_save;
    QPushButton *m_dontSave;
};

} // namespace lm
