#pragma once
// The ".env" asset: key=value lines loaded into the process environment at start.
#include <QString>
#include <optional>

namespace orvane::ui {

inline const QString kEnvAssetPath = QStringLiteral(":/assets/.env");

// Loads the asset; blank lines and "#" comments are skipped, values may be quoted.
// A variable already set in the environment keeps its value (so a test or a
// shell can override the asset). Returns the reason when the asset cannot be read.
std::optional<QString> loadEnvironmentAsset(const QString &path = kEnvAssetPath);

} // namespace orvane::ui
