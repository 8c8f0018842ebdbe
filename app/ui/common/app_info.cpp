#include "ui/common/app_info.h"

#include <QVersionNumber>
#include <ZXing/ZXVersion.h>
#include <nlohmann/json.hpp>

namespace orvane::ui {

QString AppInfo::version() { return QStringLiteral(ORVANE_VERSION); }

QString AppInfo::versionLabel()
{
    const QVersionNumber number = QVersionNumber::fromString(version());
    return QStringLiteral("v%1.%2").arg(number.majorVersion()).arg(number.minorVersion());
}

QString AppInfo::licence() { return QStringLiteral("MIT License"); }

QStringList AppInfo::libraries()
{
    // Only the versions the build saw are named; a library CMake found without one
    // is listed by name.
    auto named = [](const char *name, const char *versionText) {
        const QString v = QString::fromLatin1(versionText);
        return v.isEmpty() ? QString::fromLatin1(name) : QString::fromLatin1(name) + QLatin1Char(' ') + v;
    };
    return {QStringLiteral("Qt %1 (LGPL-3.0)").arg(QString::fromLatin1(qVersion())),
            named("QCoro", ORVANE_QCORO_VERSION) + QStringLiteral(" (MIT)"),
            QStringLiteral("nlohmann-json %1.%2.%3 (MIT)")
                .arg(NLOHMANN_JSON_VERSION_MAJOR)
                .arg(NLOHMANN_JSON_VERSION_MINOR)
                .arg(NLOHMANN_JSON_VERSION_PATCH),
            named("libqrencode", ORVANE_QRENCODE_VERSION) + QStringLiteral(" (LGPL-2.1)"),
            QStringLiteral("zxing-cpp %1.%2.%3 (Apache-2.0)")
                .arg(ZXING_VERSION_MAJOR)
                .arg(ZXING_VERSION_MINOR)
                .arg(ZXING_VERSION_PATCH),
            named("libjpeg-turbo", ORVANE_TURBOJPEG_VERSION) + QStringLiteral(" (BSD-3-Clause)")};
}

QString AppInfo::supportSite() { return QStringLiteral("https://orvane.app/support"); }

QString AppInfo::supportEmail() { return QStringLiteral("support@orvane.app"); }

namespace {
QString helpWith(const QString &site, const QString &email)
{
    return QStringLiteral("Questions, ideas or a bug to report? Visit %1 or write to %2. "
                          "Tell us what you tried and what happened, and add the version (%3).")
        .arg(site, email, AppInfo::version());
}
QString link(const QString &target, const QString &shown)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
}
} // namespace

QString AppInfo::helpText() { return helpWith(supportSite(), supportEmail()); }

QString AppInfo::helpLinkedText()
{
    return helpWith(link(supportSite(), supportSite()),
                    link(QStringLiteral("mailto:") + supportEmail(), supportEmail()));
}

} // namespace orvane::ui
