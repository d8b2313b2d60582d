// Menu commands, the check marks of the three switches and of the language,
// the game settings dialog and the about box.
#include "shell/menu.h"

#include <cstdio>
#include <cstdlib>

#include "core/board.h"
#include "display/scene.h"
#include "resources/resources.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/suspend.h"
#include "shell/window.h"

// Carries out menu commands and runs the dialogs they open. OnMenuCommand changes the shared
// settings or the game, then redraws the window; the switches and the language also go through
// UpdateMenuChecks so that the marks follow the globals. In the settings dialog the radio buttons
// write only to these two pending values, while the mine count and level stay in their controls;
// OK copies all four into the settings, so Cancel has nothing to undo.
int PendingBlackPlayer = PLAYER_HUMAN;
int PendingWhitePlayer = PLAYER_CPU;

namespace {

constexpr int SETTINGS_DIALOG_ID = 500;
constexpr int ID_BLACK_HUMAN = 501;
constexpr int ID_BLACK_CPU = 502;
constexpr int ID_WHITE_HUMAN = 503;
constexpr int ID_WHITE_CPU = 504;
constexpr int ID_MINE_COUNT = 505;
constexpr int ID_LEVEL = 506;

constexpr int MAX_MINES = 60;

// Any non-zero value counts as on: a switch read from the settings file as 5 becomes 0, not 4.
int Toggle(int value) { return value == 0 ? 1 : 0; }

// The mine count as typed: leading blanks and a sign are taken, the number
// ends at the first non-digit, no digits give 0; then held within 0..60.
int ReadMineCount(DialogHandle dialog)
{
    // Two characters and the terminator, matching the limit of 2 that the dialog sets on the
    // field.
    char text[3];
    PlatformGetDlgItemText(dialog, ID_MINE_COUNT, text, static_cast<int>(sizeof text));
    long n = std::strtol(text, nullptr, 10);
    // "75" becomes 60 and "-5" becomes 0.
    if (n > MAX_MINES) n = MAX_MINES;
    if (n < 0) n = 0;
    return static_cast<int>(n);
}

} // namespace

void OnMenuCommand(std::uint32_t command, WindowHandle window)
{
    // Done before the command is looked at, so a move held during an explosion cannot be played
    // into a game started here.
    ForgetHeldMove();
    switch (command) {
    case CMD_NEW_GAME:
        // MoveNumber is 0 before a game and -1 after one has ended, so neither asks for
        // confirmation; from 2 on the player must agree to lose the game.
        if (MoveNumber <= 1) {
            NewGame();
        } else if (PlatformMessageBox(nullptr, GameText(TEXT_START_OVER),
                                      GameText(TEXT_START_OVER_CAPTION),
                                      MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
            NewGame();
        }
        break;
    case CMD_EXIT:
        // Without this a stored game would come back at the next start. The settings are written
        // here too, as WinMain saves nothing once its message loop has returned.
        ForgetStoredGame();
        SaveSettings();
        PlatformPostQuitMessage(0);
        break;
    case CMD_SETTINGS:
        RunSettingsDialog();
        break;
    case CMD_PASS_NOTICE:
        PassNotice = Toggle(PassNotice);
        UpdateMenuChecks();
        break;
    case CMD_SOUND:
        SoundEnabled = Toggle(SoundEnabled);
        UpdateMenuChecks();
        break;
    case CMD_ABOUT:
        PlatformDialogBox(FindDialogResource("ABOUTDLG"), window, AboutDialogProc, 0);
        break;
    case CMD_SHOW_LEGAL:
        ShowLegalMoves = Toggle(ShowLegalMoves);
        UpdateMenuChecks();
        break;
    default:
        // The offset from CMD_LANGUAGE is the language itself: 172 selects language 2. Ids outside
        // the range change no setting.
        if (command >= CMD_LANGUAGE && command < CMD_LANGUAGE + LANGUAGE_COUNT) {
            UseLanguage(static_cast<int>(command - CMD_LANGUAGE));
            // Lets SaveSettings write the language key. The menu is then fetched again for its new
            // texts, after UseLanguage and before the marks are set on it.
            LanguageChosen = 1;
            PlatformSetMenu(window, FindMenuResource("KV_MENU"));
            UpdateMenuChecks();
        }
        break;
    }
    RedrawAll(window);
}

// Sets or clears each mark from the current globals, so it can be called at any time; the window
// procedure also does so whenever a menu opens.
void UpdateMenuChecks()
{
    PlatformCheckMenuItem(MainWindow, CMD_SOUND, SoundEnabled != 0);
    PlatformCheckMenuItem(MainWindow, CMD_PASS_NOTICE, PassNotice != 0);
    PlatformCheckMenuItem(MainWindow, CMD_SHOW_LEGAL, ShowLegalMoves != 0);
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        PlatformCheckMenuItem(MainWindow, CMD_LANGUAGE + static_cast<unsigned>(language),
                              language == GameLanguage);
}

void RunSettingsDialog()
{
    char name[16];
    // Gives "#500", the name under which the dialog's template is looked up.
    std::snprintf(name, sizeof name, "#%d", SETTINGS_DIALOG_ID);
    const DialogTemplate* dialog = FindDialogResource(name);
    if (!dialog) return;
    PlatformDialogBox(dialog, MainWindow, SettingsDialogProc, 0);
}

int SettingsDialogProc(DialogHandle dialog, unsigned message, std::uintptr_t wParam,
                       std::intptr_t)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Copied afresh at each opening, which drops choices left from a cancelled dialog.
        PendingBlackPlayer = BlackPlayer;
        PendingWhitePlayer = WhitePlayer;
        PlatformCheckRadioButton(dialog, ID_BLACK_HUMAN, ID_BLACK_CPU,
                                 BlackPlayer == PLAYER_HUMAN ? ID_BLACK_HUMAN : ID_BLACK_CPU);
        PlatformCheckRadioButton(dialog, ID_WHITE_HUMAN, ID_WHITE_CPU,
                                 WhitePlayer == PLAYER_HUMAN ? ID_WHITE_HUMAN : ID_WHITE_CPU);
        // Posted, not sent: the limit reaches the field after the dialog is up.
        PlatformPostDlgItemMessage(dialog, ID_MINE_COUNT, EM_LIMITTEXT, 2, 0);
        char text[16];
        std::snprintf(text, sizeof text, "%d", MineCountSetting);
        PlatformSetDlgItemText(dialog, ID_MINE_COUNT, text);
        // Added in level order, so that the list index is the level itself, both for the selection
        // below and when OK reads it back.
        for (int level = 0; level < 5; ++level)
            PlatformSendDlgItemMessage(dialog, ID_LEVEL, CB_ADDSTRING, 0,
                                       reinterpret_cast<std::intptr_t>(LevelName(level)));
        PlatformSendDlgItemMessage(dialog, ID_LEVEL, CB_SETCURSEL,
                                   static_cast<std::uintptr_t>(CpuLevel), 0);
        return 1;
    }
    case WM_COMMAND:
        // The whole parameter: only clicks (notification code 0) match.
        switch (wParam) {
        case ID_BLACK_HUMAN:
            PendingBlackPlayer = PLAYER_HUMAN;
            break;
        case ID_BLACK_CPU:
            PendingBlackPlayer = PLAYER_CPU;
            break;
        case ID_WHITE_HUMAN:
            PendingWhitePlayer = PLAYER_HUMAN;
            break;
        case ID_WHITE_CPU:
            PendingWhitePlayer = PLAYER_CPU;
            break;
        case IDOK: {
            BlackPlayer = PendingBlackPlayer;
            WhitePlayer = PendingWhitePlayer;
            // Read while the dialog still exists, hence before PlatformEndDialog.
            MineCountSetting = ReadMineCount(dialog);
            std::intptr_t level = PlatformSendDlgItemMessage(dialog, ID_LEVEL, CB_GETCURSEL, 0, 0);
            // With nothing selected the old level stays.
            if (level != CB_ERR) CpuLevel = static_cast<int>(level);
            PlatformEndDialog(dialog, 0);
            break;
        }
        case IDCANCEL:
            PlatformEndDialog(dialog, 0);
            break;
        default:
            break;
        }
        return 1;
    case WM_DESTROY:
        PlatformEndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

// Any command closes the box, whichever control sent it.
int AboutDialogProc(DialogHandle dialog, unsigned message, std::uintptr_t, std::intptr_t)
{
    switch (message) {
    case WM_INITDIALOG:
        PlatformSetFocus(dialog);
        return 1;
    case WM_COMMAND:
    case WM_DESTROY:
        PlatformEndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}
