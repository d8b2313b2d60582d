// Every character of every text of every language is in the font the Win32
// backend draws it in (the panel's and the dialogs' face as the system
// resolves it, or the game's face for what that lacks), asked of the system
// with GetGlyphIndicesW. Runs
// under Wine in the prefix of the game's tests (a Japanese and a CJK font).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "resources/resources.h"
#include "tests/support/platform_test_main.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

constexpr const char* GAME_FACE = "ＭＳ ゴシック";

std::wstring Widen(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// The characters of the texts that the font selected into dc lacks, once each.
std::string Missing(HDC dc, const std::vector<std::string>& texts)
{
    std::wstring missing;
    for (const std::string& text : texts) {
        const std::wstring wide = Widen(text);
        std::vector<WORD> glyphs(wide.size());
        if (GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
            return "GetGlyphIndicesW failed on " + text;
        for (std::size_t i = 0; i < wide.size(); ++i)
            if (glyphs[i] == 0xFFFF && missing.find(wide[i]) == std::wstring::npos) missing += wide[i];
    }
    return Narrow(missing);
}

} // namespace

class Win32Fonts : public ::testing::TestWithParam<int> {};

TEST_P(Win32Fonts, EveryCharacterIsInTheFontThatDrawsIt)
{
    const int language = GetParam();
    const std::vector<std::string> texts = LanguageTexts(language);
    ASSERT_GT(texts.size(), 20u);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The panel's face, where the backend draws what the face lacks in the
    // game's; the dialogs' (their template's), which the system draws.
    const char* const faces[] = {TextFace(language), FindDialogResource("#500", language)->fontFace};
    for (const char* face : faces) {
        const bool panel = face == faces[0];
        HFONT font = static_cast<HFONT>(Win32GameFont(face, 32, 16));
        ASSERT_NE(font, nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, name);
        std::string missing = Missing(dc, texts);
        if (panel && !missing.empty() && std::string(face) != GAME_FACE) {
            SelectObject(dc, static_cast<HFONT>(Win32GameFont(GAME_FACE, 32, 16)));
            missing = Missing(dc, {missing});
        }
        EXPECT_EQ(missing, "") << face << " in " << Narrow(name) << (panel ? " (panel)" : " (dialogs)");
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Win32Fonts, ::testing::Range(0, int(LANGUAGE_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = LanguageCodes[info.param];
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

int main(int argc, char** argv) { return RunPlatformTests(argc, argv); }
