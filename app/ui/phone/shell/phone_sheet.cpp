#include "ui/phone/shell/phone_sheet.h"

#include "ui/common/app_info.h"
#include "ui/common/theme.h"

namespace orvane::ui {

namespace {
QColor rgb(QRgb value) { return QColor::fromRgba(value); }
} // namespace

QList<SheetEntry> sheetEntries(bool linkUp, bool viewingScreen, const QString &versionLabel, const QString &site)
{
    SheetEntry share = viewingScreen ? SheetEntry{QStringLiteral("screenShare"),
                                                  QStringLiteral("cast_connected"),
                                                  rgb(brand::teal),
                                                  QStringLiteral("View Mac Screen"),
                                                  QStringLiteral("Live stream ready \u00b7 tap to open"),
                                                  {},
                                                  true,
                                                  linkUp}
                                     : SheetEntry{QStringLiteral("screenShare"),
                                                  QStringLiteral("cast"),
                                                  rgb(0xFFF97316),
                                                  QStringLiteral("Screen Share"),
                                                  linkUp ? QStringLiteral("Request screen sharing from Mac")
                                                         : QStringLiteral("Connect to Mac first"),
                                                  {},
                                                  false,
                                                  linkUp};
    return {
        {QStringLiteral("pair"),
         QStringLiteral("add"),
         rgb(brand::green),
         QStringLiteral("Pair a new Mac"),
         {},
         {},
         false,
         true},
        share,
        {QStringLiteral("about"),
         QStringLiteral("info"),
         Qt::white,
         QStringLiteral("About Orvane"),
         {},
         versionLabel,
         false,
         true},
        {QStringLiteral("help"),
         QStringLiteral("help_outline"),
         Qt::white,
         QStringLiteral("Help & Feedback"),
         site,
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

void PhoneSheetState::setLinkUp(bool up)
{
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    Q_EMIT changed();
}

void PhoneSheetState::setViewingScreen(bool viewing)
{
    if (viewing == m_viewing)
        return;
    m_viewing = viewing;
    Q_EMIT changed();
}

QVariantList PhoneSheetState::entries() const
{
    QVariantList rows;
    for (const SheetEntry &e : sheetEntries(m_linkUp, m_viewing, AppInfo::versionLabel(), AppInfo::supportSite()))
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
