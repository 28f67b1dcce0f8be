#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Kept free of Xlib's headers, whose macros clash with the test framework's names.
struct _XDisplay;

namespace pellax
{

// A client connection to the test's X display. Holding it open keeps the server from
// resetting, and it interns the window-manager atoms before the app starts: a bare X
// server has no window manager, and the app only learns atoms that already exist.
//
// It also plays the user: it reads what is on the screen and sends pointer and key input
// through the XTEST extension, as real devices would.
class X11Session
{
public:
    using Window = unsigned long;

    // A window's place on the screen: root coordinates of its top-left corner, and its size.
    struct Geometry
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Screen pixels as 0xRRGGBB, row by row.
    struct Image
    {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;

        uint32_t at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }
    };

    // The display named by DISPLAY, or the named one (":5").
    X11Session();
    explicit X11Session (const std::string& displayName);
    ~X11Session();

    bool isOpen() const { return display != nullptr; }
    bool hasInputExtension() const { return xtestAvailable; }

    // The first top-level window whose title is exactly this, or 0.
    Window findWindow (const std::string& title) const;

    // The windows directly below the root that are mapped, in stacking order (bottom first).
    // Under a window manager these are its frames, not the app's own windows.
    std::vector<Window> viewableTopLevelWindows() const;

    // Mapped, and so are all its ancestors: on the screen, framed by a window manager or not.
    bool isViewable (Window window) const;

    // A window manager has taken charge of the screen and says so on the root window.
    bool hasWindowManager() const;

    // The window that has the keyboard focus, or 0 when none or the root has it.
    Window focusedWindow() const;

    // Zero-sized when the window no longer exists.
    Geometry getGeometry (Window window) const;

    // Asks the window to close, as a window manager's close button does.
    void sendDeleteWindow (Window window) const;

    // Sends the window's owner an event that means nothing (a private property changes), so that
    // a client asleep on its connection wakes up and looks at what is queued for it.
    void nudge (Window window) const;

    // Gives the window the keyboard focus, as a click-to-focus window manager would.
    void focus (Window window) const;

    // What the screen shows in this rectangle of root coordinates, clipped to the screen.
    Image capture (int x, int y, int width, int height) const;

    void movePointer (int x, int y) const;
    void setButton (int button, bool down) const;

    // Moves there, presses and releases (1 left, 2 middle, 3 right).
    void click (int x, int y, int button = 1) const;

    // Types printable ASCII text on a US keyboard map, with shift where the character needs it.
    void typeText (const std::string& text) const;

    // Presses and releases one key, named as Xlib names key symbols ("Return", "Escape").
    void pressKey (const std::string& keySymbolName) const;

private:
    Window search (Window parent, const std::string& title) const;
    void tapKeyCode (unsigned int keyCode, bool withShift) const;

    _XDisplay* display = nullptr;
    unsigned long protocolsAtom = 0;
    unsigned long deleteWindowAtom = 0;
    bool xtestAvailable = false;
};

} // namespace pellax
