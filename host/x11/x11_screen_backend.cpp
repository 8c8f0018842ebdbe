#include "host/x11/x11_screen_backend.h"

#include "host/x11/x11_displays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <xcb/xtest.h>

namespace orvane::host {

namespace {

// The pixel that holds the point. X coordinates are 16-bit; anything further out lands
// on the screen edge anyway.
int toCoordinate(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::floor(v), double(std::numeric_limits<qint16>::min()),
                          double(std::numeric_limits<qint16>::max())));
}

// Wheel buttons of the core protocol.
constexpr quint8 kWheelUp = 4, kWheelDown = 5, kWheelLeft = 6, kWheelRight = 7;
// A wheel step is one press and release; more than this many in one call is a runaway value.
constexpr int kMaxWheelSteps = 100;

} // namespace

X11ScreenBackend::X11ScreenBackend(QByteArray displayName)
    : m_x(std::move(displayName)), m_grabber(m_x), m_damage(m_x), m_typer(m_x)
{}

QList<DisplayInfo> X11ScreenBackend::displays()
{
    QList<DisplayInfo> list = readX11Displays(m_x);
    m_damage.collectQueued();
    return list;
}

bool X11ScreenBackend::screenRecordingAllowed() { return m_x.ensure(); }

bool X11ScreenBackend::accessibilityTrusted(bool) { return m_x.ensure() && m_x.hasXTest(); }

std::optional<RawFrame> X11ScreenBackend::grab(quint32 displayId)
{
    const QList<DisplayInfo> list = displays();
    auto it = std::find_if(list.begin(), list.end(), [&](const DisplayInfo &d) { return d.id == displayId; });
    if (it == list.end())
        return std::nullopt;
    auto frame = m_grabber.grab(it->bounds);
    m_damage.collectQueued();
    return frame;
}

void X11ScreenBackend::fake(quint8 type, quint8 detail, int x, int y)
{
    xcb_test_fake_input(m_x.get(), type, detail, XCB_CURRENT_TIME, m_x.root(), qint16(x), qint16(y), 0);
}

void X11ScreenBackend::click(QPointF point, int button)
{
    if (!accessibilityTrusted(false))
        return;
    // The core protocol presses at the pointer, so the pointer goes there first.
    fake(XCB_MOTION_NOTIFY, 0, toCoordinate(point.x()), toCoordinate(point.y()));
    const quint8 x11Button = button == 1 ? 3 : 1;
    fake(XCB_BUTTON_PRESS, x11Button);
    fake(XCB_BUTTON_RELEASE, x11Button);
    xcb_flush(m_x.get());
    m_damage.collectQueued(); // a flush reads what waits on the socket too
}

void X11ScreenBackend::move(QPointF point)
{
    if (!accessibilityTrusted(false))
        return;
    fake(XCB_MOTION_NOTIFY, 0, toCoordinate(point.x()), toCoordinate(point.y()));
    xcb_flush(m_x.get());
    m_damage.collectQueued(); // a flush reads what waits on the socket too
}

void X11ScreenBackend::scroll(int vertical, int horizontal)
{
    if (!accessibilityTrusted(false))
        return;
    auto steps = [](int amount, quint8 positive, quint8 negative, auto &&press) {
        const int count = std::min(std::abs(qint64(amount)), qint64(kMaxWheelSteps));
        for (int i = 0; i < count; ++i)
            press(amount > 0 ? positive : negative);
    };
    auto press = [this](quint8 wheel) {
        fake(XCB_BUTTON_PRESS, wheel);
        fake(XCB_BUTTON_RELEASE, wheel);
    };
    steps(vertical, kWheelUp, kWheelDown, press);
    steps(horizontal, kWheelLeft, kWheelRight, press);
    xcb_flush(m_x.get());
    m_damage.collectQueued(); // a flush reads what waits on the socket too
}

void X11ScreenBackend::typeText(const QString &text)
{
    if (!accessibilityTrusted(false))
        return;
    m_typer.type(text);
}

} // namespace orvane::host
