#pragma once
// The QML type `DeckTileLook`: a phone tile sets its tile's data, run state and
// link state, reports the finger on it, and binds its drawing to the look worked
// out here. It also decides when a touch is a tap (released on the tile, never
// after sliding off it or when a swipe took the touch).
#include "ui/phone/deck/deck_tile_look.h"
#include "ui/tiles/tile_frame_binding.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class DeckTileLookBinding : public orvane::ui::TileFrameBinding {
    Q_OBJECT
    QML_NAMED_ELEMENT(DeckTileLook)
    QML_EXTENDED_NAMESPACE(orvane::ui::deck_tile)

    // Inputs besides the shared ones.
    Q_PROPERTY(QColor accentIn READ accentIn WRITE setAccentIn NOTIFY inputChanged)
    Q_PROPERTY(orvane::tile_run::State runState READ runState WRITE setRunState NOTIFY inputChanged)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY inputChanged)
    Q_PROPERTY(bool requiresConfirmation READ requiresConfirmation WRITE setRequiresConfirmation NOTIFY inputChanged)
    Q_PROPERTY(QString actionType READ actionType WRITE setActionType NOTIFY inputChanged)
    Q_PROPERTY(QString liveValue READ liveValue WRITE setLiveValue NOTIFY inputChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY inputChanged)
    Q_PROPERTY(QString faceLabel READ faceLabel WRITE setFaceLabel NOTIFY inputChanged)
    // What a touch gives besides the tap.
    Q_PROPERTY(bool hapticFeedback MEMBER m_haptic NOTIFY inputChanged)
    Q_PROPERTY(bool soundFeedback MEMBER m_sound NOTIFY inputChanged)
    Q_PROPERTY(bool hasOwnSound MEMBER m_ownSound NOTIFY inputChanged)

    // The look.
    Q_PROPERTY(bool pressed READ pressed NOTIFY lookChanged)
    Q_PROPERTY(orvane::ui::deck_tile::State state READ state NOTIFY lookChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY lookChanged)
    Q_PROPERTY(QColor resultColor READ resultColor NOTIFY lookChanged)
    Q_PROPERTY(orvane::ui::deck_tile::Centre centre READ centre NOTIFY lookChanged)
    Q_PROPERTY(bool streamDeckAppIcon READ streamDeckAppIcon NOTIFY lookChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY lookChanged)
    Q_PROPERTY(QString shownValue READ shownValue NOTIFY lookChanged)
    Q_PROPERTY(bool lockBadge READ lockBadge NOTIFY lookChanged)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY lookChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY lookChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY lookChanged)

public:
    explicit DeckTileLookBinding(QObject *parent = nullptr);

    // The finger: down on the tile, moved (still over it or not), up (over it or
    // not; true when that completes a tap), or taken away (a swipe took it).
    Q_INVOKABLE void touchDown();
    Q_INVOKABLE void touchMoved(bool inside);
    Q_INVOKABLE bool touchUp(bool inside);
    Q_INVOKABLE void touchCancel();

    QColor accentIn() const { return m_input.accent; }
    void setAccentIn(const QColor &accent);
    TileRunState runState() const { return m_input.runState; }
    void setRunState(TileRunState state);
    bool offline() const { return m_input.offline; }
    void setOffline(bool on);
    bool requiresConfirmation() const { return m_input.requiresConfirmation; }
    void setRequiresConfirmation(bool on);
    QString actionType() const { return m_input.actionType; }
    void setActionType(const QString &kind);
    QString liveValue() const { return m_input.liveValue; }
    void setLiveValue(const QString &value);
    QString label() const { return m_input.label; }
    void setLabel(const QString &label);
    QString faceLabel() const { return m_input.faceLabel; }
    void setFaceLabel(const QString &label);

    bool pressed() const { return m_input.pressed; }
    DeckTileState state() const { return m_look.state; }
    QColor accent() const { return m_look.accent; }
    QColor resultColor() const { return m_look.resultColor; }
    DeckTileCentre centre() const { return m_look.centre; }
    bool streamDeckAppIcon() const { return m_look.streamDeckAppIcon; }
    QColor symbolColor() const { return m_look.symbolColor; }
    QString shownValue() const { return m_look.shownValue; }
    bool lockBadge() const { return m_look.lockBadge; }
    qreal opacity() const { return m_look.opacity; }
    qreal scale() const { return m_look.scale; }
    QString accessibleName() const { return m_look.accessibleName; }

Q_SIGNALS:
    // A touch began with sound feedback on and no sound of the tile's own.
    void clickSoundWanted();

protected:
    const TileFrame &frame() const override { return m_look; }
    void update() override { takeLook(m_look, deckTileLook(m_input)); }

private:
    void setPressed(bool on);

    DeckTileInput m_input;
    DeckTileLook m_look;
    bool m_haptic = false;
    bool m_sound = false;
    bool m_ownSound = false;
};

} // namespace orvane::ui
