#pragma once
// The phone's bottom sheet: its entries and the link button at its foot, by the
// link state and whether the desktop has reported a running screen share.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

struct SheetEntry {
    QString key;   // "pair", "screenShare", "about" or "help"
    QString glyph; // a Material icon name
    QColor glyphColor;
    QString title;
    QString subtitle;  // "" for none
    QString trailing;  // a text before the chevron ("v1.0"), "" for none
    bool live = false; // the teal "LIVE" badge instead of the chevron
    bool enabled = true;
};

struct SheetLinkButton {
    QString text;     // "Disconnect" or "Reconnect"
    QColor color;     // the text; the fill is it at 15 %
    bool disconnects; // false: reconnects
};

QList<SheetEntry> sheetEntries(bool linkUp, bool viewingScreen, const QString &versionLabel, const QString &site);
SheetLinkButton sheetLinkButton(bool linkUp);

// The QML type `PhoneSheetState`: the sheet binds its rows and button to it.
class PhoneSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool linkUp READ linkUp WRITE setLinkUp NOTIFY changed)
    Q_PROPERTY(bool viewingScreen READ viewingScreen WRITE setViewingScreen NOTIFY changed)
    // Each: {key, glyph, glyphColor, title, subtitle, trailing, live, enabled}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString linkButtonText READ linkButtonText NOTIFY changed)
    Q_PROPERTY(QColor linkButtonColor READ linkButtonColor NOTIFY changed)
    Q_PROPERTY(bool linkButtonDisconnects READ linkButtonDisconnects NOTIFY changed)
public:
    using QObject::QObject;
    bool linkUp() const { return m_linkUp; }
    void setLinkUp(bool up);
    bool viewingScreen() const { return m_viewing; }
    void setViewingScreen(bool viewing);
    QVariantList entries() const;
    QString linkButtonText() const { return sheetLinkButton(m_linkUp).text; }
    QColor linkButtonColor() const { return sheetLinkButton(m_linkUp).color; }
    bool linkButtonDisconnects() const { return sheetLinkButton(m_linkUp).disconnects; }

Q_SIGNALS:
    void changed();

private:
    bool m_linkUp = false;
    bool m_viewing = false;
};

} // namespace orvane::ui
