// The settings-file store on Windows. A bare name lives in the backend's
// configuration folder. Only a regular file is read or replaced: anything else
// under the name (a folder, a device) is left alone and the game plays with its
// defaults; so is a file marked read-only (or one the user may not write),
// which Windows' own profile calls would not change either. Every save that
// fails (also on a full disk or in a folder closed to writing) says so in one
// line on standard error, with the file and the reason. A symbolic link or junction is written through: the new text
// replaces the file it leads to, which stays the one in use. A link that leads
// nowhere is left alone.
//
// A replacement is written to a temporary file beside the old one, flushed to
// disk and renamed over it in one step, so at any moment the file holds either
// the old or the new text, whole. The temporary file has a hidden name with a
// marker of ours (".KOLVANE.INI.kolvane-save-" and six letters or digits),
// which no player's file has, and its writer holds it open without delete
// sharing until the rename, which goes through that same handle: while it is
// open nobody else can remove or rename it (Windows and Wine refuse with a
// sharing violation). A run killed in the middle leaves its temporary file
// behind; the next run removes such files the first time it reads the file,
// but only the ones it can open alone: a file that another copy of the game is
// saving at that moment stays.
//
// Names reach the store as UTF-8 and the system as UTF-16.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/profile.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// ".NAME" + the marker + six letters or digits (the form mkstemp gives on the
// other systems).
constexpr const wchar_t* TEMPORARY_MARKER = L".kolvane-save-";
constexpr std::size_t TEMPORARY_LETTERS = 6;
constexpr wchar_t TEMPORARY_ALPHABET[] =
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TEMPORARY_ATTEMPTS = 100;
// What an old file passes on to its replacement.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD READ_CHUNK = 1u << 20;
// Another copy that has just saved holds its new file a moment longer: the
// rename over it is tried again for about this long.
constexpr int RENAME_ATTEMPTS = 20;
constexpr DWORD RENAME_PAUSE_MS = 10;
// File systems stamp writes coarsely (FAT to 2 s): a write in the same tick
// as the one seen can leave the stamp as it was. A file last written longer
// ago than this (in 100 ns units) gets a new stamp from any later write.
constexpr std::int64_t SETTLED_TICKS = 30'000'000;

std::set<std::wstring> tidiedFiles;

// False for text that is not UTF-8.
bool Widen(const std::string& text, std::wstring* wide)
{
    wide->clear();
    if (text.empty()) return true;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                      static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return false;
    wide->resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide->data(), n);
    return true;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Empty when the name cannot be a file name here.
std::wstring ProfilePath(const char* file)
{
    const std::string name = file;
    const bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
    std::wstring path;
    if (!Widen(hasFolder ? name : PlatformConfigDirectory() + "\\" + name, &path)) return {};
    return path;
}

std::wstring FolderOf(const std::wstring& path)
{
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1])) --at;
    if (at == 0) return {};
    return path.substr(0, at - 1);
}

std::wstring NameOf(const std::wstring& path)
{
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1]) && path[at - 1] != L':') --at;
    return path.substr(at);
}

// The file a path finally names, through symbolic links and junctions (and
// under Wine through the links of the Unix side); the path itself when it
// names nothing yet. Empty for a link that leads nowhere.
std::wstring LinkTarget(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return path;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return attributes & FILE_ATTRIBUTE_REPARSE_POINT ? std::wstring() : path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, target.data(), static_cast<DWORD>(target.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= target.size()) {
        target.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, target.data(), static_cast<DWORD>(target.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    // A file system that cannot tell: the name as given.
    if (n == 0 || n >= target.size()) return path;
    target.resize(n);
    return target;
}

// A disk file (not a folder, not a device such as CON or a pipe).
bool IsRegularFile(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Everything of a path before its name (the folder and its separator).
std::wstring FolderPartOf(const std::wstring& path)
{
    return path.substr(0, path.size() - NameOf(path).size());
}

std::wstring TemporaryPrefix(const std::wstring& target)
{
    return L"." + NameOf(target) + TEMPORARY_MARKER;
}

bool IsTemporaryOf(const std::wstring& entry, const std::wstring& prefix)
{
    if (entry.size() != prefix.size() + TEMPORARY_LETTERS || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const wchar_t c = entry[i];
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')))
            return false;
    }
    return true;
}

// Removes the temporary files that killed runs left beside the file, once a
// run: regular files under our own name that no writer holds open.
void RemoveLeftovers(const std::wstring& target)
{
    if (!tidiedFiles.insert(target).second) return;
    const std::wstring folder = FolderPartOf(target);
    const std::wstring prefix = TemporaryPrefix(target);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!IsTemporaryOf(found.cFileName, prefix)) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                      FILE_ATTRIBUTE_READONLY))
            continue;
        // Opened alone, or not at all while its writer holds it.
        HANDLE h = CreateFileW((folder + found.cFileName).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        FILE_DISPOSITION_INFO remove{};
        remove.DeleteFile = TRUE;
        if (IsRegularFile(h)) SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
        CloseHandle(h);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Makes the folder and every missing folder above it.
bool MakeFolders(const std::wstring& folder)
{
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
        SetLastError(ERROR_DIRECTORY); // a file where the folder should be
        return false;
    }
    const std::wstring parent = FolderOf(folder);
    // A drive ("C:") or the top of a share has no folder to make above it.
    if (!parent.empty() && parent != folder && parent.back() != L':' && !MakeFolders(parent))
        return false;
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// A new file of a name no other file has, beside the target, held open
// without delete sharing (readers may open it once it is the settings file).
HANDLE CreateTemporary(const std::wstring& target)
{
    static std::uint64_t counter = 0;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::uint64_t state = static_cast<std::uint64_t>(now.QuadPart) ^
                          (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ ++counter;
    const std::uint64_t letters = sizeof TEMPORARY_ALPHABET / sizeof TEMPORARY_ALPHABET[0] - 1;
    const std::wstring prefix = FolderPartOf(target) + TemporaryPrefix(target);
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        std::wstring candidate = prefix;
        for (std::size_t i = 0; i < TEMPORARY_LETTERS; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            candidate += TEMPORARY_ALPHABET[(state >> 33) % letters];
        }
        HANDLE h = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// The attributes the new file is to have (no longer hidden as a temporary file).
bool SetAttributes(HANDLE h, DWORD attributes)
{
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
}

// Renames the file of the handle over the target.
bool RenameOver(HANDLE h, const std::wstring& target)
{
    const std::size_t bytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes + sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(info->FileName, target.data(), bytes);
    for (int attempt = 0; attempt < RENAME_ATTEMPTS; ++attempt) {
        if (SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(buffer.size())))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return false;
        Sleep(RENAME_PAUSE_MS);
    }
    return false;
}

// A path as the player would write it, for a message.
std::string Printable(std::wstring path)
{
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.rfind(L"\\\\?\\", 0) == 0)
        path = path.substr(4);
    const int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr,
                                      0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), text.data(), n,
                        nullptr, nullptr);
    return text;
}

// The system's words for an error, in English where the system has them.
std::string ErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                        FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                             reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0)
        n = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = n ? std::wstring(text, n) : std::wstring();
    if (text) LocalFree(text);
    while (!words.empty() && (words.back() == L'.' || words.back() == L' ' || words.back() == L'\r' ||
                              words.back() == L'\n'))
        words.pop_back();
    if (words.empty()) return "error " + std::to_string(error);
    return Printable(words);
}

void SayUnsaved(const std::wstring& target, const std::string& reason)
{
    std::fprintf(stderr, "kolvane: %s: %s; the settings were not saved\n", Printable(target).c_str(),
                 reason.c_str());
    std::fflush(stderr);
}

bool WriteAll(HANDLE h, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

} // namespace

ProfileReadResult ProfileStoreRead(const char* file, std::string* text)
{
    const std::wstring path = ProfilePath(file);
    if (path.empty()) return PROFILE_UNUSABLE;
    const std::wstring target = LinkTarget(path);
    if (!target.empty()) RemoveLeftovers(target);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PROFILE_MISSING
                                                                                : PROFILE_UNUSABLE;
    }
    ProfileReadResult result = PROFILE_UNUSABLE;
    LARGE_INTEGER size{};
    if (IsRegularFile(h) && GetFileSizeEx(h, &size)) {
        result = PROFILE_READ;
        // One buffer of the file's size (and a little for a file that grows).
        std::size_t capacity = static_cast<std::size_t>(size.QuadPart) + 4096;
        text->resize(capacity);
        std::size_t length = 0;
        for (;;) {
            if (length == capacity) text->resize(capacity *= 2);
            DWORD n = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(capacity - length, READ_CHUNK));
            if (!ReadFile(h, text->data() + length, chunk, &n, nullptr)) {
                result = PROFILE_UNUSABLE;
                break;
            }
            if (n == 0) break;
            length += n;
        }
        text->resize(result == PROFILE_READ ? length : 0);
    }
    CloseHandle(h);
    return result;
}

int ProfileStoreStamp(const char* file, ProfileStamp* stamp)
{
    const std::wstring path = ProfilePath(file);
    if (path.empty()) return 0;
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool known = IsRegularFile(h) && GetFileInformationByHandle(h, &info) &&
                       GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(h);
    if (!known) return 0;
    stamp->volume = info.dwVolumeSerialNumber;
    stamp->file = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    stamp->size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    stamp->modified = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
    stamp->changed = static_cast<std::uint64_t>(basic.ChangeTime.QuadPart);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::int64_t ticks =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    return ticks - basic.LastWriteTime.QuadPart > SETTLED_TICKS;
}

int ProfileStoreReplace(const char* file, const std::string& text)
{
    const std::wstring path = ProfilePath(file);
    if (path.empty()) {
        std::fprintf(stderr, "kolvane: %s: not a file name; the settings were not saved\n", file);
        std::fflush(stderr);
        return 0;
    }
    const std::wstring target = LinkTarget(path);
    if (target.empty()) {
        SayUnsaved(path, "a link that leads nowhere");
        return 0;
    }
    if (!MakeFolders(FolderOf(target))) {
        SayUnsaved(target, ErrorText(GetLastError()));
        return 0;
    }

    // What is there now, asked of the thing itself: a name can hold what the
    // attributes do not tell (a Unix FIFO under Wine has none).
    DWORD old = 0;
    bool exists = false;
    HANDLE present = CreateFileW(target.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (present != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool regular = IsRegularFile(present) && GetFileInformationByHandle(present, &info);
        CloseHandle(present);
        if (!regular) {
            SayUnsaved(target, "not a regular file");
            return 0;
        }
        old = info.dwFileAttributes;
        exists = true;
    } else if (const DWORD error = GetLastError();
               error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        SayUnsaved(target, ErrorText(error));
        return 0;
    }
    if (exists) {
        // Read-only, or closed to this user's writing.
        bool writable = !(old & FILE_ATTRIBUTE_READONLY);
        if (writable) {
            HANDLE probe = CreateFileW(target.c_str(), FILE_WRITE_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
            if (probe != INVALID_HANDLE_VALUE)
                CloseHandle(probe);
            else
                writable = GetLastError() != ERROR_ACCESS_DENIED;
        }
        if (!writable) {
            std::fprintf(stderr, "kolvane: %s is read-only; the settings were not saved\n",
                         Printable(target).c_str());
            std::fflush(stderr);
            return 0;
        }
    }

    HANDLE h = CreateTemporary(target);
    if (h == INVALID_HANDLE_VALUE) {
        SayUnsaved(target, ErrorText(GetLastError()));
        return 0;
    }
    const DWORD attributes = exists ? old & KEPT_ATTRIBUTES : FILE_ATTRIBUTE_ARCHIVE;
    bool ok = WriteAll(h, text) && FlushFileBuffers(h) && SetAttributes(h, attributes);
    if (ok && ProfileStoreBeforeRename) ProfileStoreBeforeRename();
    ok = ok && RenameOver(h, target);
    if (!ok) {
        SayUnsaved(target, ErrorText(GetLastError()));
        FILE_DISPOSITION_INFO remove{};
        remove.DeleteFile = TRUE;
        SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
    }
    CloseHandle(h);
    return ok ? 1 : 0;
}

void ProfileStoreReportUnsaved(const char* file, const char* reason)
{
    const std::wstring path = ProfilePath(file);
    const std::wstring target = path.empty() ? path : LinkTarget(path);
    if (target.empty()) {
        std::fprintf(stderr, "kolvane: %s: %s; the settings were not saved\n", file, reason);
        std::fflush(stderr);
        return;
    }
    SayUnsaved(target, reason);
}
