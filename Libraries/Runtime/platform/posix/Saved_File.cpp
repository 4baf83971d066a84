#include "Saved_File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (which need not exist yet).
std::optional<std::string> link_target(std::string path, int& error_number) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            error_number = errno;
            return std::nullopt;
        }
        std::string next(buffer.data(), static_cast<size_t>(length));
        path = next.front() == '/' ? next : folder_of(path) + "/" + next;
    }
    error_number = ELOOP;
    return std::nullopt;
}

bool write_all(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

TSave_Failure failure(const char* what, int error_number = errno) {
    return {what, error_number};
}

// The temporary file's name: hidden, beside the target, and short enough for the file system however
// long the target's own name is.
std::string temporary_pattern(const std::string& target) {
    constexpr size_t decoration = 1 + 1 + 6; // "." before, "." and "XXXXXX" after
    std::string name = name_of(target);
    if (name.size() + decoration > NAME_MAX) name.resize(NAME_MAX - decoration);
    return folder_of(target) + "/." + name + ".XXXXXX";
}

std::optional<TSave_Failure> rewrite_in_place(const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failure("Cannot create file");
    if (!write_all(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        const int error_number = errno;
        ::close(fd);
        return failure("Cannot write file", error_number);
    }
    if (::close(fd) != 0) return failure("Cannot write file");
    return std::nullopt;
}

} // namespace

std::optional<TSave_Failure> save_file_contents(const std::string& path, std::string_view bytes) {
    int error_number = 0;
    const std::optional<std::string> found = link_target(path, error_number);
    if (!found) return failure("Cannot create file", error_number);
    const std::string& target = *found;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return failure("Cannot create file", EISDIR);
        if (!S_ISREG(old.st_mode)) return failure("Cannot create file", EINVAL);
        // The shell's rule: a file without write permission is not overwritten.
        if (::access(target.c_str(), W_OK) != 0) return failure("Cannot create file");
        // Another name for the same file would keep the old contents after a replacement.
        if (old.st_nlink > 1) return rewrite_in_place(target, bytes);
    }

    std::string pattern = temporary_pattern(target);
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // A writable file in a folder that takes no new files can still be rewritten.
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return rewrite_in_place(target, bytes);
        return failure("Cannot create file");
    }
    auto give_up = [&](const char* what) {
        const int error_number = errno;
        ::close(fd);
        ::unlink(temporary.data());
        return failure(what, error_number);
    };
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) return give_up("Cannot write file");
    if (exists) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != ::geteuid()) {
            // Only the owner's own save may take the file over; anyone else rewrites it in place.
            ::close(fd);
            ::unlink(temporary.data());
            return rewrite_in_place(target, bytes);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) return give_up("Cannot write file");
    } else {
        // mkstemp creates the file 0600; a new document gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0) return give_up("Cannot write file");
    }
    if (::close(fd) != 0) {
        const int close_error = errno;
        ::unlink(temporary.data());
        return failure("Cannot write file", close_error);
    }
    if (std::rename(temporary.data(), target.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.data());
        return failure("Cannot write file", rename_error);
    }
    return std::nullopt;
}
