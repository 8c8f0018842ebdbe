/*
 * Entry points that run one integration each; config is taken by value so the suspended coroutine
 * owns it.
 */
#pragma once
#include "models/json.h"
#include "models/outcomes.h"
#include <QCoro/QCoroTask>
class QNetworkAccessManager;
namespace orvane::integrations {
QCoro::Task<ActionOutcome> _runWebhook(QNetworkAccessManager &net, Json config);
QCoro::Task<ActionOutcome> _runSmartHome(QNetworkAccessManager &net, Json config);
QCoro::Task<ActionOutcome> _runObs(Json config);
} // namespace orvane::integrations
