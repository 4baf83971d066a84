#pragma once
// The one QApplication of a widget test program, made on first use and never destroyed: widgets of
// static fixtures may outlive main's return.
#include <QApplication>

inline QApplication& test_application() {
    static int argc = 1;
    static char name[] = "velutone_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
