// velutone: the windowed program.
//   velutone [project.vlt]          opens the project and plays it when the window appears
//   velutone --screenshot FILE [--show WINDOW] [project]   draws a window into FILE (PNG) and quits
//   velutone --first-paint          prints when each window is first painted and quits (start-up bench)
//   velutone --version
#include "Colors.h"
#include "First_Paint_Report.h"
#include "Global_Refs.h"
#include "Program_Picture.h"
#include "Qt_User_Interface.h"
#include "Quit_Signals.h"
#include "Scale_Container.h"
#include "Splash.h"
#include "Vector_Container.h"
#include "Vector_Info.h"
#include "Windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt takes the user's locale for the C library; every number the program reads or writes uses ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(application_title);
    QApplication::setApplicationVersion(VELUTONE_VERSION);
    // Ties the windows to the desktop entry (its name and icon in task bars and docks).
    QGuiApplication::setDesktopFileName("org.quorvane.Velutone");
    QApplication::setWindowIcon(program_icon());

    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    options.addOption(
        {"screenshot", "Draw a window into FILE (PNG) after the project is loaded and quit.", "FILE"});
    options.addOption(
        {"show", "The window --screenshot draws (default: main), NAME or NAME:ARGUMENT.", "WINDOW"});
    options.addOption({"first-paint",
                       "Print when each window is first painted (steady clock, nanoseconds) and "
                       "quit once the main window has been."});
    options.addPositionalArgument("project", "A project to open and play at start-up.");
    options.process(app);
    const QString screenshot = options.value("screenshot");
    const QString shown = options.isSet("show") ? options.value("show") : QString("main");
    const QStringList positional = options.positionalArguments();
    std::unique_ptr<TFirst_Paint_Report> first_paint;
    if (options.isSet("first-paint")) first_paint = std::make_unique<TFirst_Paint_Report>("Main");

    TQt_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TGlobal& settings = global();
    const std::string project = positional.isEmpty() ? std::string() : positional.first().toStdString();
    const bool greet = screenshot.isEmpty();
    // The first window a user sees, shown before the rest of the program is built.
    std::unique_ptr<TSplash_Screen> splash;
    if (greet) splash = TWindows::show_splash(settings, !project.empty());
    color_palette().set_color_count(settings.colors_setting());
    vector_info();
    scale_container();

    TWindows windows(settings, vector_container(), &ui);
    if (splash) windows.adopt_splash(std::move(splash), !project.empty());
    windows.start(project, screenshot.isEmpty());
    TMain& window = windows.main();
    TQuit_Signals quit_signals([&window](int) {
        window.quit_without_asking();
        QApplication::quit();
    });
    window.show();
    window.raise();
    window.activateWindow();
    // Over the main window, which has just been shown.
    if (greet) windows.show_wizard_at_start(!project.empty());
    if (!screenshot.isEmpty()) {
        std::string error;
        QWidget* target = windows.show_window(shown.toStdString(), error);
        if (!target) {
            std::string names;
            for (const std::string& name : windows.show_names())
                names += " " + name;
            std::fprintf(stderr, "velutone: --show: %s (windows:%s)\n", error.c_str(), names.c_str());
            return 1;
        }
        QTimer::singleShot(800, target, [target, screenshot] {
            const bool saved = target->grab().save(screenshot);
            if (!saved) std::fprintf(stderr, "velutone: cannot write %s\n", qPrintable(screenshot));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    // The vectors are freed with the window's workspace still able to release their bindings.
    return app.exec();
}
