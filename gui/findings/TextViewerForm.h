#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lm {

// A read-only window showing a text file the program wrote (the interest
// details, a report printed to a text file), in a fixed-pitch font so that its
// columns line up.
class TTextViewerForm : public QDialog
{
    Q_OBJECT
public:
    // Larger files are not shown: the viewer reads what the program writes, not archives.
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

    explicit TTextViewerForm(QWidget *parent = nullptr);

    // Reads the file (Windows-1252) and shows it, titled with its name; false
    // after a message when it cannot be read or is too large.
    bool ShowFile(const QString &path);

    QPlainTextEdit *TextBox() const { return m_text; }

private:
    QPlainTextEdit *m_text;
};

} // namespace lm
