// The face of each language's texts, and every text a language shows (for
// the fonts that must hold them).
#include <algorithm>
#include <cstring>

#include "resources/resources.h"

namespace {

constexpr const char* GAME_FACE = "ＭＳ ゴシック";

// Languages whose letters the game face lacks or draws full-width, and the
// Windows face of fixed pitch that holds them; every other language is drawn
// in the game face.
struct FaceRow {
    const char* code;
    const char* face;
};
constexpr FaceRow FaceRows[] = {
    {"ko", "GulimChe"},
    {"zh-CN", "SimHei"},
    {"zh-TW", "MingLiU"},
    {"ru", "Consolas"},
};

void AddText(std::vector<std::string>& texts, const char* text)
{
    if (!text || !*text) return;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
}

} // namespace

const char* TextFace(int language)
{
    if (language < 0 || language >= LANGUAGE_COUNT) return GAME_FACE;
    for (const FaceRow& row : FaceRows)
        if (std::strcmp(row.code, LanguageCodes[language]) == 0) return row.face;
    return GAME_FACE;
}

std::vector<std::string> LanguageTexts(int language)
{
    std::vector<std::string> texts;
    for (int id = 0; id < TEXT_COUNT; ++id) AddText(texts, GameText(static_cast<TextId>(id), language));
    // The language menu names each language in that language: each name goes
    // with its own language's texts, drawn in its face wherever it shows.
    if (const MenuItemTemplate* item = FindMenuResource("KV_MENU", language))
        for (; item->text; ++item)
            if (item->level < 2) AddText(texts, item->text);
    if (language >= 0 && language < LANGUAGE_COUNT) AddText(texts, LanguageNames[language]);
    for (const char* name : {"#500", "ABOUTDLG"}) {
        const DialogTemplate* dialog = FindDialogResource(name, language);
        if (!dialog) continue;
        AddText(texts, dialog->title);
        for (int i = 0; i < dialog->controlCount; ++i) {
            const DialogControlTemplate& control = dialog->controls[i];
            // An icon control names its resource; it shows no text.
            if ((control.style & 0xF) == SS_ICON && control.controlClass == DLG_STATIC) continue;
            AddText(texts, control.text);
        }
    }
    return texts;
}
