// The scene: background, board and grid, the squares with their stones,
// neighbour-mine numbers, marks and legal-move colour, the status panel, and
// the cursor frame drawn on the window over a copy of the surface.
//
// Everything but the cursor frame is drawn into the off-screen surface at
// logical positions converted one by one (see geometry), then copied to the
// window whole or one square at a time.
#include "display/scene.h"

#include <cstdio>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "display/animation.h"
#include "display/geometry.h"
#include "resources/resources.h"
#include "shell/window.h"

namespace {

// The board's numbers and marks are the same in every language; the panel
// takes the language's face.
constexpr const char* BOARD_FACE = "ＭＳ ゴシック";

constexpr Color16 BACKGROUND_COLOUR = MakeColor16(0, 128, 128);
constexpr Color16 BOARD_COLOUR = MakeColor16(0, 255, 0);
constexpr Color16 LEGAL_COLOUR = MakeColor16(0, 255, 255);
constexpr Color16 LINE_COLOUR = MakeColor16(0, 0, 0);
constexpr Color16 PANEL_TEXT_COLOUR = MakeColor16(0, 0, 0);
constexpr Color16 NUMBER_COLOUR = MakeColor16(255, 0, 0);
constexpr Color16 MARK_COLOUR = MakeColor16(255, 255, 0);

constexpr ColorRef STONE_BLACK = PLAIN_RGB(0, 0, 0);
constexpr ColorRef STONE_WHITE = PLAIN_RGB(255, 255, 255);
constexpr ColorRef FRAME_BLACK_LEGAL = PLAIN_RGB(128, 0, 0);
constexpr ColorRef FRAME_WHITE_LEGAL = PLAIN_RGB(255, 255, 255);
constexpr ColorRef FRAME_ILLEGAL = PLAIN_RGB(255, 0, 0);

// Indexed by the value in PlayerMarks; DrawSquare checks the range 0 to 2 before it looks here.
constexpr const char* MarkTexts[3] = {"", "Ｘ", "○"};

// The shift undoes MakeColor16: 128 is stored as 32768 and comes back as 128.
ColorRef PaletteColour(Color16 c) { return PALETTE_RGB(c.red >> 8, c.green >> 8, c.blue >> 8); }
ColorRef PlainColour(Color16 c) { return PLAIN_RGB(c.red >> 8, c.green >> 8, c.blue >> 8); }

// The sign survives the conversion, so X(-460) still tells DrawLabel to align left.
int X(int logical) { return LogicalToPixelX(logical); }
int Y(int logical) { return LogicalToPixelY(logical); }

void DrawCursorFrameOn(DrawTarget target, int column, int row)
{
    if (column < 1 || column > 8 || row < 1 || row > 8) return;
    if (ComputerToMove()) return;
    if (MoveNumber <= 0) return;
    const int x = X(SquareLeft(column));
    const int y = Y(SquareTop(row));
    const int w = X(40);
    const int h = Y(40);
    ColorRef colour = FRAME_ILLEGAL;
    // During an explosion: what will be playable once it has placed its stone.
    if (IsLegalMoveAhead(SquareIndex(column, row), SideToMove) == 1)
        colour = SideToMove == SQ_BLACK ? FRAME_BLACK_LEGAL : FRAME_WHITE_LEGAL;
    const PlatformPoint path[5] = {
        {x + 1, y + 1}, {x + 1, y + h}, {x + w, y + h}, {x + w, y + 1}, {x + 1, y + 1}};
    PlatformPolyline(target, path, 5, colour, 2);
}

// The whole surface onto the target, then the cursor frame over it.
void CopySceneTo(DrawTarget target)
{
    // Without a surface the copy is skipped, but the frame is still drawn and its square still
    // noted.
    if (OffscreenSurface)
        PlatformBlit(target, 0, 0, ClientWidth, ClientHeight, OffscreenSurface, 0, 0);
    DrawCursorFrameOn(target, CursorSquare.column, CursorSquare.row);
    // Set even when no frame was drawn, for instance during the computer's turn.
    HighlightedSquare = CursorSquare;
}

void DrawPanelCount(Point stone, int colour, int count, int player)
{
    DrawStone(stone.x, stone.y, colour, 16);
    char text[32];
    std::snprintf(text, sizeof text, GameText(TEXT_PANEL_COUNT), count,
                  GameText(player == PLAYER_HUMAN ? TEXT_PANEL_HUMAN : TEXT_PANEL_CPU));
    DrawLabel(OffscreenSurface, X(-CurrentLayout().countLeft), Y(stone.y), text, X(16), Y(32),
              PANEL_TEXT_COLOUR, TextFace());
}

} // namespace

// ---------------------------------------------------------------- primitives

void DrawLine(DrawTarget target, int x1, int y1, int x2, int y2, Color16 colour, unsigned width)
{
    SelectGamePalette(target);
    // Only the low 16 bits of the width count, so the conversion to int cannot turn negative.
    PlatformLine(target, x1, y1, x2, y2, PaletteColour(colour), static_cast<int>(width & 0xFFFF));
}

void DrawFrame(DrawTarget target, int x1, int y1, int x2, int y2, Color16 colour, unsigned width)
{
    SelectGamePalette(target);
    const PlatformPoint path[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    PlatformPolyline(target, path, 5, PaletteColour(colour), static_cast<int>(width & 0xFFFF));
}

// Both corners belong to the box, while PlatformFillRect gets exclusive ends. Left 10 and right 12
// fill columns 10 to 12; right 9 fills nothing; right 7 fills 9 and 10.
void FillBox(DrawTarget target, int left, int top, int right, int bottom, Color16 colour)
{
    SelectGamePalette(target);
    if (top > bottom) return;
    // The same pixels as a line-to from (left, y) to (right + 1, y) on every
    // row, end point excluded, in one call: left..right when left <= right,
    // nothing when left is right + 1, right + 2..left when it lies further.
    int from = left;
    int to = right + 1;
    if (from > to) {
        from = right + 2;
        to = left + 1;
    }
    if (from == to) return;
    PlatformFillRect(target, from, top, to, bottom + 1, PaletteColour(colour));
}

// The sign of each coordinate picks the alignment: zero or above centres the text on it, below
// zero makes its magnitude the left or top edge. With a text 100 pixels wide, x = 515 starts at
// 465 and x = -460 starts at 460.
void DrawLabel(DrawTarget target, int x, int y, const char* text, int charWidth, int charHeight,
               Color16 colour, const char* face)
{
    if (!text || !*text) return;
    int w = 0;
    int h = 0;
    PlatformTextExtent(face, charHeight, charWidth, text, &w, &h);
    const int left = x >= 0 ? x - w / 2 : -x;
    const int top = y >= 0 ? y - h / 2 : -y;
    PlatformTextOut(target, left, top, face, charHeight, charWidth, text, PlainColour(colour));
}

// ---------------------------------------------------------------- scene

void DrawStone(int x, int y, int colour, int radius)
{
    // Only the height follows the radius, so the stone seems to turn about its horizontal axis.
    // Radius 16 gives a half height of 15 and a round stone, 8 gives 7, and 0 leaves no height;
    // the half width stays 15.
    const int hh = (15 * radius) / 16;
    PlatformEllipse(OffscreenSurface, X(x - 15), Y(y - hh), X(x + 15), Y(y + hh),
                    colour == SQ_BLACK ? STONE_BLACK : STONE_WHITE, STONE_BLACK);
}

void DrawSquare(int column, int row, int code, WindowHandle window)
{
    const int i = SquareIndex(column, row);
    const int cx = SquareLeft(column) + 20;
    const int cy = SquareTop(row) + 20;
    const int left = X(cx - 15);
    const int top = Y(cy - 15);
    const int right = X(cx + 15);
    const int bottom = Y(cy + 15);

    if (code == SQ_BLACK || code == SQ_WHITE) {
        PlatformEllipse(OffscreenSurface, left, top, right, bottom,
                        code == SQ_BLACK ? STONE_BLACK : STONE_WHITE, STONE_BLACK);
        int n = 0;
        for (int d : DirectionOffsets)
            if (MineLayout[i + d] != 0) ++n;
        NeighbourMineCounts[i] = static_cast<std::int8_t>(n);
        if (n != 0) {
            char digits[12]; // room for any int, so the compiler sees no truncation
            std::snprintf(digits, sizeof digits, "%d", n);
            DrawLabel(OffscreenSurface, X(cx), Y(cy), digits, X(22), Y(22), NUMBER_COLOUR,
                      BOARD_FACE);
        }
    } else {
        const int mark = PlayerMarks[i];
        const char* text = mark >= 0 && mark <= 2 ? MarkTexts[mark] : "";
        // Shown also during the computer's turn and before a game.
        Color16 fill = BOARD_COLOUR;
        if (ShowLegalMoves && IsLegalMoveAhead(i, SideToMove) == 1) fill = LEGAL_COLOUR;
        FillBox(OffscreenSurface, left, top, right, bottom, fill);
        DrawLabel(OffscreenSurface, X(cx), Y(cy), text, X(15), Y(30), MARK_COLOUR, BOARD_FACE);
    }

    if (window && OffscreenSurface) {
        DrawTarget target = PlatformGetWindowTarget(window);
        PlatformBlit(target, left, top, right - left + 1, bottom - top + 1, OffscreenSurface, left,
                     top);
        PlatformReleaseTarget(window, target);
    }
}

void RedrawAll(WindowHandle window)
{
    const int w = ClientWidth;
    const int h = ClientHeight;
    const SceneLayout& layout = CurrentLayout();
    DrawTarget s = OffscreenSurface;

    const Rect area = LogicalBoardArea();
    const int gridRight = layout.gridLeft + 320;
    const int gridBottom = layout.gridTop + 320;
    FillBox(s, 0, 0, w, h, BACKGROUND_COLOUR);
    FillBox(s, X(area.left), Y(area.top), X(area.right), Y(area.bottom), BOARD_COLOUR);
    DrawFrame(s, X(area.left), Y(area.top), X(area.right), Y(area.bottom), LINE_COLOUR, 2);
    for (int k = layout.gridLeft; k <= gridRight; k += 40)
        DrawLine(s, X(k), Y(layout.gridTop), X(k), Y(gridBottom), LINE_COLOUR, 1);
    for (int k = layout.gridTop; k <= gridBottom; k += 40)
        DrawLine(s, X(layout.gridLeft), Y(k), X(gridRight), Y(k), LINE_COLOUR, 1);

    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            DrawSquare(column, row, Board[SquareIndex(column, row)], nullptr);

    char first[64] = "";
    char second[64] = "";
    if (MoveNumber == 0) {
        std::snprintf(first, sizeof first, "%s", GameText(TEXT_PANEL_TITLE));
        std::snprintf(second, sizeof second, GameText(TEXT_PANEL_LEVEL), LevelName(CpuLevel));
    } else if (MoveNumber > 0) {
        if (CountLegalMoves() >= 0) {
            std::snprintf(first, sizeof first, GameText(TEXT_PANEL_MOVE), MoveNumber);
            std::snprintf(second, sizeof second, GameText(TEXT_PANEL_TURN),
                          GameText(SideToMove == SQ_BLACK ? TEXT_BLACK : TEXT_WHITE));
        }
    } else {
        std::snprintf(first, sizeof first, "%s", GameText(TEXT_PANEL_GAME_OVER));
    }

    const int charWidth = X(16);
    const int charHeight = Y(32);
    DrawLabel(s, X(layout.firstLine.x), Y(layout.firstLine.y), first, charWidth, charHeight,
              PANEL_TEXT_COLOUR, TextFace());
    DrawLabel(s, X(layout.secondLine.x), Y(layout.secondLine.y), second, charWidth, charHeight,
              PANEL_TEXT_COLOUR, TextFace());
    DrawPanelCount(layout.blackStone, SQ_BLACK, CountBlack(), BlackPlayer);
    DrawPanelCount(layout.whiteStone, SQ_WHITE, CountWhite(), WhitePlayer);

    char mines[32];
    std::snprintf(mines, sizeof mines, GameText(TEXT_PANEL_MINES),
                  MoveNumber != 0 ? CountMines() : MineCountSetting);
    DrawLabel(s, X(-layout.minesLeft.x), Y(layout.minesLeft.y), mines, charWidth, charHeight,
              PANEL_TEXT_COLOUR, TextFace());

    if (window) CopySceneToWindow(window);
}

void CopySceneToWindow(WindowHandle window)
{
    DrawTarget target = PlatformGetWindowTarget(window);
    CopySceneTo(target);
    PlatformReleaseTarget(window, target);
}

// Draws on the target the caller already holds, so nothing is fetched or released here.
void PaintWindow(DrawTarget target) { CopySceneTo(target); }

// Unlike a full copy, this leaves HighlightedSquare as it was.
void DrawCursorFrame(WindowHandle window, int column, int row)
{
    DrawTarget target = PlatformGetWindowTarget(window);
    DrawCursorFrameOn(target, column, row);
    PlatformReleaseTarget(window, target);
}

void EraseCursorFrame(WindowHandle window, int column, int row)
{
    if (column < 1 || column > 8 || row < 1 || row > 8) return;
    const int x = X(SquareLeft(column));
    const int y = Y(SquareTop(row));
    // Width x + w and height y + h: the block reaches past the square to the
    // right and down, and so takes in the frame's right and bottom lines.
    int width = x + X(40);
    int height = y + Y(40);
    if (x + width > ClientWidth) width = ClientWidth - x;
    if (y + height > ClientHeight) height = ClientHeight - y;
    if (width <= 0 || height <= 0 || !OffscreenSurface) return;
    DrawTarget target = PlatformGetWindowTarget(window);
    PlatformBlit(target, x, y, width, height, OffscreenSurface, x, y);
    PlatformReleaseTarget(window, target);
}
