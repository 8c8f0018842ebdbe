#include "ui/phone/shell/phone_sheet.h"

#include "ui/bridge/bridge_follow.h"
#include "ui/bridge/store_bridge.h"
#include "ui/common/app_info.h"
#include "ui/common/theme.h"

namespace orvane::ui {

namespace {
QColor rgb(QRgb value) { return QColor::fromRgba(value); }
} // namespace

QList<SheetEntry> sheetEntries(const SheetInput &in)
{
    const DesktopWords &w = in.words;
    SheetEntry share = in.viewingScreen
        ? SheetEntry{QStringLiteral("screenShare"),
                     QStringLiteral("cast_connected"),
                     rgb(brand::teal),
                     w.mac ? QStringLiteral("View Mac Screen") : QStringLiteral("View ") + w.screen(),
                     QStringLiteral("Live stream ready \u00b7 tap to open"),
                     {},
                     true,
                     in.linkUp}
        : SheetEntry{QStringLiteral("screenShare"),
                     QStringLiteral("cast"),
                     rgb(0xFFF97316),
                     QStringLiteral("Screen Share"),
                     in.linkUp ? QStringLiteral("Request screen sharing from ") + w.called
                               : QStringLiteral("Connect to %1 first").arg(w.called),
                     {},
                     false,
                     in.linkUp};
    return {
        {QStringLiteral("pair"),
         QStringLiteral("add"),
         rgb(brand::green),
         QStringLiteral("Pair a new ") + w.noun,
         {},
         {},
         false,
         true},
        share,
        {QStringLiteral("settings"),
         QStringLiteral("settings"),
         Qt::white,
         QStringLiteral("Settings"),
         in.phoneName,
         {},
         false,
         true},
        {QStringLiteral("about"),
         QStringLiteral("info"),
         Qt::white,
         QStringLiteral("About Orvane"),
         {},
         in.versionLabel,
         false,
         true},
        {QStringLiteral("help"),
         QStringLiteral("help_outline"),
         Qt::white,
         QStringLiteral("Help & Feedback"),
         in.site,
         {},
         false,
         true},
    };
}

SheetLinkButton sheetLinkButton(bool linkUp)
{
    return linkUp ? SheetLinkButton{QStringLiteral("Disconnect"), rgb(brand::red), true}
                  : SheetLinkButton{QStringLiteral("Reconnect"), rgb(brand::green), false};
}

QString sheetForgetText(const DesktopWords &words) { return QStringLiteral("Forget this ") + words.noun; }

StoreBridge *PhoneSheetState::bridge() const { return m_bridge; }

void PhoneSheetState::setBridge(StoreBridge *bridge)
{
    if (followBridge(m_bridge, bridge, this, &PhoneSheetState::notify))
        Q_EMIT changed();
}

DesktopWords PhoneSheetState::words() const
{
    return bridge() ? bridge()->desktopWords() : desktopWords(std::nullopt, QString());
}

bool PhoneSheetState::linkUp() const { return bridge() && bridge()->linkUp(); }

bool PhoneSheetState::canForget() const { return bridge() && (bridge()->holdsPairing() || bridge()->linkUp()); }

QString PhoneSheetState::forgetQuestion() const { return QStringLiteral("Forget %1?").arg(words().called); }

QString PhoneSheetState::forgetDetail() const
{
    return QStringLiteral("This phone will need a new code from %1 to connect again.").arg(words().called);
}

QVariantList PhoneSheetState::entries() const
{
    SheetInput in;
    in.linkUp = linkUp();
    in.viewingScreen = bridge() && bridge()->isViewingScreen();
    in.words = words();
    in.phoneName = bridge() ? bridge()->phoneName() : QString();
    in.versionLabel = AppInfo::versionLabel();
    in.site = AppInfo::supportSite();
    QVariantList rows;
    for (const SheetEntry &e : sheetEntries(in))
        rows.append(QVariantMap{{QStringLiteral("key"), e.key},
                                {QStringLiteral("glyph"), e.glyph},
                                {QStringLiteral("glyphColor"), e.glyphColor},
                                {QStringLiteral("title"), e.title},
                                {QStringLiteral("subtitle"), e.subtitle},
                                {QStringLiteral("trailing"), e.trailing},
                                {QStringLiteral("live"), e.live},
                                {QStringLiteral("enabled"), e.enabled}});
    return rows;
}

} // namespace orvane::ui
