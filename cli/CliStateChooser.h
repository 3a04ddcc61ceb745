#pragma once

#include "shell/States.h"

#include <QString>

namespace lm {

// The state of a first run without a state folder: the one of the global
// option --state CODE, else the first of the list (Alabama), as the "Select
// State" window preselects it; the choice is told on standard error.
class TCliStateChooser : public IStateChooser
{
public:
    void SetStateCode(const QString &code) { m_code = code; }
    int ChooseState() override;

private:
    QString m_code;
};

// The chooser of the commands that start the program.
TCliStateChooser &CliStateChooser();

} // namespace lm
