// The workbench: one running instance per user, the splash, the windows
// created once, the start-up sequence, and the message loop until the main
// window closes.

#include "common/MessageBoxHandler.h"
#include "common/Messages.h"
#include "shell/BootLog.h"
#include "shell/CommandLine.h"
#include "shell/ConfigurationFiles.h"
#include "shell/MainWindow.h"
#include "shell/ProgramArguments.h"
#include "shell/ProgramSeed.h"
#include "shell/SingleInstance.h"
#include "shell/Splash.h"
#include "shell/StateChooserDialog.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace lm;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("levymarch"));
    QApplication::setApplicationDisplayName(QStringLiteral("Levymarch 4"));
    QApplication::setApplicationVersion(ProgramVersion());

    const TProgramArguments arguments = ParseProgramArguments(QApplication::arguments().mid(1));
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(arguments.error));
        return 2;
    }
    const TCommandLine commandLine(arguments.commandLine);
    const QString fileToOpen =
        commandLine.FileToOpen().isEmpty() ? QString() : QFileInfo(commandLine.FileToOpen()).absoluteFilePath();

    // A screenshot run shows this program's own state: it takes no part in the hand-over.
    TSingleInstance instance;
    if (arguments.screenshotPath.isEmpty() && !instance.Claim(fileToOpen)) {
        if (!instance.ErrorText().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(instance.ErrorText()));
        return instance.ErrorText().isEmpty() ? 0 : 1;
    }

    StartBootLog(commandLine.LogRequested());
    BootLog(QStringLiteral("Application Start"));
    TSplash splash(ProgramVersion());
    splash.show();
    QApplication::processEvents();
    BootLog(QStringLiteral("Splash screen displayed"));

    // Nobody answers boxes in a screenshot run: messages go to standard error.
    TMessageBoxHandler boxes;
    StderrMessageHandler unattended;
    if (arguments.screenshotPath.isEmpty())
        SetMessageHandler(&boxes);
    else
        SetMessageHandler(&unattended);
    SeedProgramFolder();
    BootLog(QStringLiteral("Creating forms.."));
    TMainWindow window;
    BootLog(QStringLiteral("All forms created."));

    QObject::connect(&instance, &TSingleInstance::FileHandedOver, &window, [&window](const QString &file) {
        window.showNormal();
        window.raise();
        window.activateWindow();
        if (!file.isEmpty())
            window.OpenFromCommandLine(file);
    });

    window.show();
    TStateChooserDialog stateChooser(&window);
    if (!window.RunStartUp(stateChooser, fileToOpen, [&splash] { splash.close(); })) {
        SetMessageHandler(nullptr);
        return 1;
    }
    if (!arguments.screenshotPath.isEmpty()) {
        QApplication::processEvents();
        const bool written = WriteScreenshot(&window, arguments.screenshotPath);
        if (!written)
            std::fprintf(stderr, "The screenshot %s could not be written.\n", qPrintable(arguments.screenshotPath));
        window.close();
        SetMessageHandler(nullptr);
        return written ? 0 : 1;
    }
    const int result = QApplication::exec();
    SetMessageHandler(nullptr);
    return result;
}
