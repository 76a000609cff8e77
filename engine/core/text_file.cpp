/*
 * Opens the file once, checks its type and size through the descriptor, then appends it in chunks
 * to one string. Once the file is open, every exit closes the descriptor. The limit is tested
 * twice, because a file can grow after fstat.
 */
#include "engine/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace hideout {

TextFile ReadTextFile(const std::string& path, size_t maxBytes) {
    TextFile out;
    // Non-blocking, so a pipe put in the file's place cannot hang the loader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        out.status = errno == ENOENT ? TextFileStatus::Missing : TextFileStatus::Unreadable;
        out.error = std::strerror(errno);
        return out;
    }
    struct stat st {};
    // Testing the open descriptor, not the path, means the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.status = TextFileStatus::Unreadable;
        out.error = "not a regular file";
        ::close(fd);
        return out;
    }
    if (size_t(st.st_size) > maxBytes) {
        out.status = TextFileStatus::TooLarge;
        out.error = Str(st.st_size, " bytes, larger than the limit of ", maxBytes);
        ::close(fd);
        return out;
    }
    out.text.reserve(size_t(st.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // With a limit of 100 and 90 bytes held, a read of 20 stops here before it is appended.
        if (n < 0 || out.text.size() + size_t(std::max<ssize_t>(n, 0)) > maxBytes) {
            out.status = n < 0 ? TextFileStatus::Unreadable : TextFileStatus::TooLarge;
            out.error = n < 0 ? std::string(std::strerror(errno))
                              : Str("grew past the limit of ", maxBytes, " bytes while it was read");
            // Drops the partial text so a failed read never passes for a short file.
            out.text.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        out.text.append(buffer, size_t(n));
    }
    ::close(fd);
    out.status = TextFileStatus::Ok;
    return out;
}

}  // namespace hideout
