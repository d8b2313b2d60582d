// Drawing the board, the stones, numbers, marks, the cursor frame and the panel.
#pragma once

#include "display/surface.h"
#include "platform/platform.h"

void DrawLine(DrawTarget target, int x1, int y1, int x2, int y2, Color16 colour, unsigned width);
void DrawFrame(DrawTarget target, int x1, int y1, int x2, int y2, Color16 colour, unsigned width);
void FillBox(DrawTarget target, int left, int top, int right, int bottom, Color16 colour);
void DrawLabel(DrawTarget target, int x, int y, const char* text, int charWidth, int charHeight,
               Color16 colour, const char* face);

void DrawSquare(int column, int row, int code, WindowHandle window);
void DrawStone(int x, int y, int colour, int radius);
void RedrawAll(WindowHandle window);
void PaintWindow(DrawTarget target);
void DrawCursorFrame(WindowHandle window, int column, int row);
void EraseCursorFrame(WindowHandle window, int column, int row);
// The whole surface to the window, the cursor frame over it, and the frame's
// square remembered (the end of every full copy).
void CopySceneToWindow(WindowHandle window);
