#include "ui/desktop/shell/window_geometry.h"

#include "models/json.h"
#include "store/preferences_store.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWindow>

namespace orvane::ui {

namespace {

const QString kWindowKey = QStringLiteral("orvane.desktop.window");
constexpr int kSettleMs = 400;      // a drag of the window's edge writes once, when it ends
constexpr int kLargestSide = 16384; // no screen is larger: anything past it was not a window's

int sideOf(const Json &json, const char *key)
{
    const auto found = json.find(key);
    return found != json.end() && found->is_number_integer()
        ? int(std::clamp<qint64>(found->get<qint64>(), 0, kLargestSide))
        : 0;
}

} // namespace

WindowGeometry keptWindowGeometry(const PreferencesStore &prefs, QSize minimum, QSize available)
{
    WindowGeometry geometry{minimum, false};
    const std::optional<QString> text = prefs.getString(kWindowKey);
    const std::optional<Json> json = text ? parseJson(*text) : std::nullopt;
    if (!json || !json->is_object())
        return geometry;
    geometry.size = QSize(sideOf(*json, "width"), sideOf(*json, "height")).expandedTo(minimum);
    if (available.isValid())
        geometry.size = geometry.size.boundedTo(available).expandedTo(minimum);
    const auto maximized = json->find("maximized");
    geometry.maximized = maximized != json->end() && maximized->is_boolean() && maximized->get<bool>();
    return geometry;
}

WindowGeometryKeeper::WindowGeometryKeeper(QWindow *window, PreferencesStore &prefs, QSize minimum)
    : QObject(window), m_window(window), m_prefs(prefs), m_minimum(minimum)
{
    const QScreen *screen = window->screen();
    m_kept = keptWindowGeometry(prefs, minimum, screen ? screen->availableSize() : QSize());
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowGeometryKeeper::keep);
    const auto settleLater = [this] { m_settle.start(); };
    connect(window, &QWindow::widthChanged, this, settleLater);
    connect(window, &QWindow::heightChanged, this, settleLater);
    connect(window, &QWindow::windowStateChanged, this, settleLater);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_settle.isActive())
            keep();
    });
}

void WindowGeometryKeeper::show()
{
    m_window->setMinimumSize(m_minimum);
    m_window->resize(m_kept.size);
    if (m_kept.maximized)
        m_window->showMaximized();
    else
        m_window->showNormal();
}

void WindowGeometryKeeper::keep()
{
    m_settle.stop();
    const Qt::WindowStates states = m_window->windowStates();
    if (states & Qt::WindowMinimized)
        return; // minimised says nothing about how the window should open
    // Maximised (or full screen): the size to come back to is the one before it.
    m_kept.maximized = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!m_kept.maximized && m_window->isVisible())
        m_kept.size = m_window->size().expandedTo(m_minimum);
    const Json json{{"width", m_kept.size.width()}, {"height", m_kept.size.height()}, {"maximized", m_kept.maximized}};
    const QString text = dumpJson(json);
    if (m_prefs.getString(kWindowKey) != text)
        m_prefs.setStringNow(kWindowKey, text);
}

} // namespace orvane::ui
