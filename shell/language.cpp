// The language of the game's texts. The settings file names it only once the
// player has chosen one in the game; until then the game speaks Japanese to a
// user whose system prefers Japanese and English to everyone else.
#include "shell/language.h"

#include "platform/platform.h"
#include "resources/resources.h"

int LanguageChosen = 0;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether name begins with word (any case) followed by its end or one of ends.
bool StartsWithWord(const std::string& name, const char* word, const char* ends)
{
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= name.size() || Lower(name[i]) != word[i]) return false;
    if (i == name.size()) return true;
    for (const char* e = ends; *e; ++e)
        if (name[i] == *e) return true;
    return false;
}

} // namespace

int LanguageFromCode(const char* code)
{
    if (!code) return -1;
    const std::string text = code;
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        if (StartsWithWord(text, LanguageCodes[language], "")) return language;
    return -1;
}

bool NamesJapanese(const std::string& name)
{
    // A POSIX locale or language (ja_JP.UTF-8, ja@cjknarrow, the old alias
    // "japanese") or a language tag (ja-JP).
    return StartsWithWord(name, "ja", "_-.@") || StartsWithWord(name, "japanese", ".@");
}

int ChooseLanguage(const char* setting, const std::string& systemLanguage)
{
    const int chosen = LanguageFromCode(setting);
    if (chosen >= 0) return chosen;
    return NamesJapanese(systemLanguage) ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH;
}

void UseLanguage(int language)
{
    GameLanguage = language == LANGUAGE_ENGLISH ? LANGUAGE_ENGLISH : LANGUAGE_JAPANESE;
    PlatformSetLanguage(LanguageCodes[GameLanguage], GameText(TEXT_BOX_OK),
                        GameText(TEXT_BOX_CANCEL));
}
