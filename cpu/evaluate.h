// The static evaluation, from black's side.
#pragma once

int EvaluateAfterWhite(); // black to move
int EvaluateAfterBlack(); // white to move
