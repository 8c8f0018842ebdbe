#pragma once
// The QML singleton `OV`: the light theme, the tile colour mapping, the link-state
// visuals and the brand colours, for every view of both sides.
#include "models/connection_status.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class OvTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OV)
    QML_SINGLETON

    Q_PROPERTY(QVariantMap light READ light CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor gradientStart READ gradientStart CONSTANT)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor coral READ coral CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor desktopWindow READ desktopWindow CONSTANT)
    Q_PROPERTY(QColor desktopPanel READ desktopPanel CONSTANT)

public:
    using QObject::QObject;

    // {background, foreground} for a tile's colour text.
    Q_INVOKABLE QVariantMap tile(const QString &colorText) const;
    // {color, label} for a link state.
    Q_INVOKABLE QVariantMap connVisual(orvane::link::ConnectionStatus linkState) const;
    // The pattern kind of a neo-brutalism tile at this position.
    Q_INVOKABLE int patternKind(qint64 position) const;
    // `colour` made readable on the opaque `backdrop` (contrast.h): as text (4.5:1),
    // as an icon or large text (3:1).
    Q_INVOKABLE QColor readableText(const QColor &colour, const QColor &backdrop) const;
    Q_INVOKABLE QColor readableIcon(const QColor &colour, const QColor &backdrop) const;
    // The words' colour on a filled button: white where it reads, else ink.
    Q_INVOKABLE QColor textOn(const QColor &fill) const;

    QVariantMap light() const;
    QColor teal() const;
    QColor gradientStart() const;
    QColor gradientEnd() const;
    QColor green() const;
    QColor red() const;
    QColor amber() const;
    QColor coral() const;
    QColor blue() const;
    QColor violet() const;
    QColor ink() const;
    QColor muted() const;
    QColor border() const;
    QColor desktopWindow() const;
    QColor desktopPanel() const;
};

} // namespace orvane::ui
