#pragma once
// Sound and media: the running player, Spotify, output volume, the microphone and
// the alert sound.
#include "services/actions/action_steps.h"
#include "services/actions/process_runner.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

class MediaControl {
public:
    virtual ~MediaControl() = default;

    // The media player to control, none when no player is running.
    virtual QCoro::Task<std::optional<QString>> runningPlayer() = 0;
    virtual QCoro::Task<> sendToPlayer(QString player, MediaCommand command) = 0;
    virtual QCoro::Task<ProcessResult> spotify(SpotifyCommand command, QString uri) = 0;
    virtual QCoro::Task<> volume(VolumeStep step) = 0;
    // Toggles the microphone; answers "muted" or "unmuted" (the mac script's own answer).
    virtual QCoro::Task<QString> toggleMicrophone() = 0;
    // A short courtesy sound; it never fails a step.
    virtual QCoro::Task<> beep() = 0;
};

} // namespace orvane
