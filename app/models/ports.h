#pragma once
// The network ports both sides use unless told otherwise.
#include <QtGlobal>

namespace orvane {

// The desktop's link (TCP): phones' WebSocket connections and the browser deck's pages.
inline constexpr quint16 kLinkPort = 53117;
// Where desktops announce themselves and phones listen (UDP); ORVANE_DISCOVERY_PORT
// moves it.
inline constexpr quint16 kDiscoveryPort = 53118;
// The screen share's MJPEG stream (TCP): the port a phone assumes when the desktop
// names none. The same number as discovery's, but a rule of its own.
inline constexpr quint16 kScreenSharePort = 53118;

} // namespace orvane
