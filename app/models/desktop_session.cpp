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

} // namespace orvane
