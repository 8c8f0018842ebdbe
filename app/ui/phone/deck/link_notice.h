#pragma once
// What the deck says while its link is down and the phone holds a pairing: that it
// is reconnecting and when it tries next ("Try now" tries at once), or that the user
// disconnected ("Reconnect"); "Wake …" while the desktop does not answer; that another
// certificate answers where the pinned desktop should be.
#include "ui/common/desktop_words.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class StoreBridge;

struct LinkNoticeInput {
    bool linkUp = false;
    bool holdsPairing = false;
    bool paused = false;  // the user disconnected
    bool trying = false;  // a resume is under way
    qint64 nextTryAt = 0; // clock milliseconds; 0 for none
    qint64 now = 0;
    bool canWake = false;
    bool otherIdentity = false; // another certificate answered where the desktop should be
    DesktopWords words;
};

struct LinkNoticeText {
    bool shown = false;
    bool paused = false;
    QString title;  // "Reconnecting…", "Disconnected"
    QString detail; // "Next try in 8 s", "Trying Vm now…", "Vm is not linked to this phone now."
    QString action; // "Try now", "Reconnect"
    QString wake;   // "Wake Vm", or "" when waking does not help
    bool operator==(const LinkNoticeText &) const = default;
};

LinkNoticeText linkNotice(const LinkNoticeInput &in);

// The QML type `LinkNotice`.
class LinkNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")
    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString wake READ wake NOTIFY changed)
public:
    explicit LinkNotice(QObject *parent = nullptr);
    StoreBridge *bridge() const;
    void setBridge(StoreBridge *bridge);
    bool shown() const { return m_text.shown; }
    bool paused() const { return m_text.paused; }
    QString title() const { return m_text.title; }
    QString detail() const { return m_text.detail; }
    QString action() const { return m_text.action; }
    QString wake() const { return m_text.wake; }

    // "Try now" and "Reconnect"; "Wake …", which answers the toast to show.
    Q_INVOKABLE void act();
    Q_INVOKABLE QString wakeDesktop();

Q_SIGNALS:
    void changed();

private:
    void refresh();
    QPointer<StoreBridge> m_bridge;
    LinkNoticeText m_text;
    QTimer m_tick; // the countdown to the next try
};

} // namespace orvane::ui
