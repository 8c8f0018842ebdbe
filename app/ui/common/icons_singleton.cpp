#include "ui/common/icons_singleton.h"

#include "ui/common/icon_fonts.h"

namespace orvane::ui {

namespace {
QVariantMap toMap(const IconGlyph &g)
{
    return {{QStringLiteral("family"), g.family}, {QStringLiteral("text"), g.text}};
}
} // namespace

QVariantMap IconsSingleton::forIcon(const QString &iconName) const
{
    return toMap(IconFonts::instance().forIcon(iconName));
}
QVariantMap IconsSingleton::glyph(const QString &glyphName) const
{
    return toMap(IconFonts::instance().glyph(glyphName));
}

} // namespace orvane::ui
