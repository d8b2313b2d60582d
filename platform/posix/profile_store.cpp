// The settings-file store on a POSIX file system. A bare name lives in the
// backend's configuration folder. Only a regular file is read or replaced:
// anything else under the name (a folder, a FIFO that would block the start)
// is left alone and the game plays with its defaults; so is a file that its
// owner made read-only (a rename would replace it without asking it). Every
// save that fails (also on a full disk or in a folder closed to writing) says
// so in one line on standard error, with the file and the reason. A symbolic link is written through: the new text
// replaces the file it points to, so a settings file kept elsewhere (a
// dotfiles folder) stays the one in use.
//
// A replacement is written to a temporary file beside the old one, flushed to
// disk and renamed over it, so at any moment the file holds either the old or
// the new text, whole. The temporary file has a hidden name with a marker of
// ours (".KOLVANE.INI.kolvane-save-" and six letters or digits), which no
// player's file has, and its writer holds an exclusive lock on it until the
// rename. A run killed in the middle leaves its temporary file behind; the
// next run removes such files the first time it reads the file, but only the
// ones it can lock: a file that another copy of the game is saving at that
// moment stays.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/profile.h"

namespace {

// ".NAME" + the marker + mkstemp's six letters or digits.
constexpr const char* TEMPORARY_MARKER = ".kolvane-save-";
constexpr std::size_t TEMPORARY_LETTERS = 6;
constexpr int TEMPORARY_ATTEMPTS = 10;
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

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : ".";
}

std::string TemporaryPrefix(const std::string& target)
{
    std::string prefix(1, '.');
    prefix.append(std::filesystem::path(target).filename().string()).append(TEMPORARY_MARKER);
    return prefix;
}

bool IsTemporaryOf(const std::string& entry, const std::string& prefix)
{
    if (entry.size() != prefix.size() + TEMPORARY_LETTERS || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files that killed runs left beside the file, once a
// run: regular files of this user under our own name that no writer holds.
void RemoveLeftovers(const std::string& target)
{
    if (!tidiedFiles.insert(target).second) return;
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, prefix)) continue;
        const std::string leftover = folder + "/" + entry->d_name;
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(leftover.c_str(), &named) == 0 &&
            SameFile(held, named))
            ::unlink(leftover.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// A new temporary file beside the target, locked: a start that looks at it
// between its making and the lock may remove it, so the lock is taken before
// the name is trusted.
int CreateTemporary(const std::string& target, std::string* name)
{
    const std::string pattern = FolderOf(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat held{}, named{};
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(buffer.data(), &named) == 0 &&
            SameFile(held, named)) {
            *name = buffer.data();
            return fd;
        }
        ::close(fd);
    }
    return -1;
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

void SayUnsaved(const std::string& target, const char* reason)
{
    std::fprintf(stderr, "kolvane: %s: %s; the settings were not saved\n", target.c_str(), reason);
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
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error) {
        SayUnsaved(target, error.message().c_str());
        return 0;
    }

    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        SayUnsaved(target, "not a regular file");
        return 0;
    }
    // Read-only for its owner (also when the owner is root, whom the system
    // would let write it).
    if (exists && !(old.st_mode & S_IWUSR)) {
        std::fprintf(stderr, "kolvane: %s is read-only; the settings were not saved\n", target.c_str());
        return 0;
    }
    std::string name;
    const int fd = CreateTemporary(target, &name);
    if (fd < 0) {
        SayUnsaved(target, std::strerror(errno));
        return 0;
    }
    // An existing file keeps its mode; a new one gets the usual mode for the user.
    ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
    // The first failure is the one the player hears of.
    int failure = WriteAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
    if (failure == 0 && ProfileStoreBeforeRename) ProfileStoreBeforeRename();
    // Renamed while still locked: the lock goes with the descriptor.
    if (failure == 0 && ::rename(name.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) ::unlink(name.c_str());
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        SayUnsaved(target, std::strerror(failure));
        return 0;
    }
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 1;
}

void ProfileStoreReportUnsaved(const char* file, const char* reason)
{
    SayUnsaved(LinkTarget(ProfilePath(file)), reason);
}
