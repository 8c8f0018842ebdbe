#pragma once
// The program's own connection to the Wayland compositor (beside Qt's, if any): the
// outputs and their place in the layout, the seat, and whether the compositor offers
// wlroots' virtual pointer and virtual keyboard. Set-up waits at most a second for the
// compositor; later events are read from the event loop.
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSocketNotifier>
#include <chrono>
#include <functional>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_output;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace orvane::host {

class WaylandLink : public QObject {
    Q_OBJECT
public:
    struct Output {
        quint32 name = 0; // the registry's name: the display's id
        QRect geometry;   // logical: position in the layout, mode size over scale
    };

    static constexpr std::chrono::milliseconds kRetryAfter{5000};

    explicit WaylandLink(QObject *parent = nullptr);
    ~WaylandLink() override;

    // Binds wlroots' toplevel list when the compositor offers it, handing it to `bound`
    // at once (its first events come during set-up). Set before ensure().
    void watchToplevels(std::function<void(zwlr_foreign_toplevel_manager_v1 *)> bound)
    {
        m_toplevelsBound = std::move(bound);
    }

    // Connects when not connected (WAYLAND_DISPLAY); false when no compositor answers.
    bool ensure();
    bool connected() const { return m_display != nullptr; }

    QList<Output> outputs() const;
    // The bounding box of all outputs: what wlroots' absolute pointer motion spans.
    QRect layout() const;
    bool hasVirtualInput() const { return m_seat && m_pointerManager && m_keyboardManager; }

    wl_display *display() const { return m_display; }
    wl_seat *seat() const { return m_seat; }
    zwlr_virtual_pointer_manager_v1 *pointerManager() const { return m_pointerManager; }
    zwp_virtual_keyboard_manager_v1 *keyboardManager() const { return m_keyboardManager; }
    // Sends what is queued; false when the connection broke (it is then closed).
    bool flush();

Q_SIGNALS:
    // The connection broke: objects made on it are gone.
    void lost();

private:
    struct Listeners;
    friend struct Listeners;
    struct OutputState;
    bool roundtrip(int timeoutMs);
    void readEvents();
    void disconnectNow();

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *m_pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1 *m_keyboardManager = nullptr;
    zwlr_foreign_toplevel_manager_v1 *m_toplevelManager = nullptr;
    std::function<void(zwlr_foreign_toplevel_manager_v1 *)> m_toplevelsBound;
    QList<std::shared_ptr<OutputState>> m_outputs;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QDeadlineTimer m_retryAt; // expired: a connection may be tried now
};

} // namespace orvane::host
