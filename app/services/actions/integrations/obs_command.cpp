#include "services/actions/integrations/obs_command.h"

#include "services/actions/outcome_text.h"

namespace orvane::integrations {

std::variant<ObsRequest, ActionOutcome> obsRequestFor(const Json &config)
{
    const QString command = textOf(config, "obsCommand", QStringLiteral("toggleRecord"));
    const QString scene = textOf(config, "obsScene");
    const QString source = textOf(config, "obsSource");

    if (command == QLatin1String("toggleRecord"))
        return ObsRequest{QStringLiteral("ToggleRecord")};
    if (command == QLatin1String("toggleStream"))
        return ObsRequest{QStringLiteral("ToggleStream")};
    if (command == QLatin1String("toggleVirtualCam"))
        return ObsRequest{QStringLiteral("ToggleVirtualCam")};
    if (command == QLatin1String("switchScene")) {
        if (scene.isEmpty())
            return failed(QStringLiteral("Scene name is empty"));
        return ObsRequest{QStringLiteral("SetCurrentProgramScene"), Json{{"sceneName", toStd(scene)}}};
    }
    if (command == QLatin1String("toggleMuteAudio")) {
        if (source.isEmpty())
            return failed(QStringLiteral("Audio source is empty"));
        return ObsRequest{QStringLiteral("ToggleInputMute"), Json{{"inputName", toStd(source)}}};
    }
    return failed(QStringLiteral("Unknown OBS command: ") + command);
}

} // namespace orvane::integrations
