/*
 * Wraps one Xlib connection for the tests: the constructor opens the display, installs an error
 * handler that ignores errors, creates the close-protocol atoms and checks for XTEST. The
 * read-only queries check for a failed open and return 0, empty or false, while the input and
 * window-message calls assume an open display. Window lookups walk the tree with XQueryTree,
 * reading titles as raw text properties and mapping state from the window attributes. Screen
 * capture turns an XImage into 0xRRGGBB pixels by scaling each channel mask to 0..255. Input goes
 * through XTEST fake events, each batch ended with XSync, and clicks and key taps sleep briefly
 * between steps.
 */
#include "tests/app/X11Session.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace pellax
{
namespace
{

// Xlib's default handler ends the program on any error. Windows of another process can vanish
// between two requests (a menu closing while the tree is walked), so errors are expected
// here and each request's result is checked instead.
int ignoreXErrors (Display*, XErrorEvent*)
{
    // Nothing is logged; a failed request shows only through its own return value or empty result.
    return 0;
}

// Blocks the calling thread, giving the app time to handle one input step before the next arrives.
void pause (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

} // namespace

X11Session::X11Session()
    : X11Session (std::string())
{
}

// An empty name passes nullptr, so Xlib uses the DISPLAY environment variable; if opening fails,
// the object keeps a null display and isOpen reports false.
X11Session::X11Session (const std::string& displayName)
    : display (XOpenDisplay (displayName.empty() ? nullptr : displayName.c_str()))
{
    // On failure every other member keeps its default: atoms 0 and no XTEST.
    if (display == nullptr)
        return;

    // Xlib's error handler is process-wide, not per connection, so this also covers any other
    // connection in the process.
    XSetErrorHandler (ignoreXErrors);

    // False asks the server to create the atoms if they are missing, so they exist before the app
    // connects; sendDeleteWindow reuses them.
    protocolsAtom = XInternAtom (display, "WM_PROTOCOLS", False);
    deleteWindowAtom = XInternAtom (display, "WM_DELETE_WINDOW", False);

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Only the availability is kept; the extension's version and event and error bases are
    // discarded.
    xtestAvailable = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;

    // Waits until the server has processed every request made so far before the constructor
    // returns.
    XSync (display, False);
}

X11Session::~X11Session()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

// Searches depth-first from the root, checking a child's own name before its subtree and that
// subtree before the child's next sibling; a failed open gives 0.
X11Session::Window X11Session::findWindow (const std::string& title) const
{
    return display != nullptr ? search (DefaultRootWindow (display), title) : 0;
}

X11Session::Window X11Session::search (Window parent, const std::string& title) const
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // A failed query, for instance on a window destroyed meanwhile, ends this branch with 0.
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;

    Window found = 0;

    // Stops at the first match, so a match deep inside an earlier child wins over a later sibling.
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        // The app names its window in UTF-8, which XFetchName will not hand back.
        XTextProperty name {};

        // A window with no name, or whose property read fails, is not matched, but its children
        // are still searched.
        if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
        {
            // The length comes from nitems rather than a terminator, so only an exact
            // whole-property match counts; a prefix or a longer name does not.
            if (title == std::string (reinterpret_cast<const char*> (name.value), name.nitems))
                found = children[i];

            // The property buffer belongs to the caller and is freed whether or not it matched.
            XFree (name.value);
        }

        if (found == 0)
            found = search (children[i], title);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

// Unlike findWindow, this looks only at direct children of the root and keeps XQueryTree's
// bottom-to-top order; windows whose attributes cannot be read are left out.
std::vector<X11Session::Window> X11Session::viewableTopLevelWindows() const
{
    std::vector<Window> result;

    if (display == nullptr)
        return result;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return result;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            result.push_back (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return result;
}

// A window that no longer exists fails XGetWindowAttributes and counts as not viewable.
bool X11Session::isViewable (Window window) const
{
    XWindowAttributes attributes {};
    return display != nullptr && XGetWindowAttributes (display, window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

bool X11Session::hasWindowManager() const
{
    if (display == nullptr)
        return false;

    // The manager sets this only once it manages the screen; the atom may not even exist before.
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);

    if (check == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    // Reads at most one WINDOW-typed item; a missing property (type None), another type or no item
    // at all counts as no manager.
    const auto found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                           &type, &format, &count, &remaining, &data) == Success
                       && type == XA_WINDOW && count == 1;

    // The buffer can be returned even when the checks fail, so it is freed on every path.
    if (data != nullptr)
        XFree (data);

    return found;
}

X11Session::Window X11Session::focusedWindow() const
{
    Window focus = 0;
    int revertTo = 0;

    if (display == nullptr)
        return 0;

    XGetInputFocus (display, &focus, &revertTo);
    // PointerRoot and the root both count as no focused window, as does None, which is already 0.
    return focus == PointerRoot || focus == DefaultRootWindow (display) ? 0 : focus;
}

X11Session::Geometry X11Session::getGeometry (Window window) const
{
    XWindowAttributes attributes {};

    if (display == nullptr || XGetWindowAttributes (display, window, &attributes) == 0)
        return {};

    int rootX = 0, rootY = 0;
    Window child = 0;

    // The attributes give x and y relative to the parent, which under a window manager is its
    // frame; translating the window's origin to the root gives screen coordinates instead.
    if (XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &rootX, &rootY, &child) == 0)
        return {};

    return { rootX, rootY, attributes.width, attributes.height };
}

// Builds the WM_PROTOCOLS client message a window manager sends, with data.l[0] naming the delete
// protocol and data.l[1] the timestamp. With no event mask, the event goes to the window's owner,
// and XFlush only sends it without waiting for the app to react.
void X11Session::sendDeleteWindow (Window window) const
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocolsAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) deleteWindowAtom;
    event.xclient.data.l[1] = CurrentTime;

    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}

// The property change produces a PropertyNotify event, which reaches the owner if it listens for
// property changes on that window; XSync waits until the server has applied the change.
void X11Session::nudge (Window window) const
{
    const auto property = XInternAtom (display, "_BRINDLEX_TEST_NUDGE", False);
    const unsigned char value = 0;
    XChangeProperty (display, window, property, XA_INTEGER, 8, PropModeReplace, &value, 1);
    XSync (display, False);
}

void X11Session::focus (Window window) const
{
    // RevertToPointerRoot returns focus to PointerRoot if the window becomes unviewable, which
    // focusedWindow then reports as 0.
    XSetInputFocus (display, window, RevertToPointerRoot, CurrentTime);
    XSync (display, False);
}

// Clips the rectangle to the screen first: x = -10 with width 100 on a 1024-wide screen grabs
// columns 0 to 89, so the image is 90 wide and starts at screen x 0, not at the requested x. An
// empty intersection or a failed grab gives a 0×0 image.
X11Session::Image X11Session::capture (int x, int y, int width, int height) const
{
    Image image;

    if (display == nullptr)
        return image;

    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    const int screenHeight = DisplayHeight (display, DefaultScreen (display));
    const int left = std::max (x, 0), top = std::max (y, 0);
    const int right = std::min (x + width, screenWidth), bottom = std::min (y + height, screenHeight);

    if (right <= left || bottom <= top)
        return image;

    XImage* grabbed = XGetImage (display, DefaultRootWindow (display), left, top,
                                 (unsigned int) (right - left), (unsigned int) (bottom - top), AllPlanes, ZPixmap);

    if (grabbed == nullptr)
        return image;

    image.width = right - left;
    image.height = bottom - top;
    image.pixels.resize ((size_t) (image.width * image.height));

    // With a TrueColor visual the masks say where each channel sits in a pixel.
    struct Channel
    {
        unsigned long mask;
        int shift = 0;
        unsigned long maximum = 1;

        explicit Channel (unsigned long m) : mask (m)
        {
            // A zero mask keeps shift 0 and maximum 1, so the channel reads as 0 and the
            // bit-finding loop never runs.
            if (mask == 0)
                return;

            while (((mask >> shift) & 1) == 0)
                ++shift;

            maximum = mask >> shift;
        }

        uint32_t operator() (unsigned long pixel) const
        {
            // Adding half the maximum before dividing rounds to the nearest value instead of
            // truncating.
            return (uint32_t) ((((pixel & mask) >> shift) * 255 + maximum / 2) / maximum);
        }
    };

    const Channel red (grabbed->red_mask), green (grabbed->green_mask), blue (grabbed->blue_mask);

    for (int row = 0; row < image.height; ++row)
    {
        for (int column = 0; column < image.width; ++column)
        {
            const auto pixel = XGetPixel (grabbed, column, row);
            // Red goes to bits 16-23, green to 8-15 and blue to 0-7, leaving the top byte 0.
            image.pixels[(size_t) (row * image.width + column)] = (red (pixel) << 16) | (green (pixel) << 8) | blue (pixel);
        }
    }

    // Frees the grabbed pixel data, which is safe only because every pixel has already been copied
    // out.
    XDestroyImage (grabbed);
    return image;
}

void X11Session::movePointer (int x, int y) const
{
    // Screen -1 means the current screen, and x and y are root coordinates.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
}

void X11Session::setButton (int button, bool down) const
{
    // True presses and False releases; the button number is passed to the server unchanged.
    XTestFakeButtonEvent (display, (unsigned int) button, down ? True : False, CurrentTime);
    XSync (display, False);
}

void X11Session::click (int x, int y, int button) const
{
    // Small pauses let the app see the pointer arrive and the button go down as separate
    // steps, as they would be with a hand on the mouse.
    movePointer (x, y);
    pause (30);
    setButton (button, true);
    pause (30);
    setButton (button, false);
}

// Shift goes down before the key and up after it, so the app sees a shifted press. XSync makes the
// server handle all the events before the 15 ms pause.
void X11Session::tapKeyCode (unsigned int keyCode, bool withShift) const
{
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);

    if (withShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);

    XTestFakeKeyEvent (display, keyCode, True, CurrentTime);
    XTestFakeKeyEvent (display, keyCode, False, CurrentTime);

    if (withShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);

    XSync (display, False);
    pause (15);
}

// Each character's key code comes from the keyboard map, and shift is held when that key's
// unshifted symbol (group 0, level 0) differs from the character. For 'A', that key's level-0
// symbol is 'a', so shift is held; for 'a', it is not. Characters with no key on the map are
// skipped silently.
void X11Session::typeText (const std::string& text) const
{
    for (const char c : text)
    {
        // Printable ASCII characters are their own key symbols.
        const KeySym symbol = c == ' ' ? XK_space : (KeySym) (unsigned char) c;
        const auto keyCode = XKeysymToKeycode (display, symbol);

        if (keyCode == 0)
            continue;

        tapKeyCode (keyCode, XkbKeycodeToKeysym (display, keyCode, 0, 0) != symbol);
    }
}

// Unknown names, and symbols with no key on the map, do nothing; the key is always tapped without
// shift.
void X11Session::pressKey (const std::string& keySymbolName) const
{
    const auto symbol = XStringToKeysym (keySymbolName.c_str());

    if (symbol == NoSymbol)
        return;

    if (const auto keyCode = XKeysymToKeycode (display, symbol); keyCode != 0)
        tapKeyCode (keyCode, false);
}

} // namespace pellax
