// Writes the browser page's own words, from the game's table of texts, as the
// script the page starts with: the page says why the game cannot start before
// the game's module runs, so its words cannot wait for the module.
//
//   kolvane-pagetexts FILE
#include <cstdio>
#include <string>

#include "resources/resources.h"

namespace {

// A JavaScript string literal of UTF-8 text, in ASCII (every other character
// as its \u escape), so the script reads alike in any encoding.
std::string Quoted(const char* text)
{
    std::string out = "'";
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned code = *p;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra) code &= 0x3F >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
        char escaped[16];
        if (code == '\'' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
            out += escaped;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", code);
            out += escaped;
        }
    }
    return out + "'";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolvane-pagetexts FILE\n");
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

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(script.data(), 1, script.size(), file) == script.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
