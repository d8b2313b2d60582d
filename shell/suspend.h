// The game kept across the end of the program where the system may end it
// unseen (a page in the browser): stored whenever the program may be ended,
// taken back at the next start.
#pragma once

// What WM_SUSPEND does: a running explosion ends at once, the game in
// progress is stored (or the stored one forgotten when none is), and the
// settings are saved.
void SuspendGame();
// At window creation, after the no-game state is set: takes back a stored
// game that reads back whole and valid, with the text of a box that was open
// waiting in MessageBuffer. 1 when a game was taken back.
int ResumeStoredGame();
// Once the window shows: the box that was open when the game was stored.
void ShowResumedBox();
// The player ended the game by the exit command: it is not brought back.
void ForgetStoredGame();
