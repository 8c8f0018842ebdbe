#pragma once
// What the "Permission Required" dialog says when a screen share would not start.
#include "models/desktop_session.h"

#include <QString>

namespace orvane::ui {

// The dialog's title, the same for every refusal.
QString shareFailureTitle();

// `error`: the failure's text form (a refused capture carries its code, as in
// "ScreenCaptureException(PERMISSION_DENIED): …"). `commandSet` ("mac" or "linux")
// decides how a missing permission is explained: macOS has a setting to turn on, an
// X11 session a display to reach. A Wayland desktop's refused or missing sharing
// dialog (SHARE_REFUSED, PORTAL_UNAVAILABLE) says what to allow or install.
QString shareFailureText(const QString &error, const QString &commandSet);

// What a Wayland desktop asks before it shares, for the share card; empty elsewhere.
QString shareAskNote(const QString &commandSet, DisplayServer server);

} // namespace orvane::ui
