// The timer-driven turn controller.
#pragma once

void TimerTick();
void ComputerTurn();
void ShowPendingMessage();
