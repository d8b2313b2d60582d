// STUB: placeholders until the scene drawing lands; delete this file then.
#include "display/scene.h"
#include "display/animation.h"

void RedrawAll(WindowHandle) {}
int StepExplosion() { return 0; }
