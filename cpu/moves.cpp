// Moves made and taken back in place during a search.
#include "cpu/moves.h"

int DiscDifference = 0;
std::uint32_t UndoStack[UNDO_STACK_SIZE];
std::uint32_t* UndoStackTop = UndoStack;

void ResetUndoStack() { UndoStackTop = UndoStack; }
