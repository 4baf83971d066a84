// The anchor of the start-up benchmark: the smallest Qt Widgets program that shows a window, timed
// to its first paint exactly as the program is.
#include "First_Paint_Report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TFirst_Paint_Report report("Minimal");
    QWidget window;
    window.setObjectName("Minimal");
    window.setWindowTitle("Minimal");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
