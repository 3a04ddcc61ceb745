#pragma once

#include "shell/States.h"

#include <QDialog>

class QListWidget;

namespace lm {

// "Select State": the first run's choice of the state when the program folder
// holds no state folder. The list holds the 52 state names, the first selected.
class TStateChooserDialog : public QDialog, public IStateChooser
{
    Q_OBJECT
public:
    explicit TStateChooserDialog(QWidget *parent = nullptr);

    // The list's choice after the dialog ends; the first state when it was closed.
    int ChooseState() override;
    int SelectedState() const;

private:
    QListWidget *m_list;
};

} // namespace lm
