// This suite drives real X11 windows, so its Qt platform is xcb: set before main()
// makes the application (which otherwise picks offscreen for tests).
#include <QtGlobal>

namespace {
[[maybe_unused]] const bool xcbPlatform = [] { return qputenv("QT_QPA_PLATFORM", "xcb"); }();
}
