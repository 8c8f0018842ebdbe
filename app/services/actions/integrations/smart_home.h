#pragma once
// Smart home: a Home Assistant service call, an IFTTT trigger or a generic JSON post.
#include "services/actions/integrations/http_call.h"
#include "services/actions/integrations/integrations.h"

namespace orvane::integrations {

// _runSmartHome with explicit limits (the two-argument form uses the defaults).
QCoro::Task<ActionOutcome> _runSmartHome(QNetworkAccessManager &net, Json config, HttpLimits limits);

} // namespace orvane::integrations
