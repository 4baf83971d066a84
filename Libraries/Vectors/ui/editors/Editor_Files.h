#pragma once
// The reports of the editors' file buttons, and their tool buttons with pictures.
#include <QString>
#include <exception>
#include <string>

class QToolButton;
class QWidget;

// "Cannot open: <path> due to <class>. <message>", and the same for saving.
std::string cannot_open_report(const std::string& path, const std::exception& error);
std::string cannot_save_report(const std::string& path, const std::exception& error);
// A flat tool button showing the named picture, with its hint.
QToolButton* new_tool_button(QWidget* parent, const QString& object_name, const char* picture,
                             const QString& hint);
