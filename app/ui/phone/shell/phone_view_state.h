#pragma once
// The phone shell's navigation: which of its five views is current, which screen
// that shows for the link state, and the redirects the link state calls for. A
// redirect seen in one frame is applied after that frame, and only while the
// shell is still shown.
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::ui {

class PhoneViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    // The screen the view shows: Welcome (the pairing entry), Connected, Home or ScreenShare.
    Q_PROPERTY(View screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(bool linkUp READ linkUp WRITE setLinkUp NOTIFY linkUpChanged)
    // The phone holds a way back to its desktop: a lost link keeps the deck.
    Q_PROPERTY(bool holdsPairing READ holdsPairing WRITE setHoldsPairing NOTIFY holdsPairingChanged)
    // False once the shell is no longer on screen: redirects then wait.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The window whose frames pace the redirects (none: the next turn of the event loop).
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    enum class View { Welcome, Pair, Connected, Home, ScreenShare };
    Q_ENUM(View)

    explicit PhoneViewState(QObject *parent = nullptr);

    View view() const { return m_view; }
    View screen() const;
    bool linkUp() const { return m_linkUp; }
    void setLinkUp(bool up);
    bool holdsPairing() const { return m_holdsPairing; }
    void setHoldsPairing(bool holds);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    Q_INVOKABLE void go(orvane::ui::PhoneViewState::View view);

Q_SIGNALS:
    void viewChanged();
    void screenChanged();
    void linkUpChanged();
    void holdsPairingChanged();
    void shownChanged();
    void windowChanged();

private:
    // Notes a redirect the current state calls for, to apply after the next frame.
    void detect();
    void applyPending();

    View m_view = View::Welcome;
    bool m_linkUp = false;
    bool m_holdsPairing = false;
    bool m_shown = true;
    bool m_pending = false;
    QPointer<QQuickWindow> m_window;
};

using PV = PhoneViewState::View;

// Where the link state sends a view: home once the link is up (from the welcome and
// connected views) or while the phone holds a pairing (from the welcome view); the
// pairing view once the link is down and no pairing is held (from home). The
// pairing view stays: the person chose to pair anew.
std::optional<PV> redirectFor(PV view, bool linkUp, bool holdsPairing = false);

// The screen a view shows: the pairing view shows the welcome screen, and home
// shows it too while the link is down and no pairing is held.
PV screenFor(PV view, bool linkUp, bool holdsPairing = false);

} // namespace orvane::ui
