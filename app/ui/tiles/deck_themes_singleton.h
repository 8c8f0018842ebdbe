#pragma once
// The QML singleton `DeckThemes`: the theme menu's entries and the emoji of the
// "emoji" theme.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class DeckThemesSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DeckThemes)
    QML_SINGLETON
    // The menu texts and the stored values of the eleven themes, in menu order.
    Q_PROPERTY(QStringList menuTexts READ menuTexts CONSTANT)
    Q_PROPERTY(QStringList values READ values CONSTANT)
public:
    using QObject::QObject;

    QStringList menuTexts() const;
    QStringList values() const;
    // The menu row of a deck's theme text (an unknown or empty text is the default's).
    Q_INVOKABLE int indexOf(const QString &theme) const;
    Q_INVOKABLE QString menuText(const QString &theme) const;
    Q_INVOKABLE QString emoji(const QString &iconName) const;
};

} // namespace orvane::ui
