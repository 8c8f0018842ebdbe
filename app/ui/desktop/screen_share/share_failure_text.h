#pragma once
// What the "Permission Required" dialog says when a screen share would not start.
#include <QString>

namespace orvane::ui {

// The dialog's title, the same for every refusal.
QString shareFailureTitle();

// `error`: the failure's text form (a refused capture carries its code, as in
// "ScreenCaptureException(PERMISSION_DENIED): …"). `commandSet` ("mac" or "linux")
// decides how a missing permission is explained: macOS has a setting to turn on,
// Linux can only capture an X11 session.
QString shareFailureText(const QString &error, const QString &commandSet);

} // namespace orvane::ui
