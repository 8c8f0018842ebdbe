#pragma once
// The tray menu's status line: the link as the designer's status line tells it.
#include <QString>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

// "🟢 Connected — Pixel 7" while a phone is linked, else "🔴 Not connected".
QString trayStatusText(const AppStore &store);

} // namespace orvane::ui
