#pragma once
// Maps a tile's OBS settings to one obs-websocket request.
#include "models/json.h"
#include "models/outcomes.h"
#include <variant>

namespace orvane::integrations {

struct ObsRequest {
    QString requestType;
    Json requestData = Json::object();
    // Said after "OBS error: " when OBS knows no such resource ("" keeps its comment).
    QString notFound = {};
};

// The request for `obsCommand` (with `obsScene` / `obsSource`), or the failed
// outcome that refuses the settings before any connection is made.
std::variant<ObsRequest, ActionOutcome> obsRequestFor(const Json &config);

} // namespace orvane::integrations
