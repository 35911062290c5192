#include "platform/display_check_x11.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <X11/Xlib.h>

namespace {

// The value of a toolkit option given as "-name value" or "--name value" (null when absent).
const char* OptionValue(int argc, char** argv, const char* name)
{
    const std::string_view wanted(name);
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg.substr(0, 2) == "--")
            arg.remove_prefix(1);
        if (arg.size() == wanted.size() + 1 && arg[0] == '-' && arg.substr(1) == wanted)
            return argv[i + 1];
    }
    return nullptr;
}

// The toolkit uses X11 when no platform is named or the one named is xcb (possibly with options
// after a colon); a list of platforms to fall back on is the toolkit's to try.
bool UsesX11(int argc, char** argv)
{
    const char* platform = OptionValue(argc, argv, "platform");
    if (!platform)
        platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        return true;
    const std::string_view name(platform);
    return name == "xcb" || name.substr(0, 4) == "xcb:";
}

}  // namespace

bool X11DisplayAnswers(int argc, char** argv, std::string& why)
{
    if (!UsesX11(argc, argv))
        return true;
    const char* name = OptionValue(argc, argv, "display");
    if (!name)
        name = std::getenv("DISPLAY");
    if (!name || !*name) {
        why = "(DISPLAY is not set)";
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (!display) {
        why = std::string("\"") + name + "\" (no X server answers there, or it does not let this user in)";
        return false;
    }
    XCloseDisplay(display);
    return true;
}
