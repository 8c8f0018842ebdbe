#include "store/permissions.h"

namespace orvane {

PermissionMap defaultPermissions()
{
    return {
        {QStringLiteral("openApp"), PermStatus::allowed}, {QStringLiteral("openUrl"), PermStatus::allowed},
        {QStringLiteral("shortcut"), PermStatus::allowed}, {QStringLiteral("shell"), PermStatus::ask},
        {QStringLiteral("snippet"), PermStatus::allowed},  {QStringLiteral("media"), PermStatus::allowed},
        {QStringLiteral("microphone"), PermStatus::ask},   {QStringLiteral("camera"), PermStatus::ask},
        {QStringLiteral("meeting"), PermStatus::allowed},
    };
}

std::optional<QString> permissionCategory(ActionType type)
{
    switch (type) {
    case ActionType::openApp: return QStringLiteral("openApp");
    case ActionType::openUrl: return QStringLiteral("openUrl");
    case ActionType::shortcut: return QStringLiteral("shortcut");
    case ActionType::shell: return QStringLiteral("shell");
    case ActionType::snippet: return QStringLiteral("snippet");
    case ActionType::media:
    case ActionType::volumeUp:
    case ActionType::volumeDown:
    case ActionType::muteSystem: return QStringLiteral("media");
    case ActionType::muteMic: return QStringLiteral("microphone");
    case ActionType::toggleCamera: return QStringLiteral("camera");
    case ActionType::meeting: return QStringLiteral("meeting");
    default: return std::nullopt;
    }
}

std::optional<PermStatus> permissionOf(const PermissionMap &map, const QString &category)
{
    for (const auto &[name, status] : map)
        if (name == category)
            return status;
    return std::nullopt;
}

void setPermission(PermissionMap &map, const QString &category, PermStatus status)
{
    for (auto &entry : map) {
        if (entry.first == category) {
            entry.second = status;
            return;
        }
    }
    map.append({category, status});
}

} // namespace orvane
