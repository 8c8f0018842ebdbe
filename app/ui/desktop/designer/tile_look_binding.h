#pragma once
// The QML type `TileLook`: a mock-up tile sets the theme, slot, colours and states,
// and binds its frame and the shared inputs (TileFrameBinding) and its content to
// the look worked out here.
#include "ui/tiles/tile_frame_binding.h"
#include "ui/desktop/designer/tile_look.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class TileLookBinding : public orvane::ui::TileFrameBinding {
    Q_OBJECT
    QML_NAMED_ELEMENT(TileLook)
    QML_EXTENDED_NAMESPACE(orvane::ui::tile_look)

    // Inputs besides the shared ones.
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputChanged)
    Q_PROPERTY(QColor base READ base WRITE setBase NOTIFY inputChanged)
    Q_PROPERTY(bool dropHover READ dropHover WRITE setDropHover NOTIFY inputChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY inputChanged)
    Q_PROPERTY(bool pointerOver READ pointerOver WRITE setPointerOver NOTIFY inputChanged)
    Q_PROPERTY(QString actionType READ actionType WRITE setActionType NOTIFY inputChanged)
    Q_PROPERTY(QString liveValue READ liveValue WRITE setLiveValue NOTIFY inputChanged)

    // The look besides its frame: what stands on the face.
    Q_PROPERTY(orvane::ui::tile_look::Content content READ content NOTIFY lookChanged)
    Q_PROPERTY(bool streamDeckAppIcon READ streamDeckAppIcon NOTIFY lookChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY lookChanged)
    Q_PROPERTY(QString shownValue READ shownValue NOTIFY lookChanged)

public:
    explicit TileLookBinding(QObject *parent = nullptr);

    QColor accent() const { return m_input.accent; }
    void setAccent(const QColor &accent);
    QColor base() const { return m_input.base; }
    void setBase(const QColor &base);
    bool dropHover() const { return m_input.dropHover; }
    void setDropHover(bool on);
    bool selected() const { return m_input.selected; }
    void setSelected(bool on);
    bool pointerOver() const { return m_input.pointerOver; }
    void setPointerOver(bool on);
    QString actionType() const { return m_input.actionType; }
    void setActionType(const QString &kind);
    QString liveValue() const { return m_input.liveValue; }
    void setLiveValue(const QString &value);

    TileContent content() const { return m_look.content; }
    bool streamDeckAppIcon() const { return m_look.streamDeckAppIcon; }
    QColor symbolColor() const { return m_look.symbolColor; }
    QString shownValue() const { return m_look.shownValue; }

protected:
    const TileFrame &frame() const override { return m_look; }
    void update() override { takeLook(m_look, mockupTileLook(m_input)); }

private:
    TileLookInput m_input;
    TileLook m_look;
};

} // namespace orvane::ui
