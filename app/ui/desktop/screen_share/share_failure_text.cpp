#include "ui/desktop/screen_share/share_failure_text.h"

namespace orvane::ui {

QString shareFailureTitle() { return QStringLiteral("Permission Required"); }

QString shareFailureText(const QString &error, const QString &commandSet)
{
    // A Wayland desktop's own sharing dialog was cancelled or refused.
    if (error.contains(QLatin1String("SHARE_REFUSED")))
        return QStringLiteral(
            "Screen sharing was not allowed. When you press Start Sharing, your desktop asks which screen to share: "
            "choose it and press Share. On GNOME and KDE, also turn on \u201cAllow remote interaction\u201d, or the "
            "phone can watch but not click or type. Press Start Sharing to be asked again.");
    if (error.contains(QLatin1String("PORTAL_UNAVAILABLE")))
        return QStringLiteral(
            "This Wayland desktop offers no screen sharing. Install xdg-desktop-portal with your desktop's portal "
            "(xdg-desktop-portal-gnome, xdg-desktop-portal-kde or xdg-desktop-portal-wlr) and PipeWire, log in "
            "again, then try again.");
    if (!error.contains(QLatin1String("PERMISSION_DENIED")))
        return QStringLiteral("Failed to start screen share: ") + error;
    if (commandSet == QLatin1String("mac"))
        return QStringLiteral("Orvane needs Screen Recording permission to stream your Mac screen to your Phone. "
                              "Please enable it in System Settings \u2192 Privacy & Security \u2192 Screen "
                              "Recording, then try again.");
    return QStringLiteral("Orvane could not capture the screen: no X display could be reached. Start Orvane inside "
                          "your desktop session (X11, or Wayland with its screen-sharing portal), then try again.");
}

QString shareAskNote(const QString &commandSet, DisplayServer server)
{
    if (commandSet != QLatin1String("linux") || server != DisplayServer::wayland)
        return {};
    return QStringLiteral("Your desktop asks before it shares: pick the screen and press Share. On GNOME and KDE, "
                          "also turn on \u201cAllow remote interaction\u201d so the phone can click and type.");
}

} // namespace orvane::ui
