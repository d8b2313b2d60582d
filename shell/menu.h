// Menu commands, the settings dialog and the about box.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr unsigned CMD_NEW_GAME = 110;
constexpr unsigned CMD_EXIT = 120;
constexpr unsigned CMD_SETTINGS = 130;
constexpr unsigned CMD_PASS_NOTICE = 135;
constexpr unsigned CMD_SOUND = 140;
constexpr unsigned CMD_ABOUT = 150;
constexpr unsigned CMD_SHOW_LEGAL = 160;
constexpr unsigned CMD_LANGUAGE = 170; // + a Language: the game in that language

extern int PendingBlackPlayer;
extern int PendingWhitePlayer;

void OnMenuCommand(std::uint32_t command, WindowHandle window);
// Call after changing a switch or replacing the menu.
void UpdateMenuChecks();
void RunSettingsDialog();
int SettingsDialogProc(DialogHandle dialog, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam);
int AboutDialogProc(DialogHandle dialog, unsigned message, std::uintptr_t wParam,
                    std::intptr_t lParam);
