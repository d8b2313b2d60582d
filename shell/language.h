// The language of the game's texts: the player's choice kept in the settings
// file, else the closest to the one the system names for the user.
#pragma once

#include <string>

// The game's language that a name of a language means, or -1 for none of
// them. The name is a language code of the settings file ("zh-TW"), a language
// tag ("pt-PT", "zh-Hant-HK") or a POSIX locale ("ja_JP.UTF-8", "de_DE@euro"),
// in any case: Chinese of Taiwan, Hong Kong or Macau, or in the traditional
// script, is Traditional Chinese and any other Chinese Simplified; every
// Portuguese is Brazilian Portuguese.
int LanguageFromName(const std::string& name);
// The file's setting when it names a language, else the system's language
// when the game has it, else English.
int ChooseLanguage(const char* setting, const std::string& systemLanguage);
// Makes every text, the menu and the dialogs that follow come in the language.
void UseLanguage(int language);

// 1 once the player has chosen a language in the game this run: the settings
// file then keeps it when the game ends.
extern int LanguageChosen;
