#pragma once
// One activity-log entry.
#include "models/json.h"

#include <QString>

namespace orvane {

struct ActionResult {
    QString id;
    QString tileId;
    QString tileLabel;
    QString deviceName;
    QString actionType;
    QString status;
    QString message;
    qint64 startedAt = 0;
    qint64 completedAt = 0;

    Json toJson() const;
    static ActionResult fromJson(const Json &json);

    bool operator==(const ActionResult &) const = default;
};

} // namespace orvane
