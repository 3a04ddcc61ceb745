/*
 * Reads and writes the program's configuration settings from the command line. A key names either
 * a setting in TConfiguration's table or a HelpCaptionN/HelpCommandN row of the help items.
 * ValueOf and SetValueOf hide that difference. set checks every KEY=VALUE before the program is
 * started, then changes the state, applies the values and saves once, so any rejected argument
 * leaves the configuration as it was. Both commands refuse to go on when a configuration file
 * could not be read, since the values in memory would then be only the defaults.
 */
#include "ConfigCommands.h"

#include "CliStateChooser.h"
#include "CliSupport.h"

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/Win1252.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/StartUp.h"
#include "shell/States.h"

#include <QRegularExpression>

#include <cstdio>
#include <optional>

namespace lm {

namespace {

// A key of the section: a setting, or a row of the custom help items.
struct TConfigKey
{
    QString setting;   // the setting's own spelling; empty for a help row
    int helpRow = 0;   // 1..15
    // True for HelpCaptionN, false for HelpCommandN.
    bool caption = false;
};

std::optional<TConfigKey> FindKey(const QString &key)
{
    if (const TConfiguration::TSetting *setting = TConfiguration::FindSetting(key))
        return TConfigKey{QLatin1String(setting->key), 0, false};
    // HelpCaption12 gives row 12 with caption true. HelpCommand0 and HelpCaption99 match here but
    // fail the range check below, and three digits never match.
    static const QRegularExpression helpKey(QStringLiteral("^Help(Caption|Command)(\\d{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = helpKey.match(key);
    const int row = match.hasMatch() ? match.captured(2).toInt() : 0;
    // A word that does not match gives row 0, which also fails here.
    if (row < 1 || row > TConfiguration::kHelpItems)
        return std::nullopt;
    return TConfigKey{QString(), row,
                      match.captured(1).compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0};
}

int UnknownKey(const QString &key)
{
    ShowError(QStringLiteral("Unknown configuration key: %1").arg(key));
    return kExitFailed;
}

QString ValueOf(const TConfigKey &key)
{
    if (!key.setting.isEmpty())
        return Configuration().Value(key.setting);
    // Rows are 1-based on the command line and 0-based in the list.
    const TConfiguration::THelpItem &item = Configuration().HelpItems()[size_t(key.helpRow - 1)];
    return key.caption ? item.caption : item.command;
}

void SetValueOf(const TConfigKey &key, const QString &value)
{
    if (!key.setting.isEmpty()) {
        Configuration().SetValue(key.setting, value);
        return;
    }
    // Changes a copy of the row and writes it back whole, so the other half of the row keeps its
    // value.
    TConfiguration::THelpItem item = Configuration().HelpItems()[size_t(key.helpRow - 1)];
    (key.caption ? item.caption : item.command) = value;
    Configuration().SetHelpItem(key.helpRow - 1, item);
}

// Starts the program; false when it cannot start, or when a configuration file
// could not be read (the defaults in memory are not the user's settings).
bool StartConfigured()
{
    return StartHeadless(CliStateChooser()) && UnreadableConfigurationFile().isEmpty();
}

// The program INI is Windows-1252: a character it cannot hold would be saved as "?".
bool FitsWin1252(const QString &text)
{
    // Round-trips the text through Windows-1252; any character that changes on the way makes the
    // two texts differ.
    return FromWin1252(ToWin1252(text)) == text;
}

int Get(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("config get KEY"));
    const std::optional<TConfigKey> key = FindKey(args[0]);
    if (!key)
        return UnknownKey(args[0]);
    // The key is checked before starting, so an unknown key fails without starting the program.
    if (!StartConfigured())
        return kExitFailed;
    const QByteArray value = ValueOf(*key).toUtf8();
    std::printf("%s\n", value.constData());
    return kExitOk;
}

int Set(const QStringList &args)
{
    if (args.isEmpty())
        return UsageError(QStringLiteral("config set KEY=VALUE..."));
    std::vector<std::pair<TConfigKey, QString>> changes;
    std::optional<int> state;
    for (const QString &arg : args) {
        const qsizetype equals = arg.indexOf(u'=');
        // Rejects a word with no '=' (index -1) and one starting with '=' (index 0, no key). The
        // value may be empty and may itself hold '='.
        if (equals <= 0)
            return UsageError(QStringLiteral("config set KEY=VALUE..."), QStringLiteral("Not KEY=VALUE: ") + arg);
        // Only the name is trimmed. Values other than the state are kept exactly as typed, spaces
        // included.
        const QString name = arg.left(equals).trimmed();
        const QString value = arg.mid(equals + 1);
        const std::optional<TConfigKey> key = FindKey(name);
        if (!key)
            return UnknownKey(name);
        if (!FitsWin1252(value)) {
            ShowError(QStringLiteral("The value of %1 holds characters that the configuration file cannot keep "
                                     "(it is written in Windows-1252): %2").arg(name, value));
            return kExitFailed;
        }
        // The state is kept by its name; a code is taken for its name.
        if (key->setting == u"State") {
            // A state name is tried first, then a code. Either way the state's name is what gets
            // stored.
            int index = StateIndexOfName(value.trimmed());
            if (index < 0)
                index = StateIndexOfCode(value.trimmed());
            if (index < 0 || index == kNoState) {
                ShowError(QStringLiteral("Unknown state: %1").arg(value));
                return kExitFailed;
            }
            state = index;
            changes.emplace_back(*key, StateName(index));
            continue;
        }
        changes.emplace_back(*key, value);
    }
    // Starts the program only after every argument has passed, so a rejected one saves nothing.
    if (!StartConfigured())
        return kExitFailed;
    // A state whose folder cannot be made is no state to save.
    if (state) {
        // An EFailure from SetState ends the command before any value is applied or saved.
        try {
            SetState(*state);
        } catch (const EFailure &failure) {
            ShowError(failure.Message());
            return kExitFailed;
        }
    }
    for (const auto &[key, value] : changes)
        SetValueOf(key, value);
    // One save writes all the changes together; its result decides the exit code.
    return SaveConfiguration() ? kExitOk : kExitFailed;
}

} // namespace

int RunConfigCommand(const QStringList &args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == u"get")
        return Get(rest);
    if (command == u"set")
        return Set(rest);
    // A missing or unknown first word is a usage error.
    return UsageError(QStringLiteral("config get|set ..."));
}

QString ConfigUsage()
{
    return QStringLiteral(
        "  config get KEY                   prints a setting of the \"Configuration\" section of the program INI\n"
        "                                   (keys in any case; also HelpCaption1..15, HelpCommand1..15)\n"
        "  config set KEY=VALUE...          sets the settings and saves the configuration; an unknown key,\n"
        "                                   a value Windows-1252 cannot hold or a state whose system folder\n"
        "                                   cannot be made saves nothing\n");
}

} // namespace lm
