#include <juce_core/juce_core.h>

namespace pellax
{
namespace
{

// The test program's display connection, made to behave as the app's does, before anything
// else runs.
struct DisplayAsInTheApp
{
    DisplayAsInTheApp()
    {
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        auto* openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
        auto* internAtom = reinterpret_cast<InternAtom> (x11.getFunction ("XInternAtom"));
        auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (x11.getFunction ("XSetErrorHandler"));

        if (openDisplay == nullptr || internAtom == nullptr || setErrorHandler == nullptr)
            return;

        // The framework installs an error handler that ignores the server's errors only inside
        // an application object, which a test program does not have. Xlib's default one ends
        // the program instead, for instance when the framework asks about a window the server
        // has just destroyed; the app carries on there, and so must its tests.
        setErrorHandler ([] (void*, void*) { return 0; });

        // Under xvfb-run there is no window manager, so its atoms do not exist yet. The
        // framework only looks them up, without creating them, when it first connects, and
        // then names its windows' protocols with atom 0. Creating them gives the windows the
        // protocols they have on a desktop. The connection stays open so that the server keeps
        // them.
        if (auto* display = openDisplay (nullptr))
            for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);
    }

    juce::DynamicLibrary x11 { "libX11.so.6" };
};

const DisplayAsInTheApp displayAsInTheApp;

} // namespace
} // namespace pellax
