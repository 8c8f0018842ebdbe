#include "ui/desktop/screen_share/share_failure_text.h"

namespace orvane::ui {

QString shareFailureTitle() { return QStringLiteral("Permission Required"); }

QString shareFailureText(const QString &error, const QString &commandSet)
{
    if (!error.contains(QLatin1String("PERMISSION_DENIED")))
        return QStringLiteral("Failed to start screen share: ") + error;
    if (commandSet == QLatin1String("mac"))
        return QStringLiteral("Orvane needs Screen Recording permission to stream your Mac screen to your Phone. "
                              "Please enable it in System Settings \u2192 Privacy & Security \u2192 Screen "
                              "Recording, then try again.");
    return QStringLiteral("Orvane could not capture the screen. Screen sharing needs an X11 session; a Wayland "
                          "session cannot be captured yet. Log in with an X11 (Xorg) session, then try again.");
}

} // namespace orvane::ui
