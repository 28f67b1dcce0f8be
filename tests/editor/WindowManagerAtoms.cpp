#include <juce_core/juce_core.h>

namespace pellax
{
namespace
{

// Under xvfb-run there is no window manager, so its atoms do not exist yet. The framework
// only looks them up, without creating them, when it first connects, and then names its
// windows' protocols with atom 0, which the server rejects: the first menu or dialog would
// end the test program. Creating them before anything else runs avoids that. The connection
// stays open so that the server keeps them.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);

        auto* openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
        auto* internAtom = reinterpret_cast<InternAtom> (x11.getFunction ("XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        if (auto* display = openDisplay (nullptr))
            for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);
    }

    juce::DynamicLibrary x11 { "libX11.so.6" };
};

const WindowManagerAtoms windowManagerAtoms;

} // namespace
} // namespace pellax
