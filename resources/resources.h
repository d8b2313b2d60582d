// The program's resources as data: texts, menu, dialog templates, icon, sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// ---------------------------------------------------------------- languages

// Every text, the menu and the dialogs come in each of these languages.
enum Language {
    LANGUAGE_JAPANESE,
    LANGUAGE_ENGLISH,
    LANGUAGE_CHINESE_SIMPLIFIED,
    LANGUAGE_CHINESE_TRADITIONAL,
    LANGUAGE_KOREAN,
    LANGUAGE_GERMAN,
    LANGUAGE_FRENCH,
    LANGUAGE_SPANISH,
    LANGUAGE_PORTUGUESE, // as written in Brazil
    LANGUAGE_RUSSIAN,
    LANGUAGE_COUNT
};
// The language the texts below are looked up in: Japanese until the shell
// chooses one.
extern int GameLanguage;
// "ja", "en", "zh-CN", "zh-TW", "ko", "de", "fr", "es", "pt-BR", "ru": the
// names of the languages in the settings file and to the platform.
extern const char* const LanguageCodes[LANGUAGE_COUNT];
// Each language's name in that language ("日本語", "English", ...).
extern const char* const* LanguageNames;

// ---------------------------------------------------------------- texts

// The texts the game shows outside its menu and dialogs. A text with a
// number or a name in it is a format, filled in like a formatted print; every
// language takes the same arguments.
enum TextId {
    TEXT_BLACK,             // a colour's name, in the turn line and the pass message
    TEXT_WHITE,
    TEXT_PASS,              // %s: the colour that passes
    TEXT_BLACK_WINS,        // %d: the margin
    TEXT_WHITE_WINS,        // %d: the margin
    TEXT_BLACK_WINS_BY_ONE, // the same for a margin of 1, where a language has a singular
    TEXT_WHITE_WINS_BY_ONE,
    TEXT_DRAW,
    TEXT_INFORMATION,       // the caption of the pass and result box
    TEXT_PANEL_TITLE,
    TEXT_PANEL_LEVEL,       // %s: a level's name
    TEXT_PANEL_MOVE,        // %d: the number of the next move
    TEXT_PANEL_TURN,        // %s: the colour to move
    TEXT_PANEL_GAME_OVER,
    TEXT_PANEL_COUNT,       // %d: stones, %s: the player
    TEXT_PANEL_HUMAN,
    TEXT_PANEL_CPU,
    TEXT_PANEL_MINES,       // %d: mines left
    TEXT_LEVEL_0,           // the five levels' names, weakest first
    TEXT_LEVEL_1,
    TEXT_LEVEL_2,
    TEXT_LEVEL_3,
    TEXT_LEVEL_4,
    TEXT_START_OVER,        // the question before a running game is abandoned
    TEXT_START_OVER_CAPTION,
    TEXT_BOX_OK,            // the buttons of message boxes, where the program names them
    TEXT_BOX_CANCEL,
    TEXT_ERROR,             // the caption of the error boxes at start
    TEXT_NO_WINDOW,
    TEXT_NO_TIMER,
    TEXT_NODES_ERROR,       // the caption and text of the box when the search runs out of nodes
    TEXT_NODES_EXHAUSTED,
    TEXT_PAGE_NO_WASM,      // the browser page's own words (see PageTexts)
    TEXT_PAGE_NO_SIMD,
    TEXT_PAGE_COMPILE,
    TEXT_PAGE_FILE,
    TEXT_PAGE_SANDBOX,
    TEXT_PAGE_LOAD,
    TEXT_PAGE_STORAGE,
    TEXT_PAGE_UNSAVED,
    TEXT_PAGE_BUSY,
    TEXT_PAGE_ENDED,
    TEXT_PAGE_AGAIN,
    TEXT_PAGE_LOADING,      // beside the bar of the bytes loaded, before the game runs
    TEXT_COUNT
};

struct TextEntry {
    TextId id;
    const char* text[LANGUAGE_COUNT];
};
extern const TextEntry GameTexts[TEXT_COUNT]; // in TextId order

const char* GameText(TextId id, int language = GameLanguage);

// The texts the browser page shows in its own words, by the names its script
// gives them.
struct PageTextEntry {
    const char* key;
    TextId id;
};
constexpr int PAGE_TEXT_COUNT = 12;
extern const PageTextEntry PageTexts[PAGE_TEXT_COUNT];
// The name of level 0..4.
const char* LevelName(int level, int language = GameLanguage);

// ---------------------------------------------------------------- menu and dialogs

// Looks the menu ("KV_MENU") or a dialog ("#500", "ABOUTDLG") up by its
// resource name, in a language; null when unknown.
const MenuItemTemplate* FindMenuResource(const char* name, int language = GameLanguage);
const DialogTemplate* FindDialogResource(const char* name, int language = GameLanguage);

// ---------------------------------------------------------------- icon and sounds

// Looks a "WAVE" resource up by name; false when unknown.
bool FindWaveResource(const char* name, const std::uint8_t** data, std::size_t* size);

constexpr int ICON_ID = 100;
// The icon as a PNG image (32 x 32, 16 colours); false when unknown.
bool FindIconResource(int id, const std::uint8_t** data, std::size_t* size);

// ---------------------------------------------------------------- faces

// The face a language's texts are drawn in, by its Windows name: the board,
// the panel and the dialogs. "ＭＳ ゴシック" has no Hangul, lacks simplified
// Han and draws Cyrillic full-width, so those languages name a fixed-pitch
// face of their own that each backend maps to a font it has.
const char* TextFace(int language = GameLanguage);

// Every text a language shows: the table of texts, the menu and the
// dialogs' titles and controls, each once, in the order found.
std::vector<std::string> LanguageTexts(int language);
