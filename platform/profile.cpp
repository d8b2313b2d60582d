// Profile files: sectioned text files of "key=value" lines, the same on every
// backend.
//
// How a file is read:
// - A UTF-8 byte-order mark at the very start is passed over.
// - A line whose first non-blank character is '[' opens a section; its name
//   is the text up to ']' (or the end of the line), blanks trimmed.
// - In a section, a line with '=' holds a key (the text before the first '=')
//   and its value (the text after it); both are trimmed of blanks (spaces,
//   tabs) and of a carriage return, so CRLF files read like LF files. Quotes
//   are not special. Any other line is kept but means nothing.
// - Section and key names match without regard to ASCII case. A section that
//   appears twice is searched in file order; the first matching key wins.
//
// How keys are written: the first line that holds one is replaced (keeping its
// line end); a missing key goes after the last non-blank line of the first
// matching section; a missing section goes at the end of the file. Every other
// byte of the file stays as it was, a byte-order mark too. All the keys of one
// call go into one replacement of the whole file by the backend's store.
#include "platform/profile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace {

struct ProfileLine {
    std::string text; // without its line end
    std::string end;  // "\n", "\r\n" or "" (last line without a newline)
};

// A UTF-8 byte-order mark that some editors put first: it is not part of the
// first line when reading, and it stays where it was when writing.
constexpr char UTF8_MARK[] = "\xEF\xBB\xBF";

struct ProfileText {
    std::string mark;
    std::vector<ProfileLine> lines;
};

std::vector<ProfileLine> SplitLines(const std::string& data);

ProfileText ParseText(const std::string& data)
{
    ProfileText text;
    if (data.compare(0, 3, UTF8_MARK) == 0) {
        text.mark = UTF8_MARK;
        text.lines = SplitLines(data.substr(3));
    } else {
        text.lines = SplitLines(data);
    }
    return text;
}

std::vector<ProfileLine> SplitLines(const std::string& data)
{
    std::vector<ProfileLine> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t nl = data.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back({data.substr(start), ""});
            break;
        }
        std::size_t textEnd = nl;
        if (textEnd > start && data[textEnd - 1] == '\r') --textEnd;
        lines.push_back({data.substr(start, textEnd - start), data.substr(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string> SectionName(const std::string& line)
{
    std::size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    if (b >= line.size() || line[b] != '[') return std::nullopt;
    std::size_t close = line.find(']', b + 1);
    std::size_t e = close == std::string::npos ? line.size() : close;
    return Trim(line.substr(b + 1, e - b - 1));
}

// Splits a key line; false when the line holds no '='.
bool KeyAndValue(const std::string& line, std::string* key, std::string* value)
{
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    return true;
}

// Index of the line holding the key, or -1.
long FindKeyLine(const std::vector<ProfileLine>& lines, const char* section, const char* key)
{
    bool inSection = false;
    std::string k, v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i].text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (inSection && KeyAndValue(lines[i].text, &k, &v) && SameName(k, key))
            return static_cast<long>(i);
    }
    return -1;
}

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file)
{
    if (!section || !key || !file) return std::nullopt;
    std::string data;
    if (ProfileStoreRead(file, &data) != PROFILE_READ) return std::nullopt;
    const std::vector<ProfileLine> lines = ParseText(data).lines;
    long at = FindKeyLine(lines, section, key);
    if (at < 0) return std::nullopt;
    std::string k, v;
    KeyAndValue(lines[static_cast<std::size_t>(at)].text, &k, &v);
    return v;
}

// The line end new lines take: the file's own when it has one.
std::string LineEndOf(const std::vector<ProfileLine>& lines)
{
    for (const auto& line : lines)
        if (!line.end.empty()) return line.end;
    return "\n";
}

bool HasLineBreak(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

// The first line that holds the key takes the new entry (keeping its line
// end); a missing key goes after the last non-blank line of the first matching
// section; a missing section goes at the end.
void PutEntry(std::vector<ProfileLine>& lines, const char* section, const char* key,
              const char* value)
{
    std::string entry = key;
    entry.append("=").append(value);
    std::string end = LineEndOf(lines);
    long at = FindKeyLine(lines, section, key);
    if (at >= 0) {
        lines[static_cast<std::size_t>(at)].text = entry;
        return;
    }
    long sectionLine = -1, lastFilled = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i].text);
        if (name) {
            if (sectionLine >= 0) break;
            if (SameName(*name, section)) sectionLine = lastFilled = static_cast<long>(i);
        } else if (sectionLine >= 0 && !Trim(lines[i].text).empty()) {
            lastFilled = static_cast<long>(i);
        }
    }
    std::vector<ProfileLine> added;
    std::size_t insertAt = lines.size();
    if (sectionLine < 0) {
        std::string header = "[";
        header.append(section).append("]");
        added.push_back({header, end});
    } else {
        insertAt = static_cast<std::size_t>(lastFilled) + 1;
    }
    added.push_back({entry, end});
    // The line before the new ones may be the file's last, without a newline.
    if (insertAt > 0 && lines[insertAt - 1].end.empty()) lines[insertAt - 1].end = end;
    lines.insert(lines.begin() + static_cast<long>(insertAt), added.begin(), added.end());
}

} // namespace

int PlatformGetProfileString(const char* section, const char* key, const char* defaultValue,
                             char* buffer, int size, const char* file)
{
    if (!buffer || size <= 0) return 0;
    auto value = ReadValue(section, key, file);
    std::string text = value ? *value : (defaultValue ? defaultValue : "");
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// The value reads as a decimal number: leading blanks, an optional sign, then
// digits up to the first other character; no digits give 0. Numbers beyond
// the 32-bit range stop at its ends. An empty value or a missing key gives the
// default.
int PlatformGetProfileInt(const char* section, const char* key, int defaultValue, const char* file)
{
    auto value = ReadValue(section, key, file);
    if (!value || value->empty()) return defaultValue;
    const std::string& s = *value;
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + (s[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

int PlatformWriteProfileString(const char* section, const char* key, const char* value,
                               const char* file)
{
    return PlatformWriteProfileStrings(section, &key, &value, 1, file);
}

int PlatformWriteProfileStrings(const char* section, const char* const* keys,
                                const char* const* values, int count, const char* file)
{
    if (!section || !keys || !values || count < 0 || !file) return 0;
    // A line break would split the entry and change what the file says.
    if (HasLineBreak(section) || std::strchr(section, ']')) return 0;
    for (int i = 0; i < count; ++i) {
        if (!keys[i] || !values[i] || HasLineBreak(keys[i]) || HasLineBreak(values[i]) ||
            std::strchr(keys[i], '='))
            return 0;
    }
    std::string data;
    // Never replace what could not be read.
    if (ProfileStoreRead(file, &data) == PROFILE_UNUSABLE) return 0;
    ProfileText text = ParseText(data);
    for (int i = 0; i < count; ++i) PutEntry(text.lines, section, keys[i], values[i]);

    std::string out = text.mark;
    out.reserve(data.size() + 64 * static_cast<std::size_t>(count) + 16);
    for (const auto& line : text.lines) out += line.text + line.end;
    return ProfileStoreReplace(file, out);
}
