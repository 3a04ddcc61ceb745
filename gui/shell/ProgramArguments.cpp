/*
 * Splits the program's arguments into the command line proper and an optional screenshot path, and
 * saves a grabbed picture of a window as a PNG file.
 */
#include "shell/ProgramArguments.h"

#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

namespace lm {

TProgramArguments ParseProgramArguments(const QStringList &arguments)
{
    TProgramArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != u"--screenshot") {
            parsed.commandLine << arguments[i];
            continue;
        }
        // A missing or empty file name after --screenshot ends parsing at once with error set. A
        // second --screenshot replaces the first path, e.g. {"a.lm", "--screenshot", "s.png"}
        // gives commandLine {"a.lm"} and screenshotPath "s.png".
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            parsed.error = QStringLiteral("--screenshot needs the name of the PNG file to write.");
            return parsed;
        }
        parsed.screenshotPath = arguments[++i];
    }
    return parsed;
}

bool WriteScreenshot(QWidget *window, const QString &path)
{
    const QPixmap picture = window->grab();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // grab or save leaves any earlier file untouched.
    if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG"))
        return false;
    return file.commit();
}

} // namespace lm
