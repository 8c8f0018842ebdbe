#pragma once
// The scenes and inputs an OBS Studio reports (GetSceneList, GetInputList), for
// the inspector to offer beside the typed name.
#include "services/actions/integrations/obs_client.h"

#include <QStringList>

namespace orvane::integrations {

// At most this many names of at most this many characters are kept.
inline constexpr qsizetype kMaxObsNames = 500;
inline constexpr qsizetype kMaxObsNameLength = 256;

enum class ObsNameList { scenes, inputs };

struct ObsNames {
    QStringList names; // in OBS's own order
    ActionOutcome outcome;
};

QCoro::Task<ObsNames> obsNames(Json config, ObsNameList list, ObsOptions options = {});

// The names in a GetSceneList / GetInputList "responseData" (bounded as above).
QStringList obsNamesIn(const Json &responseData, ObsNameList list);

} // namespace orvane::integrations
