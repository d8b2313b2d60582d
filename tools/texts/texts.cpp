// Writes every text of every language, one a line, after the language's code
// and the face it is drawn in, separated by tabs (a line break inside a text
// is written as a space).
//
//   kolvane-texts FILE
#include <cstdio>
#include <string>

#include "resources/resources.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolvane-texts FILE\n");
        return 2;
    }
    std::string out;
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        for (std::string text : LanguageTexts(language)) {
            for (char& c : text)
                if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            out += std::string(LanguageCodes[language]) + '\t' + TextFace(language) + '\t' + text + '\n';
        }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
