#pragma once
// The phone's bottom sheet: its entries and the link buttons at its foot, by the
// link state, whether the phone holds a pairing, whether the desktop has reported
// a running screen share, and what the desktop is called.
#include "ui/common/desktop_words.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class StoreBridge;

struct SheetEntry {
    QString key;   // "pair", "screenShare", "settings", "about" or "help"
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

struct SheetInput {
    bool linkUp = false;
    bool viewingScreen = false;
    DesktopWords words = desktopWords(QStringLiteral("mac"), {});
    QString phoneName; // the settings entry's subtitle
    QString versionLabel;
    QString site;
};

QList<SheetEntry> sheetEntries(const SheetInput &in);
SheetLinkButton sheetLinkButton(bool linkUp);
// "Forget this computer" ("Forget this Mac").
QString sheetForgetText(const DesktopWords &words);

// The QML type `PhoneSheetState`: the sheet binds its rows and buttons to it.
class PhoneSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")
    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY changed)
    Q_PROPERTY(bool linkUp READ linkUp NOTIFY changed)
    // Each: {key, glyph, glyphColor, title, subtitle, trailing, live, enabled}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString linkButtonText READ linkButtonText NOTIFY changed)
    Q_PROPERTY(QColor linkButtonColor READ linkButtonColor NOTIFY changed)
    Q_PROPERTY(bool linkButtonDisconnects READ linkButtonDisconnects NOTIFY changed)
    // "Forget this computer", offered while the phone holds a pairing.
    Q_PROPERTY(bool canForget READ canForget NOTIFY changed)
    Q_PROPERTY(QString forgetText READ forgetText NOTIFY changed)
    // The forget confirmation: its question and what follows.
    Q_PROPERTY(QString forgetQuestion READ forgetQuestion NOTIFY changed)
    Q_PROPERTY(QString forgetDetail READ forgetDetail NOTIFY changed)
public:
    using QObject::QObject;
    StoreBridge *bridge() const;
    void setBridge(StoreBridge *bridge);
    bool linkUp() const;
    QVariantList entries() const;
    QString linkButtonText() const { return sheetLinkButton(linkUp()).text; }
    QColor linkButtonColor() const { return sheetLinkButton(linkUp()).color; }
    bool linkButtonDisconnects() const { return sheetLinkButton(linkUp()).disconnects; }
    bool canForget() const;
    QString forgetText() const { return sheetForgetText(words()); }
    QString forgetQuestion() const;
    QString forgetDetail() const;

Q_SIGNALS:
    void changed();

private:
    void notify() { Q_EMIT changed(); }
    DesktopWords words() const;
    QPointer<StoreBridge> m_bridge;
};

} // namespace orvane::ui
