#pragma once
// Everything a QML engine of this program needs before it loads the views.
#include <QUrl>

class QQmlEngine;

namespace orvane::ui {

// Once per process, after the application object and before the first engine:
// the Controls style, the icon fonts and the module's type registrations.
void prepareQmlEnvironment();

// Per engine: lets "import Orvane" find the module in the resources, and serves the
// tiles' custom pictures as "image://tile/<key>".
void prepareEngine(QQmlEngine &engine);

// The root view `OrvaneApp` (an Item with the property isMac).
QUrl rootViewUrl();

} // namespace orvane::ui
