#pragma once
// UnreadableFile: takes read permission from a file for as long as it lives, the way a player's
// file can end up after a restore or a sync tool. Tests often run as root, who reads any file, so
// then the thread's file-system identity becomes an unprivileged user meanwhile (setfsuid) and the
// file's folder is opened to everyone, so the code under test can still write its other files.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hideout::test {

class UnreadableFile {
public:
    explicit UnreadableFile(std::string path) : path_(std::move(path)) {
        const std::string dir = std::filesystem::path(path_).parent_path().string();
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0) dirMode_ = st.st_mode & 07777;
        ::chmod(path_.c_str(), 0);
        if (::geteuid() == 0) {
            ::chmod(dir.c_str(), 0777);
            ::setfsuid(kNobody);
            switched_ = true;
        }
    }
    ~UnreadableFile() {
        if (switched_) ::setfsuid(0);
        ::chmod(path_.c_str(), 0644);
        if (switched_) ::chmod(std::filesystem::path(path_).parent_path().c_str(), dirMode_);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // True when this process really cannot open the file now (what the test depends on).
    bool Holds() const {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd >= 0) ::close(fd);
        return fd < 0 && errno == EACCES;
    }

private:
    static constexpr uid_t kNobody = 65534;
    std::string path_;
    mode_t dirMode_ = 0755;
    bool switched_ = false;
};

}  // namespace hideout::test
