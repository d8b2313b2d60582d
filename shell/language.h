// The language of the game's texts: the player's choice kept in the settings
// file, else the one the system names for the user.
#pragma once

#include <string>

// LANGUAGE_JAPANESE or LANGUAGE_ENGLISH for "ja" or "en" (any case); -1 for
// anything else.
int LanguageFromCode(const char* code);
// Whether a system's name of a language ("ja_JP.UTF-8", "ja-JP", "ja") is Japanese.
bool NamesJapanese(const std::string& name);
// The file's setting when it names a language, else Japanese for a system
// that names Japanese and English for any other.
int ChooseLanguage(const char* setting, const std::string& systemLanguage);
// Makes every text, the menu and the dialogs that follow come in the language.
void UseLanguage(int language);

// 1 once the player has chosen a language in the game this run: the settings
// file then keeps it when the game ends.
extern int LanguageChosen;
