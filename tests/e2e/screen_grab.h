#pragma once
// A picture of the X screen the test's programs draw on ($DISPLAY), as a person sees it.
#include <QImage>
#include <QString>

namespace orvane::test {

// The whole screen; a null image when it cannot be read.
QImage grabScreen();
// Saves it as `name`.png under build/screenshots; false when that did not work.
bool saveScreenshot(const QString &name);

} // namespace orvane::test
