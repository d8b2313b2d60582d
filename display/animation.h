// The explosion animation: flash, stone turning over, completion.
#pragma once

struct ExplosionRecord {
    int column; // 0: no animation runs
    int row;
    int colour; // the mover who set off the mine
    int frame;
};

extern ExplosionRecord ExplosionAnimation;

inline bool ExplosionRunning() { return ExplosionAnimation.column != 0; }

void StartExplosion(int column, int row, int colour);
void ClearExplosion();
int StepExplosion(); // 1 when the animation used the tick

// IsLegalMove on the board that the running explosion will leave (the board
// itself when none runs): the exploded square then holds the opponent's stone.
int IsLegalMoveAhead(int square, int colour);
// Ends a running animation at once as its last step would: the opponent's
// stone placed with its flips, the record cleared, the scene redrawn.
void FinishExplosion();
