#include "models/desktop_session.h"

namespace orvane {

DisplayServer displayServerOf(const QProcessEnvironment &environment)
{
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE")).trimmed().toLower();
    if (type == QLatin1String("wayland"))
        return DisplayServer::wayland;
    if (type == QLatin1String("x11"))
        return DisplayServer::x11;
    return environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ? DisplayServer::x11 : DisplayServer::wayland;
}

DisplayServer currentDisplayServer() { return displayServerOf(QProcessEnvironment::systemEnvironment()); }

DesktopKind desktopKindOf(const QProcessEnvironment &environment)
{
    if (displayServerOf(environment) == DisplayServer::x11)
        return DesktopKind::x11;
    // A colon-separated list, e.g. "ubuntu:GNOME" or "KDE".
    const QStringList desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toUpper().split(u':', Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("GNOME")))
        return DesktopKind::gnome;
    if (desktops.contains(QLatin1String("KDE")))
        return DesktopKind::kde;
    return DesktopKind::wlroots;
}

DesktopKind currentDesktopKind()
{
    static const DesktopKind kind = desktopKindOf(QProcessEnvironment::systemEnvironment());
    return kind;
}

const char *desktopKindName(DesktopKind kind)
{
    switch (kind) {
    case DesktopKind::x11: return "X11";
    case DesktopKind::gnome: return "GNOME";
    case DesktopKind::kde: return "KDE";
    case DesktopKind::wlroots: return "wlroots";
    }
    return "";
}

} // namespace orvane
