// The two sound effects.
#pragma once

void PlaySoundResource(const char* name, int play);
