/*
 * Maps a message key and a category to a fixed replacement text through a static table scanned
 * from the top; LookupMessage returns the text of the first row whose category and key both match,
 * or else the caller's default.
 */
#include "common/MessageTable.h"

namespace lm {

namespace {

// One replacement: the key in upper case, the category it applies to, and the text, read as
// Latin-1.
struct MessageRow
{
    const char *key;
    int category;
    const char *text;
};

const char kPenaltyText[] = "In order to create a Filing Detail schedule a Penalty.ATF file needs to exist in the State "
                            "folder. Please contact the system administrator.";
const char kCreditText[] = "In order to create a Tax Paid/Credits schedule a Credit.ATF file and a Penalty.ATF file need "
                           "to exist in the State folder. Please contact the system administrator.";
const char kExportText[] = "Export.atf file is missing. The export of assessments to an Excel spreadsheet will not be "
                           "created. Please contact your system administrator.";

// Keys are stored upper-cased because the wanted key is upper-cased before comparing; a message
// used under both categories 1 and 2 needs one row for each.
const MessageRow kRows[] = {
    {"PENALTY.ATF", 1, kPenaltyText},
    {"PENALTY.ATF", 2, kPenaltyText},
    {"CREDIT.ATF", 1, kCreditText},
    {"CREDIT.ATF", 2, kCreditText},
    // The tax paid template is opened as CREDITS.ATF: its absence gets the same words.
    {"CREDITS.ATF", 1, kCreditText},
    {"CREDITS.ATF", 2, kCreditText},
    {"EXPORT.ATF", 1, kExportText},
    {"EXPORT.ATF", 2, kExportText},
    {"RELEASE", 3,
     "Releasing the audit will remove the files associated to this audit case from Levymarch, but the files will be "
     "viewable in Casewell. Would you like to continue to release the files in this audit?"},
    {"NP_RELEASE", 3,
     "You are not the primary auditor for this case.  Any changes\r\nthat you have made to the contents of this case "
     "folder will\r\nbe lost as a result of this action.\r\n\r\nOK to continue?"},
};

} // namespace

QString LookupMessage(const QString &key, int category, const QString &defaultText)
{
    // Trimmed and upper-cased, so " penalty.atf" matches the PENALTY.ATF rows, while the row keys
    // themselves are compared exactly as written.
    const QString wanted = key.trimmed().toUpper();
    for (const MessageRow &row : kRows)
        if (row.category == category && wanted == QLatin1String(row.key))
            return QString::fromLatin1(row.text);
    return defaultText;
}

} // namespace lm
