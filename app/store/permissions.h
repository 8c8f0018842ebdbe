#pragma once
// Permission categories checked before a remote run, and their defaults.
#include "models/action_type.h"
#include "models/perm_status.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace orvane {

// Category → status, in the default order; stored categories outside the
// defaults are kept after them.
using PermissionMap = QList<QPair<QString, PermStatus>>;

// The ten categories with their default status, in order.
PermissionMap defaultPermissions();

// The category an action kind falls under; none for kinds never checked.
std::optional<QString> permissionCategory(ActionType type);

std::optional<PermStatus> permissionOf(const PermissionMap &map, const QString &category);
void setPermission(PermissionMap &map, const QString &category, PermStatus status);

} // namespace orvane
