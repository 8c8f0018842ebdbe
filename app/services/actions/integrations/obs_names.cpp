#include "services/actions/integrations/obs_names.h"

namespace orvane::integrations {

namespace {

struct ListShape {
    const char *requestType;
    const char *array;
    const char *name;
};

ListShape shapeOf(ObsNameList list)
{
    return list == ObsNameList::scenes ? ListShape{"GetSceneList", "scenes", "sceneName"}
                                       : ListShape{"GetInputList", "inputs", "inputName"};
}

} // namespace

QStringList obsNamesIn(const Json &responseData, ObsNameList list)
{
    const ListShape shape = shapeOf(list);
    QStringList names;
    const auto entries = responseData.is_object() ? responseData.find(shape.array) : responseData.end();
    if (!responseData.is_object() || entries == responseData.end() || !entries->is_array())
        return names;
    for (const Json &entry : *entries) {
        if (names.size() >= kMaxObsNames)
            break;
        const QString name = entry.is_object() ? textOf(entry, shape.name) : QString();
        if (!name.isEmpty() && name.size() <= kMaxObsNameLength && !names.contains(name))
            names.append(name);
    }
    // OBS lists scenes bottom first; its own scene list shows the top one first.
    if (list == ObsNameList::scenes)
        std::reverse(names.begin(), names.end());
    return names;
}

QCoro::Task<ObsNames> obsNames(Json config, ObsNameList list, ObsOptions options)
{
    // Named rather than a temporary inside the co_await: g++ 12 may destroy those twice.
    ObsRequest request{QString::fromLatin1(shapeOf(list).requestType)};
    ObsReply reply = co_await obsCall(std::move(config), std::move(request), options);
    co_return ObsNames{reply.outcome.status == kSuccess ? obsNamesIn(reply.data, list) : QStringList(),
                       std::move(reply.outcome)};
}

} // namespace orvane::integrations
