#pragma once
// The phone shell's navigation: which of its five views is current, which screen
// that shows for the link state, and the redirects the link state calls for. A
// redirect seen in one frame is applied after that frame, and only while the
// shell is still shown.
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::ui {

enum class PV { welcome, pair, connected, home, screenShare };

QString pvName(PV view);
std::optional<PV> pvFrom(const QString &name);

// Where the link state sends a view: home once the link is up (from the welcome,
// pairing and connected views), the pairing view once it is down (from home).
std::optional<PV> redirectFor(PV view, bool linkUp);

// The screen a view shows: "welcome" (the pairing entry), "connected", "home" or
// "screenShare". Home shows the pairing entry while the link is down.
QString screenFor(PV view, bool linkUp);

class PhoneViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "welcome", "pair", "connected", "home" or "screenShare".
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(bool linkUp READ linkUp WRITE setLinkUp NOTIFY linkUpChanged)
    // False once the shell is no longer on screen: redirects then wait.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The window whose frames pace the redirects (none: the next turn of the event loop).
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit PhoneViewState(QObject *parent = nullptr);

    QString view() const { return pvName(m_view); }
    PV currentView() const { return m_view; }
    QString screen() const { return screenFor(m_view, m_linkUp); }
    bool linkUp() const { return m_linkUp; }
    void setLinkUp(bool up);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // `_go`: an unknown name changes nothing.
    Q_INVOKABLE void go(const QString &view);
    void go(PV view);

Q_SIGNALS:
    void viewChanged();
    void screenChanged();
    void linkUpChanged();
    void shownChanged();
    void windowChanged();

private:
    // Notes a redirect the current state calls for, to apply after the next frame.
    void detect();
    void applyPending();

    PV m_view = PV::welcome;
    bool m_linkUp = false;
    bool m_shown = true;
    bool m_pending = false;
    QPointer<QQuickWindow> m_window;
};

} // namespace orvane::ui
