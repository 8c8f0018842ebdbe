#pragma once
// The QML singleton `Icons`: icon names and glyph names to what a Text draws.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class IconsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON
public:
    using QObject::QObject;

    // {family, text} for an icon name as stored on tiles ("play").
    Q_INVOKABLE QVariantMap forIcon(const QString &iconName) const;
    // {family, text} for a Material glyph name with its style ("play_arrow_rounded").
    Q_INVOKABLE QVariantMap glyph(const QString &glyphName) const;
};

} // namespace orvane::ui
