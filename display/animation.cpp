// The explosion animation.
#include "display/animation.h"

ExplosionRecord ExplosionAnimation = {0, 0, 0, 0};

void StartExplosion(int column, int row, int colour)
{
    ExplosionAnimation = {column, row, colour, 0};
}

void ClearExplosion() { ExplosionAnimation = {0, 0, 0, 0}; }
