// The anchor of the memory benchmark: the smallest Qt Widgets program that shows a window and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
