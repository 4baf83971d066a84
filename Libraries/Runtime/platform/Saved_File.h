#pragma once
// Replacing a file's contents as a user's editor would: the old contents stay until the new ones are
// complete on disk, and the file keeps what the user gave it (the link that points at it, its mode,
// its owner, its other hard links).
#include <optional>
#include <string>
#include <string_view>

struct TSave_Failure {
    std::string what; // "Cannot create file", "Cannot write file", ...
    int error_number = 0;
};

// Writes bytes as the whole new contents of path. A symbolic link is followed to the file it names.
// Where the folder takes a temporary file, the new contents go there first and then replace the file;
// where it does not (a read-only folder), and where a replacement would lose the owner or the other
// hard links, the file is rewritten in place. A file the process may not write is refused.
// Empty on success.
std::optional<TSave_Failure> save_file_contents(const std::string& path, std::string_view bytes);
