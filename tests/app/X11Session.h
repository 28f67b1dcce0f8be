#pragma once

#include <string>

// Kept free of Xlib's headers, whose macros clash with the test framework's names.
struct _XDisplay;

namespace pellax
{

// A client connection to the test's X display. Holding it open keeps the server from
// resetting, and it interns the window-manager atoms before the app starts: a bare X
// server has no window manager, and the app only learns atoms that already exist.
class X11Session
{
public:
    using Window = unsigned long;

    X11Session();
    ~X11Session();

    bool isOpen() const { return display != nullptr; }

    // The first top-level window whose title is exactly this, or 0.
    Window findWindow (const std::string& title) const;

    // Asks the window to close, as a window manager's close button does.
    void sendDeleteWindow (Window window) const;

private:
    Window search (Window parent, const std::string& title) const;

    _XDisplay* display = nullptr;
    unsigned long protocolsAtom = 0;
    unsigned long deleteWindowAtom = 0;
};

} // namespace pellax
