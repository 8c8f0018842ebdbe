#include "services/actions/integrations/obs_command.h"

#include "models/command_words.h"
#include "services/actions/outcome_text.h"

namespace orvane::integrations {

std::variant<ObsRequest, ActionOutcome> obsRequestFor(const Json &config)
{
    const QString word = textOf(config, kObsCommands.key, kObsCommands.absentWord());
    const QString scene = textOf(config, "obsScene");
    const QString source = textOf(config, "obsSource");

    const auto command = kObsCommands.from(word);
    if (!command)
        return failed(QStringLiteral("Unknown OBS command: ") + word);
    switch (*command) {
    case ObsCommand::toggleRecord: return ObsRequest{QStringLiteral("ToggleRecord")};
    case ObsCommand::toggleStream: return ObsRequest{QStringLiteral("ToggleStream")};
    case ObsCommand::toggleVirtualCam: return ObsRequest{QStringLiteral("ToggleVirtualCam")};
    case ObsCommand::switchScene:
        if (scene.isEmpty())
            return failed(QStringLiteral("Scene name is empty"));
        return ObsRequest{QStringLiteral("SetCurrentProgramScene"), Json{{"sceneName", toStd(scene)}},
                          QStringLiteral("no scene named \u201C%1\u201D").arg(scene)};
    case ObsCommand::toggleMuteAudio:
        if (source.isEmpty())
            return failed(QStringLiteral("Audio source is empty"));
        return ObsRequest{QStringLiteral("ToggleInputMute"), Json{{"inputName", toStd(source)}},
                          QStringLiteral("no audio source named \u201C%1\u201D").arg(source)};
    }
    Q_UNREACHABLE();
}

} // namespace orvane::integrations
