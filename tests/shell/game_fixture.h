// A game in the real window procedure on the headless backend: messages go
// in as the window system would deliver them, boxes and dialogs answer from
// the test. Positions are 8 strings of 8: 'X' black, 'O' white, '-' empty,
// '*' an empty square with a mine under it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/board.h"
#include "core/mines.h"
#include "core/turn.h"
#include "core/rules.h"
#include "display/animation.h"
#include "resources/resources.h"
#include "platform/headless/platform_headless.h"
#include "shell/language.h"
#include "shell/window.h"
#include "tests/support/positions.h"
#include "tests/support/temp_folder.h"

inline int Stones() { return CountBlack() + CountWhite(); }

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        HeadlessSetTickCount(0x1234ABCD);
        configDir_ = MakeTemporaryFolder("kolvane-game-test");
        HeadlessSetConfigDirectory(configDir_.string());
        BlackPlayer = PLAYER_HUMAN;
        WhitePlayer = PLAYER_HUMAN;
        CpuLevel = 0;
        MineCountSetting = 0;
        GameLanguage = LANGUAGE_JAPANESE;
        SoundEnabled = 1;
        PassNotice = 1;
        ShowLegalMoves = 0;
        ClientWidth = 640;
        ClientHeight = 440;
        MessageBuffer[0] = 0;
        LanguageChosen = 0;
        ClearExplosion();
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 0, 0, 640, 440,
                                              ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
        StartGameTimer();
    }

    void TearDown() override
    {
        MainWindow = nullptr;
        HeadlessReset();
        std::error_code ignored;
        std::filesystem::remove_all(configDir_, ignored);
    }

    static std::intptr_t Send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        return HeadlessSendMessage(message, wParam, lParam);
    }
    // The centre of a square at 640 x 440.
    static std::intptr_t At(int column, int row) { return MakePointParam(40 * column + 30, 40 * row + 40); }
    static void Click(int column, int row)
    {
        Send(WM_MOUSEMOVE, 0, At(column, row));
        Send(WM_LBUTTONDOWN, 1, At(column, row));
    }
    static void RightClick(int column, int row) { Send(WM_RBUTTONDOWN, 2, At(column, row)); }
    static void Key(int key) { Send(WM_KEYDOWN, static_cast<std::uintptr_t>(key)); }
    static void Tick() { Send(WM_TIMER, GAME_TIMER_ID); }
    static void Command(unsigned command) { Send(WM_COMMAND, command); }

    // A running game in the given position.
    static void StartIn(const Rows& rows, int side, int moveNumber = 10)
    {
        SetPosition(rows);
        SideToMove = side;
        MoveNumber = moveNumber;
    }

    std::filesystem::path configDir_;
};
