#pragma once

#include "interchange/ImportFormats.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace lm {

// "Text File Import": a preview of the file's first lines and the choice
// between delimited text (comma, tab or another character) and fixed-length lines.
class TTextImportDlg : public QDialog
{
    Q_OBJECT
public:
    // The choice the dialog starts with, kept by its caller between imports.
    struct TChoice
    {
        TImportFormat Format = TImportFormat::Csv; // Csv, Text (Delimiter) or Fixed
        QChar Delimiter = u',';
    };

    static constexpr int kPreviewLines = 50;

    TTextImportDlg(const QString &fileName, const TChoice &choice, QWidget *parent = nullptr);

    QPlainTextEdit *Preview() const { return m_preview; }
    QRadioButton *CommaButton() const { return m_comma; }
    QRadioButton *TabButton() const { return m_tab; }
    QRadioButton *CustomButton() const { return m_custom; }
    QLineEdit *CustomDelimiterEdit() const { return m_customDelimiter; }
    QRadioButton *FixedButton() const { return m_fixed; }
    bool OkEnabled() const;

    // The choice made; valid after the dialog was accepted.
    TChoice Choice() const;

private:
    void UpdateOk();

    QPlainTextEdit *m_preview = nullptr;
    QRadioButton *m_comma = nullptr;
    QRadioButton *m_tab = nullptr;
    QRadioButton *m_custom = nullptr;
    QLineEdit *m_customDelimiter = nullptr;
    QRadioButton *m_fixed = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace lm
