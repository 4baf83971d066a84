// The anchor of the start-up and memory benchmarks: the smallest Qt Widgets program that shows a
// window. With --first-paint it is timed to its first paint exactly as the program is, and quits;
// without, it stays open, to be measured.
#include "First_Paint_Report.h"

#include <QApplication>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::unique_ptr<TFirst_Paint_Report> report;
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0) report = std::make_unique<TFirst_Paint_Report>("Minimal");
    QWidget window;
    window.setObjectName("Minimal");
    window.setWindowTitle("Minimal");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
