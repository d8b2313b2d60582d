// Mouse and keyboard input of the human players: the board cursor, moves by
// click or Enter, and the player's own marks on empty squares.
#include "shell/input.h"

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "display/animation.h"
#include "display/geometry.h"
#include "display/scene.h"
#include "shell/menu.h"
#include "platform/platform.h"
#include "shell/sound.h"
#include "shell/window.h"

namespace {

BoardSquare SquareAtPoint(std::intptr_t point)
{
    auto packed = static_cast<std::uint32_t>(point);
    int x = static_cast<int>(packed & 0xFFFF);
    int y = static_cast<int>((packed >> 16) & 0xFFFF);
    return PointToSquare(x, y);
}

// While a mine's explosion is still being animated, its square is empty and
// the opponent already has the turn; a move then would clear or replace the
// animation record and the exploded square would never get its stone. So a
// move asked for then is held back (the last one asked for) and played when
// the animation has placed that stone; marks and the cursor do not wait. A
// square is judged by the board the explosion will leave, as the cursor frame
// shows it: one that will not be playable then is not held.
int HeldMove = 0; // square index; 0 (a wall) when none is held

void PlaceOrHoldMove(int square)
{
    if (ExplosionRunning()) {
        if (IsLegalMoveAhead(square, SideToMove)) HeldMove = square;
        return;
    }
    if (IsLegalMove(square, SideToMove)) PlaceHumanMove(square);
}

void MoveCursorFrame()
{
    if (CursorSquare == HighlightedSquare) return;
    EraseCursorFrame(MainWindow, HighlightedSquare.column, HighlightedSquare.row);
    HighlightedSquare = CursorSquare;
    DrawCursorFrame(MainWindow, CursorSquare.column, CursorSquare.row);
}

} // namespace

void PlaceHumanMove(int square)
{
    DeduceMines();
    PlaySoundResource("PUT_WAV", 1);
    MakeMove(square, SideToMove);
    SideToMove = Opponent(SideToMove);
    MoveNumber = MoveNumber + 1;
    RedrawAll(MainWindow);
}

int PlayHeldMove()
{
    const int square = HeldMove;
    HeldMove = 0;
    if (square == 0 || MoveNumber < 1 || ExplosionRunning() || ComputerToMove()) return 0;
    if (!IsLegalMove(square, SideToMove)) return 0;
    PlaceHumanMove(square);
    return 1;
}

void ForgetHeldMove() { HeldMove = 0; }

void CycleMark(int column, int row)
{
    int s = SquareIndex(column, row);
    PlayerMarks[s] = static_cast<std::int8_t>((PlayerMarks[s] + 1) % 3);
    DrawSquare(column, row, SQ_EMPTY, MainWindow);
    if (CursorSquare == BoardSquare{column, row}) {
        DrawCursorFrame(MainWindow, column, row);
        HighlightedSquare.column = CursorSquare.column;
    }
}

void OnKeyDown(int key)
{
    if (key == VK_RETURN) {
        if (MoveNumber >= 1) {
            if (ComputerToMove()) return;
            if (CursorSquare.column != 0)
                PlaceOrHoldMove(SquareIndex(CursorSquare.column, CursorSquare.row));
        } else if (MoveNumber < 0) {
            ResetToNoGame();
        } else {
            OnMenuCommand(CMD_NEW_GAME, MainWindow);
        }
    }

    BoardSquare next = CursorSquare;
    if (CursorSquare.column == 0) {
        next = {1, 1};
    } else {
        switch (key) {
        case VK_SPACE:
            if (Board[SquareIndex(CursorSquare.column, CursorSquare.row)] == SQ_EMPTY)
                CycleMark(CursorSquare.column, CursorSquare.row);
            return;
        case VK_LEFT:
        case VK_NUMPAD4:
            if (next.column > 1) --next.column;
            break;
        case VK_UP:
        case VK_NUMPAD8:
            if (next.row > 1) --next.row;
            break;
        case VK_RIGHT:
        case VK_NUMPAD6:
            if (next.column < 8) ++next.column;
            break;
        case VK_DOWN:
        case VK_NUMPAD2:
            if (next.row < 8) ++next.row;
            break;
        default:
            break;
        }
    }
    CursorSquare = next;
    MoveCursorFrame();
}

void OnLeftClick(std::intptr_t point)
{
    if (MoveNumber < 0) {
        ResetToNoGame();
        return;
    }
    if (MoveNumber == 0) {
        OnMenuCommand(CMD_NEW_GAME, MainWindow);
        return;
    }
    if (ComputerToMove()) return;
    BoardSquare square = SquareAtPoint(point);
    if (square.column != 0) PlaceOrHoldMove(SquareIndex(square.column, square.row));
}

void OnRightClick(std::intptr_t point)
{
    BoardSquare square = SquareAtPoint(point);
    if (square.column == 0) return;
    if (Board[SquareIndex(square.column, square.row)] != SQ_EMPTY) return;
    CycleMark(square.column, square.row);
}

void OnMouseMove(std::intptr_t point)
{
    BoardSquare square = SquareAtPoint(point);
    if (square.column == 0) square = {0, 0};
    CursorSquare = square;
    MoveCursorFrame();
}
