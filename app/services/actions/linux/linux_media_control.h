#pragma once
// Sound and media on Linux: playerctl for players and Spotify, pactl for volume and
// the microphone, canberra-gtk-play for the alert sound.
#include "services/actions/desktop_programs.h"
#include "services/actions/media_control.h"

namespace orvane {

class LinuxMediaControl : public MediaControl {
public:
    explicit LinuxMediaControl(DesktopPrograms programs);

    QCoro::Task<std::optional<QString>> runningPlayer() override;
    QCoro::Task<> sendToPlayer(QString player, MediaCommand command) override;
    QCoro::Task<ProcessResult> spotify(SpotifyCommand command, QString uri) override;
    QCoro::Task<> volume(VolumeStep step) override;
    QCoro::Task<QString> toggleMicrophone() override;
    QCoro::Task<> beep() override;

private:
    QCoro::Task<ProcessResult> pactl(QStringList args);
    // A pactl call that changes something: one that fails (no sound server) fails the
    // step with pactl's reason, so the tile never reports a change that did not happen.
    QCoro::Task<> pactlChange(QStringList args);
    QCoro::Task<ProcessResult> playerctl(QStringList args);

    DesktopPrograms m_programs;
};

} // namespace orvane
