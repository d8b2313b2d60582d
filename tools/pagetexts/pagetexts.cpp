// Writes the browser page's own words, from the game's table of texts, as the
// script the page starts with: the page says why the game cannot start before
// the game's module runs, so its words cannot wait for the module.
//
//   kolvane-pagetexts FILE
//   kolvane-pagetexts --page TEMPLATE FILE LOADED...
// The last writes the page from its template with what it shows while it
// loads: the loading words in every language, and the bytes of the files
// named (the page's loads) that its bar counts to.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/resources.h"

namespace {

// A JavaScript string literal of UTF-8 text, in ASCII (every other character
// as its \u escape), so the script reads alike in any encoding; with quote
// '"' a JSON string.
std::string Quoted(const char* text, char quote = '\'')
{
    std::string out(1, quote);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned code = *p;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra) code &= 0x3F >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
        char escaped[16];
        if (code == static_cast<unsigned>(quote) || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
            out += escaped;
        } else if (quote == '"') {
            // JSON knows characters beyond the first 65536 only as pairs.
            code -= 0x10000;
            std::snprintf(escaped, sizeof escaped, "\\u%04X\\u%04X", 0xD800 + (code >> 10),
                          0xDC00 + (code & 0x3FF));
            out += escaped;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", code);
            out += escaped;
        }
    }
    return out + quote;
}

bool WriteFile(const char* name, const std::string& text)
{
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(name);
        return false;
    }
    return true;
}

// The template with its marker replaced by text.
int WriteFromTemplate(const char* templateName, const char* marker, const std::string& text,
                      const char* output)
{
    std::ifstream in(templateName, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string out = read.str();
    const std::size_t at = out.find(marker);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "kolvane-pagetexts: %s has no %s\n", templateName, marker);
        return 1;
    }
    out.replace(at, std::strlen(marker), text);
    return WriteFile(output, out) ? 0 : 1;
}

// {"languages": [...], "loading": {code: words, ...}, "bytes": n}
int WritePage(const char* templateName, const char* output, char** loaded, int loadedCount)
{
    long long bytes = 0;
    for (int i = 0; i < loadedCount; ++i) {
        std::ifstream file(loaded[i], std::ios::binary | std::ios::ate);
        if (!file) {
            std::perror(loaded[i]);
            return 1;
        }
        bytes += static_cast<long long>(file.tellg());
    }
    std::string json = "{\"languages\": [";
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        json += std::string(language ? ", " : "") + "\"" + LanguageCodes[language] + "\"";
    json += "], \"loading\": {";
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        json += std::string(language ? ", " : "") + "\"" + LanguageCodes[language] + "\": " +
                Quoted(GameText(TEXT_PAGE_LOADING, language), '"');
    json += "}, \"bytes\": " + std::to_string(bytes) + "}";
    return WriteFromTemplate(templateName, "@KV_LOADING@", json, output);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--page") == 0)
        return WritePage(argv[2], argv[3], argv + 4, argc - 4);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolvane-pagetexts FILE | --page TEMPLATE FILE LOADED...\n");
        return 2;
    }
    std::string script =
        "// The page's own words, one object per language with the same keys in each:\n"
        "// written by kolvane-pagetexts from the game's table of texts.\n"
        "(function (page) {\n  'use strict';\n\n  page.TEXTS = {\n";
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        script += std::string("    '") + LanguageCodes[language] + "': {\n";
        for (const PageTextEntry& entry : PageTexts)
            script += std::string("      ") + entry.key + ": " +
                      Quoted(GameText(entry.id, language)) + ",\n";
        script += "    },\n";
    }
    script += "  };\n  page.LANGUAGES = [";
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        script += std::string(language ? ", " : "") + "'" + LanguageCodes[language] + "'";
    script += "];\n})(KolvanePage);\n";

    return WriteFile(argv[1], script) ? 0 : 1;
}
