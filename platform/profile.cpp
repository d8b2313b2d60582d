// Profile files: sectioned text files of "key=value" lines, the same on every
// backend.
//
// How a file is read:
// - A byte-order mark at the very start names the encoding: UTF-8, or UTF-16
//   in either byte order (Notepad's "Unicode"), which is read as UTF-8. A file
//   without a mark is taken byte for byte.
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
// matching section; a missing section goes at the end of the file. New lines
// take the file's own line end, or Windows' CRLF there (LF elsewhere) in a file
// that has none yet. Every other byte of the file stays as it was, and the file
// keeps its encoding and its mark. All the keys of one call go into one
// replacement of the whole file by the backend's store.
//
// What it costs: the game asks for its keys one at a time at the start, and
// may meet a file of any size. The first question reads the file once and
// keeps the part that holds the section (from its first header to the end of
// its last appearance); the other questions find their keys there, for as long
// as the store's stamp says that the file has not changed. A write reads the
// file once, finds every key in one scan and writes the file once.
#include "platform/profile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

void (*ProfileStoreBeforeRename)() = nullptr;

namespace {

enum TextEncoding { ENCODING_BYTES, ENCODING_UTF8_MARK, ENCODING_UTF16_LE, ENCODING_UTF16_BE };

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16_LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16_BE_MARK = "\xFE\xFF";

#ifdef _WIN32
constexpr std::string_view NEW_LINE_END = "\r\n";
#else
constexpr std::string_view NEW_LINE_END = "\n";
#endif

struct ProfileText {
    TextEncoding encoding = ENCODING_BYTES;
    std::string text; // UTF-8 (or the file's own bytes), without the mark
    std::string tail; // the odd last byte of a UTF-16 file, kept as it was
};

// UTF-8, where a surrogate that is not half of a pair (UTF-16 that is not
// quite text) takes three bytes of its own, so that it is written back as it
// was.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

std::string Utf16ToUtf8(std::string_view data, bool bigEndian)
{
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(data[i]), b = static_cast<unsigned char>(data[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(data.size() / 2 + data.size() / 8);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        char32_t c = unit(i);
        if (IsHighSurrogate(c) && i + 3 < data.size() && IsLowSurrogate(unit(i + 2))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// False when the text is not UTF-8 (with lone surrogates as above).
bool AppendUtf16(std::string& out, std::string_view text, bool bigEndian)
{
    auto put = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    auto follower = [&](std::size_t i) {
        return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            c = lead, length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            c = lead & 0x1F, length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            c = lead & 0x0F, length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            c = lead & 0x07, length = 4;
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (!follower(i + k)) return false;
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF))) return false;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += length;
    }
    return true;
}

ProfileText DecodeText(std::string&& data)
{
    ProfileText file;
    const std::string_view view = data;
    if (view.substr(0, 3) == UTF8_MARK) {
        file.encoding = ENCODING_UTF8_MARK;
        // In place: the file may be big.
        std::memmove(data.data(), data.data() + UTF8_MARK.size(), data.size() - UTF8_MARK.size());
        data.resize(data.size() - UTF8_MARK.size());
        file.text = std::move(data);
    } else if (view.substr(0, 2) == UTF16_LE_MARK || view.substr(0, 2) == UTF16_BE_MARK) {
        const bool bigEndian = view.substr(0, 2) == UTF16_BE_MARK;
        file.encoding = bigEndian ? ENCODING_UTF16_BE : ENCODING_UTF16_LE;
        file.text = Utf16ToUtf8(view.substr(2), bigEndian);
        if (view.size() % 2) file.tail.assign(1, view.back());
    } else {
        file.text = std::move(data);
    }
    return file;
}

// The file's bytes for text in the file's encoding; false when the text
// cannot be written in it.
bool EncodeText(const ProfileText& file, std::string&& text, std::string* out)
{
    switch (file.encoding) {
    case ENCODING_BYTES:
        *out = std::move(text);
        return true;
    case ENCODING_UTF8_MARK:
        text.resize(text.size() + UTF8_MARK.size());
        std::memmove(text.data() + UTF8_MARK.size(), text.data(), text.size() - UTF8_MARK.size());
        std::memcpy(text.data(), UTF8_MARK.data(), UTF8_MARK.size());
        *out = std::move(text);
        return true;
    case ENCODING_UTF16_LE:
    case ENCODING_UTF16_BE: {
        const bool bigEndian = file.encoding == ENCODING_UTF16_BE;
        out->clear();
        out->reserve(2 + 2 * text.size() + file.tail.size());
        const std::string_view mark = bigEndian ? UTF16_BE_MARK : UTF16_LE_MARK;
        out->push_back(mark[0]);
        out->push_back(mark[1]);
        if (!AppendUtf16(*out, text, bigEndian)) return false;
        out->append(file.tail);
        return true;
    }
    }
    return false;
}

// One line of a text: its characters from start to textEnd (without "\n" or
// "\r\n"), the next line from next.
struct LineView {
    std::size_t start, textEnd, next;
};

LineView LineAt(std::string_view text, std::size_t start)
{
    const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
    if (!found) return {start, text.size(), text.size()};
    const std::size_t nl = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    std::size_t textEnd = nl;
    if (textEnd > start && text[textEnd - 1] == '\r') --textEnd;
    return {start, textEnd, nl + 1};
}

std::string_view LineText(std::string_view text, const LineView& line)
{
    return text.substr(line.start, line.textEnd - line.start);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string_view> SectionName(std::string_view line)
{
    std::size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    if (b >= line.size() || line[b] != '[') return std::nullopt;
    const std::size_t close = line.find(']', b + 1);
    const std::size_t e = close == std::string_view::npos ? line.size() : close;
    return Trim(line.substr(b + 1, e - b - 1));
}

// Splits a key line; false when the line holds no '='.
bool KeyAndValue(std::string_view line, std::string_view* key, std::string_view* value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    return true;
}

// The part of a text that holds a section: from its first header to the end
// of its last appearance (the next header of another section, or the end).
// Empty when the section is not there.
std::string_view SectionPart(std::string_view text, std::string_view section)
{
    std::size_t begin = std::string_view::npos, end = text.size();
    bool inSection = false;
    for (std::size_t at = 0; at < text.size();) {
        const LineView line = LineAt(text, at);
        if (auto name = SectionName(LineText(text, line))) {
            const bool match = SameName(*name, section);
            if (inSection && !match) end = line.start;
            if (match) {
                if (begin == std::string_view::npos) begin = line.start;
                end = text.size();
            }
            inSection = match;
        }
        at = line.next;
    }
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, end - begin);
}

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    bool inSection = false;
    std::string_view k, v;
    for (std::size_t at = 0; at < text.size();) {
        const LineView line = LineAt(text, at);
        at = line.next;
        const std::string_view lineText = LineText(text, line);
        std::size_t first = 0;
        while (first < lineText.size() && IsBlank(lineText[first])) ++first;
        if (first == lineText.size()) continue;
        // Most lines of a big section start otherwise than the key: passed over
        // at a glance.
        if (lineText[first] != '[' && (!inSection || (!key.empty() && Capital(lineText[first]) != Capital(key[0]))))
            continue;
        if (auto name = SectionName(lineText)) {
            inSection = SameName(*name, section);
        } else if (KeyAndValue(lineText, &k, &v) && SameName(k, key)) {
            return std::string(v);
        }
    }
    return std::nullopt;
}

// The parts of one file that questions found, while its stamp stays. A part
// that is most of the file keeps the file's text rather than a copy.
struct SectionCopy {
    std::string name;
    std::string text;
    std::size_t begin = 0, size = 0;
    std::string_view Part() const { return std::string_view(text).substr(begin, size); }
};
struct ProfileCache {
    std::string file;
    ProfileStamp stamp;
    std::vector<SectionCopy> sections;
};
ProfileCache cache;

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file)
{
    if (!section || !key || !file) return std::nullopt;
    ProfileStamp stamp;
    const bool settled = ProfileStoreStamp(file, &stamp) != 0;
    if (settled && cache.file == file && cache.stamp == stamp) {
        for (const SectionCopy& copy : cache.sections)
            if (SameName(copy.name, section)) return FindValue(copy.Part(), section, key);
    } else {
        cache = {};
    }
    std::string data;
    if (ProfileStoreRead(file, &data) != PROFILE_READ) return std::nullopt;
    ProfileText text = DecodeText(std::move(data));
    const std::string_view part = SectionPart(text.text, section);
    // Kept only when the file did not change while it was read.
    ProfileStamp after;
    if (!settled || !ProfileStoreStamp(file, &after) || !(after == stamp))
        return FindValue(part, section, key);
    SectionCopy copy{section, {}, 0, part.size()};
    if (part.size() > text.text.size() / 2) {
        copy.begin = static_cast<std::size_t>(part.data() - text.text.data());
        copy.text = std::move(text.text);
    } else {
        copy.text = part;
    }
    cache.file = file;
    cache.stamp = stamp;
    cache.sections.push_back(std::move(copy));
    return FindValue(cache.sections.back().Part(), section, key);
}

// The line end new lines take: the file's own when it has one.
std::string_view LineEndOf(std::string_view text)
{
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return NEW_LINE_END;
    return nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
}

bool HasLineBreak(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

// One key to write, and the line that holds it now.
struct KeyEntry {
    std::string_view key, value;
    std::size_t lineStart = std::string_view::npos, lineEnd = 0;
};

// The text with the entries written: each found line replaced (its line end
// kept), the others after the last non-blank line of the first matching
// section, or in a new section at the end. One scan of the text.
std::string PutEntries(std::string_view text, std::string_view section, std::vector<KeyEntry>& entries)
{
    const std::string_view end = LineEndOf(text);
    bool inSection = false, inFirst = false, sectionFound = false;
    std::size_t insertAt = text.size();
    std::string_view k, v;
    for (std::size_t at = 0; at < text.size();) {
        const LineView line = LineAt(text, at);
        const std::string_view lineText = LineText(text, line);
        if (auto name = SectionName(lineText)) {
            inSection = SameName(*name, section);
            inFirst = inSection && !sectionFound;
            if (inFirst) {
                sectionFound = true;
                insertAt = line.next;
            }
        } else if (inSection) {
            if (inFirst && !Trim(lineText).empty()) insertAt = line.next;
            if (KeyAndValue(lineText, &k, &v)) {
                for (KeyEntry& entry : entries) {
                    if (entry.lineStart == std::string_view::npos && SameName(k, entry.key)) {
                        entry.lineStart = line.start;
                        entry.lineEnd = line.textEnd;
                        break;
                    }
                }
            }
        }
        at = line.next;
    }

    struct Edit {
        std::size_t from, to;
        std::string with;
    };
    std::vector<Edit> edits;
    std::string added;
    for (const KeyEntry& entry : entries) {
        std::string line;
        line.append(entry.key).append("=").append(entry.value);
        if (entry.lineStart != std::string_view::npos)
            edits.push_back({entry.lineStart, entry.lineEnd, std::move(line)});
        else
            added.append(line).append(end);
    }
    if (!added.empty()) {
        std::string lines;
        // The line before the new ones may be the file's last, without a newline.
        if (insertAt == text.size() && !text.empty() && text.back() != '\n') lines.append(end);
        if (!sectionFound) lines.append("[").append(section).append("]").append(end);
        edits.push_back({insertAt, insertAt, lines + added});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });

    std::size_t extra = UTF8_MARK.size();
    for (const Edit& edit : edits) extra += edit.with.size();
    std::string out;
    out.reserve(text.size() + extra);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        out.append(text.substr(copied, edit.from - copied)).append(edit.with);
        copied = edit.to;
    }
    out.append(text.substr(copied));
    return out;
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
    std::vector<KeyEntry> entries;
    for (int i = 0; i < count; ++i) {
        if (!keys[i] || !values[i] || HasLineBreak(keys[i]) || HasLineBreak(values[i]) ||
            std::strchr(keys[i], '='))
            return 0;
        // A key given twice takes its last value, in its last spelling.
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const KeyEntry& e) { return SameName(e.key, keys[i]); });
        if (same != entries.end())
            *same = {keys[i], values[i]};
        else
            entries.push_back({keys[i], values[i]});
    }
    cache = {};
    std::string data;
    // Never replace what could not be read.
    if (ProfileStoreRead(file, &data) == PROFILE_UNUSABLE) {
        ProfileStoreReportUnsaved(file, "not a settings file that can be read");
        return 0;
    }
    ProfileText text = DecodeText(std::move(data));
    std::string edited = PutEntries(text.text, section, entries);
    text.text = std::string();
    std::string out;
    if (!EncodeText(text, std::move(edited), &out)) {
        ProfileStoreReportUnsaved(file, "the new text does not fit the file's encoding");
        return 0;
    }
    return ProfileStoreReplace(file, out);
}

int PlatformReadStoredText(const char* name, std::string* text)
{
    return ProfileStoreRead(name, text) == PROFILE_READ ? 1 : 0;
}

int PlatformWriteStoredText(const char* name, const std::string& text)
{
    return ProfileStoreReplace(name, text);
}
