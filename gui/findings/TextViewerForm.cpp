/*
 * A read-only, non-wrapping window in a fixed-pitch font. ShowFile finds the file with
 * FindFileCaseless, refuses it above kMaxFileSize, decodes it from Windows-1252, turns CRLF into
 * LF, and shows it non-modally, bringing it to the front.
 */
#include "findings/TextViewerForm.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lm {

TTextViewerForm::TTextViewerForm(QWidget *parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TextViewer"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    // Close only hides the window, so the same viewer can show another file later.
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

bool TTextViewerForm::ShowFile(const QString &path)
{
    QFile file(FindFileCaseless(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("The file %1 cannot be read.").arg(path));
        return false;
    }
    // One byte more than the limit is read: a file of exactly kMaxFileSize bytes is shown, and a
    // larger one is refused without reading the rest.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        ShowError(QStringLiteral("The file %1 is too large to be shown.").arg(path));
        return false;
    }
    QString text = FromWin1252(bytes);
    // Only CRLF pairs are turned into LF; a lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);
    // The title is the name of the file actually found, whose case may differ from `path`.
    setWindowTitle(QFileInfo(file.fileName()).fileName());
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace lm
