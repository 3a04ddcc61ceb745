// The workbench: one running instance per user, the splash, the windows
// created once, the start-up sequence, and the message loop until the main
// window closes.

#include "audit/TaxpayerPage.h"
#include "common/MessageBoxHandler.h"
#include "common/Messages.h"
#include "config/ConfigurationPage.h"
#include "config/FileAssociationsDialog.h"
#include "editor/ScheduleEditorPage.h"
#include "reports/PreviewForm.h"
#include "shell/BootLog.h"
#include "shell/CommandLine.h"
#include "shell/ConfigurationFiles.h"
#include "shell/FileAssociations.h"
#include "shell/HandOverQueue.h"
#include "shell/MainWindow.h"
#include "shell/ProgramArguments.h"
#include "shell/ProgramSeed.h"
#include "shell/SingleInstance.h"
#include "shell/Splash.h"
#include "shell/StateChooserDialog.h"
#include "shell/States.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace lm;

namespace {

// Nobody is at the screen in a screenshot run: the first state is taken.
class TUnattendedStateChooser : public IStateChooser
{
public:
    int ChooseState() override
    {
        ShowInformation(QStringLiteral("The program folder holds no state folder: %1 is chosen.").arg(StateName(0)));
        return 0;
    }
};

} // namespace

// Builds the application object first, then parses the arguments, claims the single instance,
// shows the splash, creates the forms and runs start-up; it leaves through the event loop, or with
// a picture written in a screenshot run.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("levymarch"));
    QApplication::setApplicationDisplayName(QStringLiteral("Levymarch 4"));
    QApplication::setApplicationVersion(ProgramVersion());

    // The first argument is the program path, so mid(1) passes only the user's arguments; a parse
    // error ends the run with 2, which keeps it apart from the 1 of a failed run.
    const TProgramArguments arguments = ParseProgramArguments(QApplication::arguments().mid(1));
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(arguments.error));
        return 2;
    }
    const TCommandLine commandLine(arguments.commandLine);
    // The absolute path goes both to Claim and to RunStartUp, so neither depends on this process's
    // working directory.
    const QString fileToOpen =
        commandLine.FileToOpen().isEmpty() ? QString() : QFileInfo(commandLine.FileToOpen()).absoluteFilePath();

    // A screenshot run shows this program's own state: it takes no part in the hand-over.
    TSingleInstance instance;
    // When Claim returns false with an empty ErrorText, the run ends quietly with 0; with an error
    // text, that text is printed and the exit code is 1.
    if (arguments.screenshotPath.isEmpty() && !instance.Claim(fileToOpen)) {
        if (!instance.ErrorText().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(instance.ErrorText()));
        return instance.ErrorText().isEmpty() ? 0 : 1;
    }

    // No BootLog call happens before this line, so a run that stops at the instance check starts
    // no boot log.
    StartBootLog(commandLine.LogRequested());
    BootLog(QStringLiteral("Application Start"));
    TSplash splash(ProgramVersion());
    splash.show();
    // Letting pending events run paints the splash before the forms are built, which is a long
    // stretch with no event loop.
    QApplication::processEvents();
    BootLog(QStringLiteral("Splash screen displayed"));

    // Nobody answers boxes in a screenshot run: messages go to standard error.
    TMessageBoxHandler boxes;
    StderrMessageHandler standardError;
    const bool unattended = !arguments.screenshotPath.isEmpty();
    // The handler points at a local object, so every return after this line first calls
    // SetMessageHandler(nullptr).
    SetMessageHandler(unattended ? static_cast<IMessageHandler *>(&standardError) : &boxes);
    SeedProgramFolder();
    BootLog(QStringLiteral("Creating forms.."));
    TMainWindow window;
    BootLog(QStringLiteral("Creating Configuration form.."));
    TConfigurationPage configurationPage;
    BootLog(QStringLiteral("Creating Preview form.."));
    TPreviewForm previewForm;
    BootLog(QStringLiteral("Creating Edit form.."));
    // Made after the main window: the page registers itself with it.
    TScheduleEditorPage scheduleEditor;
    BootLog(QStringLiteral("Creating Taxpayer form.."));
    TTaxpayerPage taxpayerPage;
    BootLog(QStringLiteral("All forms created."));

    // The lambdas capture locals of main by reference; those locals outlive the event loop, since
    // exec runs inside main.
    window.SetConfigurationOpener([&configurationPage](int tab) { configurationPage.ShowTab(tab); });
    QObject::connect(&configurationPage, &TConfigurationPage::ConfigurationApplied, &window,
                     &TMainWindow::ApplyConfiguration);
    if (!unattended)
        window.SetFileAssociationsCheck([&window] {
            if (!TFileAssociations(QApplication::applicationFilePath()).ShouldAsk())
                return;
            // The dialog is parented to the window and deletes itself when closed, so nothing else
            // has to free it.
            auto *dialog = new TFileAssociationsDialog(&window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
        });

    THandOverQueue handedOver([&window](const QString &file) { window.OpenFromCommandLine(file); });
    // A hand-over brings the window forward even with an empty file name; only a non-empty name is
    // queued for opening.
    QObject::connect(&instance, &TSingleInstance::FileHandedOver, &window, [&window, &handedOver](const QString &file) {
        window.showNormal();
        window.raise();
        window.activateWindow();
        if (!file.isEmpty())
            handedOver.Add(file);
    });

    window.show();
    TStateChooserDialog stateChooserDialog(&window);
    TUnattendedStateChooser unattendedChooser;
    // The conditional operator needs both branches to have one type, hence the casts to the shared
    // interface.
    IStateChooser &stateChooser =
        unattended ? static_cast<IStateChooser &>(unattendedChooser) : static_cast<IStateChooser &>(stateChooserDialog);
    // A failed start-up returns 1, and the splash-closing callback is passed in for RunStartUp to
    // call.
    if (!window.RunStartUp(stateChooser, fileToOpen, [&splash] { splash.close(); })) {
        SetMessageHandler(nullptr);
        return 1;
    }
    // Handed-over files are only released after a successful start-up.
    handedOver.Release();
    if (unattended) {
        // The picture shows the whole workbench whatever the size of the virtual screen.
        window.resize(window.size().expandedTo(QSize(1280, 800)));
        // Letting events run applies the resize and repaints before the grab.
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
