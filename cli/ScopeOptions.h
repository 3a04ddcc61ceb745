#pragma once

#include "findings/RunOptions.h"

#include <QString>
#include <QStringList>

namespace lm {

// Which codes and rows a computation covers, as the commands that compute
// findings take them: --scope all|state|locals|codes:LIST,
// --admin all|state|not-state|only:TEXT|except:TEXT,
// --contested normal|contested|uncontested.
struct TScopeChoice
{
    TCodeScope Scope = TCodeScope::AllCodes;
    QString ScopeCodes;
    TAdminFilter Admin = TAdminFilter::AllCodes;
    QString AdminText;
    int Contested = kNormalReport;
};

// Reads `word` when it is one of the three options, taking its value from the
// front of `args`; false when it is none of them (or has no value). A value
// the option does not know sets `fault`.
bool ReadScopeOption(const QString &word, QStringList &args, TScopeChoice &choice, QString &fault);

} // namespace lm
