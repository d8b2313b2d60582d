// The language of the game's texts. The settings file names it only once the
// player has chosen one in the game; until then the game speaks the user's
// language where it has it, and English where it has not.
#include "shell/language.h"

#include <vector>

#include "platform/platform.h"
#include "resources/resources.h"

int LanguageChosen = 0;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The parts of a tag or locale, in lower case: "zh_TW.UTF-8" gives zh, tw.
std::vector<std::string> Subtags(const std::string& name)
{
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '.' || c == '@') break; // a locale's encoding or modifier
        if (c == '-' || c == '_') parts.emplace_back();
        else parts.back() += Lower(c);
    }
    return parts;
}

bool TraditionalChinese(const std::vector<std::string>& parts)
{
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == "hans") return false;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return true;
    return false;
}

} // namespace

int LanguageFromName(const std::string& name)
{
    const std::vector<std::string> parts = Subtags(name);
    const std::string& language = parts[0];
    // The old POSIX alias of the Japanese locale.
    if (language == "japanese") return LANGUAGE_JAPANESE;
    if (language == "zh")
        return TraditionalChinese(parts) ? LANGUAGE_CHINESE_TRADITIONAL : LANGUAGE_CHINESE_SIMPLIFIED;
    if (language == "pt") return LANGUAGE_PORTUGUESE;
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        // The codes' own language parts: "ja", "en", "ko", "de", ...
        const char* code = LanguageCodes[l];
        if (language.size() == 2 && language[0] == code[0] && language[1] == code[1]) return l;
    }
    return -1;
}

int ChooseLanguage(const char* setting, const std::string& systemLanguage)
{
    const int chosen = setting ? LanguageFromName(setting) : -1;
    if (chosen >= 0) return chosen;
    const int system = LanguageFromName(systemLanguage);
    return system >= 0 ? system : LANGUAGE_ENGLISH;
}

void UseLanguage(int language)
{
    GameLanguage = language >= 0 && language < LANGUAGE_COUNT ? language : LANGUAGE_JAPANESE;
    PlatformSetLanguage(LanguageCodes[GameLanguage], GameText(TEXT_BOX_OK),
                        GameText(TEXT_BOX_CANCEL));
}
