/*
 * Converts log entries to and from JSON. Reading ends in bounded(), while toJson writes the texts
 * as they are, so an entry built in code must be bounded by its maker.
 */
#include "models/action_result.h"

#include "models/bounded_text.h"

namespace orvane {

ActionResult ActionResult::bounded() const
{
    ActionResult r = *this;
    // The pointers refer to the copy's own members, leaving this entry untouched. A new text field
    // must be added here too, or it stays unbounded.
    for (QString *text : {&r.id, &r.tileId, &r.tileLabel, &r.deviceName, &r.actionType, &r.status, &r.message})
        *text = boundedText(*text);
    return r;
}

Json ActionResult::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["tileId"] = toStd(tileId);
    j["tileLabel"] = toStd(tileLabel);
    j["deviceName"] = toStd(deviceName);
    j["actionType"] = toStd(actionType);
    j["status"] = toStd(status);
    j["message"] = toStd(message);
    j["startedAt"] = startedAt;
    j["completedAt"] = completedAt;
    return j;
}

// Only id and status are required; other fields fall back when absent or null, but a value of the
// wrong type throws.
ActionResult ActionResult::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("an activity entry must be an object");
    ActionResult r;
    r.id = field::requireText(json, "id");
    r.tileId = field::text(json, "tileId", {});
    r.tileLabel = field::text(json, "tileLabel", {});
    r.deviceName = field::text(json, "deviceName", {});
    r.actionType = field::text(json, "actionType", {});
    r.status = field::requireText(json, "status");
    r.message = field::text(json, "message", {});
    r.startedAt = field::integer(json, "startedAt", 0);
    r.completedAt = field::integer(json, "completedAt", 0);
    return r.bounded();
}

} // namespace orvane
