/*
 * Reads the --scope, --admin and --contested options into a TScopeChoice. A command's own option
 * loop calls ReadScopeOption for each word it does not recognise. That call consumes the option's
 * value word and returns any fault through its out parameter.
 */
#include "ScopeOptions.h"

namespace lm {

namespace {

QString ReadScope(const QString &scope, TScopeChoice &choice)
{
    if (scope == u"all")
        choice.Scope = TCodeScope::AllCodes;
    else if (scope == u"state")
        choice.Scope = TCodeScope::StateOnly;
    else if (scope == u"locals")
        choice.Scope = TCodeScope::LocalsOnly;
    else if (scope.startsWith(QStringLiteral("codes:"))) {
        choice.Scope = TCodeScope::OnlyCodes;
        choice.ScopeCodes = scope.mid(6);
    } else
        return QStringLiteral("Unknown scope: %1").arg(scope);
    return QString();
}

QString ReadAdmin(const QString &admin, TScopeChoice &choice)
{
    if (admin == u"all")
        choice.Admin = TAdminFilter::AllCodes;
    else if (admin == u"state")
        choice.Admin = TAdminFilter::StateAdministeredOnly;
    else if (admin == u"not-state")
        choice.Admin = TAdminFilter::AllExceptStateAdministered;
    else if (admin.startsWith(QStringLiteral("only:"))) {
        choice.Admin = TAdminFilter::OnlyAdministeredBy;
        choice.AdminText = admin.mid(5);
    } else if (admin.startsWith(QStringLiteral("except:"))) {
        choice.Admin = TAdminFilter::ExceptAdministeredBy;
        choice.AdminText = admin.mid(7);
    } else
        return QStringLiteral("Unknown administration filter: %1").arg(admin);
    return QString();
}

QString ReadContested(const QString &status, TScopeChoice &choice)
{
    const QStringList statuses = {"normal", "contested", "uncontested"};
    const int index = int(statuses.indexOf(status));
    if (index < 0)
        return QStringLiteral("Unknown contested status: %1").arg(status);
    // Stores the position in `statuses`: normal 0, contested 1, uncontested 2.
    choice.Contested = index;
    return QString();
}

} // namespace

// Returns false without taking a word when no value remains or the word is none of the three
// options, so the caller can try other readings. True means the value was consumed, and `fault` is
// then set to the fault text or emptied.
bool ReadScopeOption(const QString &word, QStringList &args, TScopeChoice &choice, QString &fault)
{
    if (args.isEmpty())
        return false;
    if (word == u"--scope")
        fault = ReadScope(args.takeFirst(), choice);
    else if (word == u"--admin")
        fault = ReadAdmin(args.takeFirst(), choice);
    else if (word == u"--contested")
        fault = ReadContested(args.takeFirst(), choice);
    else
        return false;
    return true;
}

} // namespace lm
