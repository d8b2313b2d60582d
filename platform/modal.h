// What the window system tells a main window when a modal box or dialog
// opens over it and when it closes, for the backends that have no window
// system of their own to send it (Win32 gets these from Windows itself).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// send(message, wParam) delivers one message to the main window's procedure.
// An owned box also disables the window while it is open.
template <typename Send>
void SendModalNotices(Send send, bool boxOpens, bool owned)
{
    const std::uintptr_t active = boxOpens ? 0 : 1;
    if (owned) send(WM_ENABLE, active);
    send(WM_NCACTIVATE, active);
    send(WM_ACTIVATE, active);
    send(boxOpens ? WM_KILLFOCUS : WM_SETFOCUS, 0);
}
