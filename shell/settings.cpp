// The settings file "KOLVANE.INI": the window's place and size, the players,
// the level, the mine count, the three switches and, once the player has
// chosen one, the language.
#include "shell/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/board.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/language.h"
#include "shell/window.h"

namespace {

constexpr const char* SETTINGS_FILE = "KOLVANE.INI";
constexpr const char* SETTINGS_SECTION = "KOLVANE";
constexpr int WINDOWSIZE_BUFFER = 78;
constexpr int LANGUAGE_BUFFER = 16;

// How much of the outer window stays on the desktop across and down, and how
// far its top edge may stand above the desktop (less than any caption is tall).
constexpr int PLACEMENT_KEEP_VISIBLE = 64;
constexpr int PLACEMENT_TOP_SLACK = 16;

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" of a formatted scan: blanks, a sign, digits. Beyond the 32-bit
// range the number stops at its ends (the library's scan leaves that undefined).
bool ScanDecimal(const char*& p, int& out)
{
    const char* s = p;
    while (IsScanSpace(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (*s < '0' || *s > '9') return false;
    long long n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) n = std::min(n * 10 + (*s - '0'), 1LL << 32);
    if (negative) n = -n;
    out = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
    p = s;
    return true;
}

// "%d,%d,%d,%d": stops at the first part that does not match; every number
// after that point keeps the value it had.
void ScanWindowSize(const char* text, int* values[4])
{
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != ',') return;
            ++p;
        }
        if (!ScanDecimal(p, *values[i])) return;
    }
}

int ReadInt(const char* key, int defaultValue)
{
    return PlatformGetProfileInt(SETTINGS_SECTION, key, defaultValue, SETTINGS_FILE);
}

} // namespace

void LoadSettings(int& x, int& y, int& width, int& height)
{
    char defaultText[64];
    std::snprintf(defaultText, sizeof defaultText, "%d,%d,%d,%d", x, y, width, height);
    char text[WINDOWSIZE_BUFFER];
    PlatformGetProfileString(SETTINGS_SECTION, "WINDOWSIZE", defaultText, text, sizeof text,
                             SETTINGS_FILE);
    int* values[4] = {&x, &y, &width, &height};
    ScanWindowSize(text, values);

    MineCountSetting = ReadInt("MINE", 30);
    if (MineCountSetting > 60) MineCountSetting = 60;
    if (MineCountSetting < 0) MineCountSetting = 0;

    CpuLevel = ReadInt("LEVEL", 2);
    if (CpuLevel >= 5) CpuLevel = 4;
    if (CpuLevel < 0) CpuLevel = 0;

    BlackPlayer = ReadInt("BLACK", PLAYER_HUMAN);
    if (BlackPlayer != PLAYER_CPU && BlackPlayer != PLAYER_HUMAN) BlackPlayer = PLAYER_HUMAN;

    // An unknown value makes white human, not the default computer.
    WhitePlayer = ReadInt("WHITE", PLAYER_CPU);
    if (WhitePlayer != PLAYER_CPU && WhitePlayer != PLAYER_HUMAN) WhitePlayer = PLAYER_HUMAN;

    SoundEnabled = ReadInt("SOUND", 1);
    PassNotice = ReadInt("PASS", 1);
    ShowLegalMoves = ReadInt("PUTABLE", 0);

    // Written only by the player's choice in the game: without it, the
    // system's language.
    char language[LANGUAGE_BUFFER];
    PlatformGetProfileString(SETTINGS_SECTION, "LANGUAGE", "", language, sizeof language,
                             SETTINGS_FILE);
    UseLanguage(ChooseLanguage(language, PlatformUserLanguage()));
}


void SaveSettings()
{
    // Minimised or maximised, the window keeps the place and size it had
    // last in its normal state: the next start opens a normal window there.
    PlatformRect rect{};
    int width = ClientWidth, height = ClientHeight;
    if (!PlatformGetNormalPlacement(MainWindow, &rect, &width, &height))
        PlatformGetWindowRect(MainWindow, &rect);
    char windowSize[64];
    std::snprintf(windowSize, sizeof windowSize, "%d,%d,%d,%d", rect.left, rect.top, width, height);
    const int numbers[] = {MineCountSetting, CpuLevel,  BlackPlayer,   WhitePlayer,
                           SoundEnabled,     PassNotice, ShowLegalMoves};
    char texts[7][16];
    const char* values[9] = {windowSize};
    for (int i = 0; i < 7; ++i) {
        std::snprintf(texts[i], sizeof texts[i], "%d", numbers[i]);
        values[i + 1] = texts[i];
    }
    // The language only once the player has chosen one in the game, after the
    // others: a file that never had the key stays without it.
    values[8] = LanguageCodes[GameLanguage];
    const int count = LanguageChosen ? 9 : 8;
    // All the keys in one write, so that a run killed while it saves leaves
    // either the old settings or the new ones, never a mixture.
    static const char* const keys[9] = {"WINDOWSIZE", "MINE", "LEVEL", "BLACK",   "WHITE",
                                        "SOUND",      "PASS", "PUTABLE", "LANGUAGE"};
    PlatformWriteProfileStrings(SETTINGS_SECTION, keys, values, count, SETTINGS_FILE);
}

void BoundWindowPlacement(int& x, int& y, int& width, int& height)
{
    int desktopWidth = 0, desktopHeight = 0;
    PlatformGetDesktopSize(&desktopWidth, &desktopHeight);
    desktopWidth = std::max(desktopWidth, 1);
    desktopHeight = std::max(desktopHeight, 1);
    width = std::clamp(width, 1, desktopWidth);
    height = std::clamp(height, 1, desktopHeight);

    PlatformRect outer{0, 0, width, height};
    PlatformAdjustWindowRect(&outer, 1);
    int outerWidth = outer.right - outer.left;
    int outerHeight = outer.bottom - outer.top;

    int keepAcross = std::min({PLACEMENT_KEEP_VISIBLE, outerWidth, desktopWidth});
    int keepDown = std::min({PLACEMENT_KEEP_VISIBLE, outerHeight, desktopHeight});
    x = std::clamp(x, keepAcross - outerWidth, desktopWidth - keepAcross);
    y = std::clamp(y, -std::min(PLACEMENT_TOP_SLACK, desktopHeight - keepDown),
                   desktopHeight - keepDown);
}
