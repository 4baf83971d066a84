/*
 * Words the messages for failed opening and saving, and builds the picture buttons of the editors'
 * tool bars.
 */
#include "Editor_Files.h"

#include "Exceptions.h"
#include "Palette_Pictures.h"

#include <QToolButton>

namespace {

std::string report(const char* what, const std::string& path, const std::exception& error) {
    return std::string(what) + path + " due to " + error_class_name(error) + ". " + error_text(error);
}

} // namespace

std::string cannot_open_report(const std::string& path, const std::exception& error) {
    return report("Cannot open: ", path, error);
}

std::string cannot_save_report(const std::string& path, const std::exception& error) {
    return report("Cannot save: ", path, error);
}

QToolButton* new_tool_button(QWidget* parent, const QString& object_name, const char* picture,
                             const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(object_name);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    constexpr int edge = 22;
    // The picture is requested with the parent's pixel ratio, so its 22 logical pixels can suit a
    // dense screen.
    button->setIcon(QIcon(named_picture(picture, edge, parent->devicePixelRatioF())));
    button->setIconSize(QSize(edge, edge));
    return button;
}
