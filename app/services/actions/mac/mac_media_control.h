#pragma once
// Sound and media on macOS, all through AppleScript: Music and Spotify, the output
// and input volume, the alert sound.
#include "services/actions/desktop_programs.h"
#include "services/actions/media_control.h"

namespace orvane {

class MacMediaControl : public MediaControl {
public:
    explicit MacMediaControl(DesktopPrograms programs);

    QCoro::Task<std::optional<QString>> runningPlayer() override;
    QCoro::Task<> sendToPlayer(QString player, MediaCommand command) override;
    QCoro::Task<ProcessResult> spotify(SpotifyCommand command, QString uri) override;
    QCoro::Task<> volume(VolumeStep step) override;
    QCoro::Task<QString> toggleMicrophone() override;
    QCoro::Task<> beep() override;

private:
    DesktopPrograms m_programs;
};

} // namespace orvane
