// The settings-file store on a POSIX file system. A bare name lives in the
// backend's configuration folder. Only a regular file is read or replaced:
// anything else under the name (a folder, a FIFO that would block the start)
// is left alone and the game plays with its defaults. A symbolic link is
// written through: the new text replaces the file it points to, so a
// settings file kept elsewhere (a dotfiles folder) stays the one in use.
//
// A replacement is written to a temporary file beside the old one, flushed to
// disk and renamed over it, so at any moment the file holds either the old or
// the new text, whole. A run killed in the middle leaves its temporary file
// behind; the next run removes such files the first time it reads the file.
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/profile.h"

namespace {

// mkstemp's suffix: the name, a dot and six letters or digits.
constexpr const char* TEMPORARY_SUFFIX = ".XXXXXX";
constexpr std::size_t TEMPORARY_LETTERS = 6;
constexpr int MAX_LINK_HOPS = 40;
// File systems stamp writes coarsely (FAT to 2 s, others to a clock tick): a
// write in the same tick as the one seen can leave the stamp as it was. A file
// last written longer ago than this gets a new stamp from any later write.
constexpr long long SETTLED_NANOSECONDS = 3'000'000'000LL;

std::set<std::string> tidiedFiles;

std::string ProfilePath(const char* file)
{
    std::string name = file;
    if (name.find('/') != std::string::npos) return name;
    return (std::filesystem::path(PlatformConfigDirectory()) / name).string();
}

// The file a path finally names, following symbolic links (a dangling link
// names the file it would point to).
std::string LinkTarget(const std::string& path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info{};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) break;
        const std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
}

bool IsTemporaryOf(const std::string& entry, const std::string& name)
{
    if (entry.size() != name.size() + 1 + TEMPORARY_LETTERS) return false;
    if (entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return false;
    for (std::size_t i = name.size() + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files that killed runs left beside the file, once a run.
void RemoveLeftovers(const std::string& target)
{
    if (!tidiedFiles.insert(target).second) return;
    const std::filesystem::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    const std::string name = path.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        const std::string leftover = folder + "/" + entry->d_name;
        struct stat info{};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(leftover.c_str());
    }
    ::closedir(dir);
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

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

} // namespace

ProfileReadResult ProfileStoreRead(const char* file, std::string* text)
{
    const std::string path = ProfilePath(file);
    RemoveLeftovers(LinkTarget(path));
    // Not blocking: opening a FIFO for reading would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? PROFILE_MISSING : PROFILE_UNUSABLE;
    struct stat info{};
    ProfileReadResult result = PROFILE_UNUSABLE;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        result = PROFILE_READ;
        text->clear();
        // One buffer of the file's size (and a little for a file that grows).
        std::size_t capacity = static_cast<std::size_t>(info.st_size) + 4096;
        text->resize(capacity);
        std::size_t length = 0;
        for (;;) {
            if (length == capacity) text->resize(capacity *= 2);
            ssize_t n = ::read(fd, text->data() + length, capacity - length);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = PROFILE_UNUSABLE;
                break;
            }
            if (n == 0) break;
            length += static_cast<std::size_t>(n);
        }
        text->resize(result == PROFILE_READ ? length : 0);
    }
    ::close(fd);
    return result;
}

int ProfileStoreStamp(const char* file, ProfileStamp* stamp)
{
    struct stat info{};
    if (::stat(ProfilePath(file).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    stamp->volume = static_cast<std::uint64_t>(info.st_dev);
    stamp->file = static_cast<std::uint64_t>(info.st_ino);
    stamp->size = static_cast<std::uint64_t>(info.st_size);
    stamp->modified = static_cast<std::uint64_t>(Nanoseconds(info.st_mtim));
    stamp->changed = static_cast<std::uint64_t>(Nanoseconds(info.st_ctim));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now) - Nanoseconds(info.st_mtim) > SETTLED_NANOSECONDS;
}

int ProfileStoreReplace(const char* file, const std::string& text)
{
    const std::string target = LinkTarget(ProfilePath(file));
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);

    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return 0;
    std::string tmp = target + TEMPORARY_SUFFIX;
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back(0);
    int fd = ::mkstemp(name.data());
    if (fd < 0) return 0;
    // An existing file keeps its mode; a new one gets the usual mode for the user.
    ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(name.data(), target.c_str()) == 0) {
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return 1;
    }
    ::unlink(name.data());
    return 0;
}
