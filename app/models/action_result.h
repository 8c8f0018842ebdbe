#pragma once
// One activity-log entry.
#include "models/json.h"

#include <QString>

namespace orvane {

// The activity log keeps this many entries, newest first.
inline constexpr qsizetype kActivityLimit = 60;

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

    // The same entry with every text cut to kMaxTextLength (models/bounded_text.h):
    // entries hold what phones sent, and the whole log is saved on every change.
    ActionResult bounded() const;

    Json toJson() const;
    // Texts are bounded as in bounded().
    static ActionResult fromJson(const Json &json);

    bool operator==(const ActionResult &) const = default;
};

} // namespace orvane
