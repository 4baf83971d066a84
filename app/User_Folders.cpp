/*
 * Asks Qt for the user's standard folders and returns them as text ending in "/", so that a file
 * name can be appended directly; the lookup prefers the user's copy of a file.
 */
#include "User_Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// cleanPath() drops a trailing slash, so one is added back; the root "/" stays single and an empty
// path stays empty.
std::string with_slash(const QString& folder) {
    std::string text = QDir::cleanPath(folder).toStdString();
    return text.empty() || text.back() == '/' ? text : text + "/";
}

} // namespace

std::string user_data_dir() {
    return with_slash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velutone");
}

std::string user_documents_dir() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir()) return with_slash(music);
    return with_slash(QDir::homePath());
}

std::string user_or_program_file(const std::string& program_dir, const std::string& name) {
    return user_or_program_file(program_dir, name, user_data_dir());
}

std::string user_or_program_file(const std::string& program_dir, const std::string& name,
                                 const std::string& user_dir) {
    const std::string own = user_dir + name;
    if (!user_dir.empty() && QFileInfo(QString::fromStdString(own)).isFile()) return own;
    return program_dir + name;
}
