#pragma once
// A hidden test hook: with ORVANE_SCREENSHOT=<file.png> set, the window is grabbed
// once the first-run gate has left its spinner and the views have settled, a line
// "Screenshot saved: …" goes to standard output, and the window is closed the way
// a user closes it.
class QQuickView;

namespace orvane {

void armScreenshotHook(QQuickView *view);

} // namespace orvane
