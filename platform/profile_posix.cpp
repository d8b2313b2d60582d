// The settings-file store on a POSIX file system: a bare name lives in the
// backend's configuration folder; a replacement is written beside the old
// file, flushed to disk and renamed over it, so a failed write leaves the old
// file whole and the game goes on.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/profile.h"

namespace {

std::string ProfilePath(const char* file)
{
    std::string name = file;
    if (name.find('/') != std::string::npos) return name;
    return (std::filesystem::path(PlatformConfigDirectory()) / name).string();
}

bool WriteAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ProfileReadResult ProfileStoreRead(const char* file, std::string* text)
{
    const std::string path = ProfilePath(file);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? PROFILE_MISSING : PROFILE_UNUSABLE;
    struct stat info{};
    ProfileReadResult result = PROFILE_UNUSABLE;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        result = PROFILE_READ;
        text->clear();
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = PROFILE_UNUSABLE;
                break;
            }
            if (n == 0) break;
            text->append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

int ProfileStoreReplace(const char* file, const std::string& text)
{
    const std::string path = ProfilePath(file);
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);

    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back(0);
    int fd = ::mkstemp(name.data());
    if (fd < 0) return 0;
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(name.data(), path.c_str()) == 0) {
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return 1;
    }
    ::unlink(name.data());
    return 0;
}
