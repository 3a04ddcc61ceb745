#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lm {

// The arguments of the `levymarch` program: the command line of the program
// (a file to open and the switches) and the option "--screenshot FILE.png",
// which grabs the main window once it has started and ends the program.
struct TProgramArguments
{
    QStringList commandLine;
    QString screenshotPath;
    QString error; // empty when the arguments are usable
};

TProgramArguments ParseProgramArguments(const QStringList &arguments);

// Writes the window's picture as a PNG through a temporary file; false when it
// could not be written.
bool WriteScreenshot(QWidget *window, const QString &path);

} // namespace lm
