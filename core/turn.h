// The timer-driven turn controller.
#pragma once

void TimerTick();

// The game timer runs only while the game has something to do at a tick: an
// explosion to animate, a computer's move, a pass, the end of a game or a
// message to show. A human's turn, no game and a finished one leave it
// stopped, so that the program sleeps.
int GameHasWork();
// Starts the game timer (1 when the platform gave it) and stops it; they keep
// track of whether it runs.
int StartGameTimer();
void StopGameTimer();
// Starts the game timer when the game has something to do and the timer is
// stopped; outside a tick only (a tick decides at its end). Call after
// anything that may have given the game something to do: the window calls it
// after every message it handles.
void RestartGameTimer();
void ComputerTurn();
void ShowPendingMessage();
