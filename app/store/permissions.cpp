#include "store/permissions.h"

namespace orvane {

PermissionMap defaultPermissions()
{
    return {
        {QStringLiteral("openApp"), PermStatus::allowed},
        {QStringLiteral("openUrl"), PermStatus::allowed},
        {QStringLiteral("shortcut"), PermStatus::allowed},
        {QStringLiteral("shell"), PermStatus::ask},
        {QStringLiteral("snippet"), PermStatus::allowed},
        {QStringLiteral("media"), PermStatus::allowed},
        {QStringLiteral("microphone"), PermStatus::ask},
        {QStringLiteral("camera"), PermStatus::ask},
        {QStringLiteral("meeting"), PermStatus::allowed},
        // Plugins run programs the user installed; asked like the shell.
        {QStringLiteral("plugin"), PermStatus::ask},
    };
}

std::optional<QString> permissionCategory(ActionType type)
{
    const std::string_view category = actionKind(type).permission;
    if (category.empty())
        return std::nullopt;
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(category.data(), qsizetype(category.size()));
}

std::optional<PermStatus> permissionOf(const PermissionMap &map, const QString &category)
{
    for (const auto &[name, status] : map)
        if (name == category)
            return status;
    // An unlisted category gives no status, which callers must tell apart from a stored one.
    return std::nullopt;
}

void setPermission(PermissionMap &map, const QString &category, PermStatus status)
{
    // Overwriting in place keeps the order and adds no second entry for a name.
    for (auto &entry : map) {
        if (entry.first == category) {
            entry.second = status;
            return;
        }
    }
    map.append({category, status});
}

} // namespace orvane
