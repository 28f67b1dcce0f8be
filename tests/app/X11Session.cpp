#include "tests/app/X11Session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pellax
{

X11Session::X11Session()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    protocolsAtom = XInternAtom (display, "WM_PROTOCOLS", False);
    deleteWindowAtom = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSync (display, False);
}

X11Session::~X11Session()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

X11Session::Window X11Session::findWindow (const std::string& title) const
{
    return display != nullptr ? search (DefaultRootWindow (display), title) : 0;
}

X11Session::Window X11Session::search (Window parent, const std::string& title) const
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;

    Window found = 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        // The app names its window in UTF-8, which XFetchName will not hand back.
        XTextProperty name {};

        if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
        {
            if (title == std::string (reinterpret_cast<const char*> (name.value), name.nitems))
                found = children[i];

            XFree (name.value);
        }

        if (found == 0)
            found = search (children[i], title);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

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

} // namespace pellax
