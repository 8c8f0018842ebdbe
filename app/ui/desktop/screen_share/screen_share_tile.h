#pragma once
// The state and actions behind the side bar's screen-share card: what it says and
// offers, derived from the store on every change, the displays to pick from, and
// the share button's start / stop with its refusal reported for the dialog.
#include "ui/bridge/store_follower.h"

#include "ui/common/desktop_words.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

class StoreBridge;

// "Display 1 (1920x1080)": a display entry's label.
QString displayLabel(const QVariantMap &display);

class ScreenShareTile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)

    Q_PROPERTY(bool sharing READ sharing NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged) // a phone is connected
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY stateChanged)
    Q_PROPERTY(QString buttonGlyph READ buttonGlyph NOTIFY stateChanged)
    Q_PROPERTY(ButtonLook buttonLook READ buttonLook NOTIFY stateChanged)
    Q_PROPERTY(bool buttonEnabled READ connected NOTIFY stateChanged)

    // The picker is offered only when there is more than one display to choose.
    Q_PROPERTY(bool showsPicker READ showsPicker NOTIFY displaysChanged)
    // {"label": "Display 1 (1920x1080)", "value": its id}, in the store's order.
    Q_PROPERTY(QVariantList displayEntries READ displayEntries NOTIFY displaysChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY displaysChanged) // -1: none listed

    Q_PROPERTY(QString dialogTitle READ dialogTitle CONSTANT)
    // What the desktop's own sharing dialog will ask (Wayland sessions); empty elsewhere.
    Q_PROPERTY(QString askNote READ askNote CONSTANT)

public:
    // The share button: Stop (red), Start (accent) or Idle (dimmed: no phone to share with).
    enum class ButtonLook { Stop, Start, Idle };
    Q_ENUM(ButtonLook)

    explicit ScreenShareTile(QObject *parent = nullptr);

    StoreBridge *bridge() const { return m_follower.bridge(); }
    void setBridge(StoreBridge *bridge);

    bool sharing() const { return m_state.sharing; }
    bool connected() const { return m_state.connected; }
    QString title() const;
    QString subtitle() const;
    QString buttonLabel() const;
    QString buttonGlyph() const;
    ButtonLook buttonLook() const;
    bool showsPicker() const { return m_displays.size() > 1; }
    QVariantList displayEntries() const;
    int selectedIndex() const { return m_selectedIndex; }
    QString dialogTitle() const;
    QString askNote() const;

    // Starts or stops the share (only while a phone is connected); a refusal is
    // reported by `failed` unless this object is gone by then.
    Q_INVOKABLE void toggle();
    // Shares display `index` of the list from now on (a running share restarts on
    // it); an index naming no display with an id is ignored.
    Q_INVOKABLE void chooseDisplay(int index);

Q_SIGNALS:
    void bridgeChanged();
    void stateChanged();
    void displaysChanged();
    // The dialog's text for a start or stop that failed.
    void failed(const QString &text);

private:
    struct State {
        bool sharing = false;
        bool connected = false;
        QString desktopNoun; // "Mac" or "computer" (DesktopWords)
        bool operator==(const State &) const = default;
    };

    void refresh();
    AppStore *appStore() const { return m_follower.store(); }
    static QCoro::Task<> toggleAndReport(QPointer<ScreenShareTile> tile, QPointer<AppStore> store);

    StoreFollower m_follower;
    State m_state;
    QVariantList m_displays;
    int m_selectedIndex = -1;
};

} // namespace orvane::ui
