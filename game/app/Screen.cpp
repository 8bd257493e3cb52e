// Per-state data of a screen.
#include "app/Screen.h"

#include "kernel/Mivor.h"

uint32_t RovizScreen::TimeInState() const { return MIVOR::GetTickCount() - enteredAt_; }

void RovizScreen::RestartTimer() { enteredAt_ = MIVOR::GetTickCount(); }
