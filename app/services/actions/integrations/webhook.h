#pragma once
// Web hook: one HTTP request built from a tile's method, URL, headers and body.
#include "services/actions/integrations/http_call.h"
#include "services/actions/integrations/integrations.h"

namespace orvane::integrations {

// The headers of the `headers` text: the members of a JSON object, in order,
// up to the first one that cannot be sent; no headers when it is not an object.
HttpHeaders webhookHeaders(const QString &headersText);

// _runWebhook with explicit limits (the two-argument form uses the defaults).
QCoro::Task<ActionOutcome> _runWebhook(QNetworkAccessManager &net, Json config, HttpLimits limits);

} // namespace orvane::integrations
