// velutone: the windowed program.
//   velutone [project.vlt]                 opens the project and plays it when the window appears
//   velutone --screenshot FILE [project]   draws the window into FILE (PNG) and quits
#include "Colors.h"
#include "Global_Refs.h"
#include "Main_Window.h"
#include "Qt_User_Interface.h"
#include "Scale_Container.h"
#include "Vector_Container.h"
#include "Vector_Info.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt takes the user's locale for the C library; every number the program reads or writes uses ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(application_title);

    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"screenshot", "Draw the main window into FILE and quit.", "FILE"});
    options.addPositionalArgument("project", "A project to open and play at start-up.");
    options.process(app);
    const QString screenshot = options.value("screenshot");
    const QStringList positional = options.positionalArguments();

    TQt_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TGlobal& settings = global();
    color_palette().set_color_count(settings.colors_setting());
    vector_info();
    scale_container();

    std::string project = positional.isEmpty() ? std::string() : positional.first().toStdString();
    TMain window(settings, vector_container(), screenshot.isEmpty() ? project : std::string());
    if (!screenshot.isEmpty() && !project.empty()) window.workspace().load_project(project);
    window.show();
    window.raise();
    window.activateWindow();
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(800, &window, [&window, screenshot] {
            window.grab().save(screenshot);
            QApplication::quit();
        });
    }
    int status = app.exec();
    // The vectors are freed with the window's workspace still able to release their bindings.
    return status;
}
