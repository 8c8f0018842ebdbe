#include "services/web_deck_constants.h"

#include "models/outcomes.h"
#include "models/ports.h"
#include "services/mjpeg/mjpeg_parser.h"
#include "services/phone_client.h"
#include "services/reconnect_backoff.h"

#include <nlohmann/json.hpp>

namespace orvane {

QByteArray webDeckConstantsJson()
{
    const PhoneClientTimeouts timeouts;
    const nlohmann::ordered_json constants = {
        {"runTimeoutMs", timeouts.run.count()},
        {"pairTimeoutMs", timeouts.pair.count()},
        {"connectTimeoutMs", timeouts.connect.count()},
        {"reconnect",
         {{"firstMs", ReconnectBackoff::kFirstWait.count()},
          {"longestMs", ReconnectBackoff::kLongest.count()},
          {"spread", ReconnectBackoff::kSpread}}},
        {"resultShownMs", kRunResultShown.count()},
        {"mjpeg", {{"maxPartBytes", MjpegParser::kMaxPartBytes}, {"maxHeaderBytes", MjpegParser::kMaxHeaderWait}}},
        {"screenSharePort", kScreenSharePort},
    };
    return QByteArray::fromStdString(constants.dump());
}

} // namespace orvane
