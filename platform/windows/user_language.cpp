// The user's preferred language on Windows: the user's UI language, as a
// language tag ("ja-JP").
#include <string>

// The platform header first: its constants carry the Windows macros' names.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::string PlatformUserLanguage()
{
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return "";
    std::string tag;
    for (const wchar_t* c = name; *c; ++c) tag += static_cast<char>(*c < 0x80 ? *c : '?');
    return tag;
}
