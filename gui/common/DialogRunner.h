#pragma once

#include <QDialog>

#include <functional>

namespace lm {

// Runs a dialog that has been built and filled, and gives its result
// (QDialog::Accepted or Rejected). Windows use exec(); tests set the dialog's
// controls and accept or reject it without a modal loop.
using TDialogRunner = std::function<int(QDialog &dialog)>;

inline int ExecDialog(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace lm
