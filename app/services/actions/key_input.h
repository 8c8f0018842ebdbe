#pragma once
// Keys and text sent into the desktop: to the focused window, or to a call
// application's window. This part depends on the display server; a Wayland
// sibling replaces it without touching the other parts of a command set.
#include "services/actions/action_steps.h"
#include "services/actions/process_runner.h"

#include <QCoro/QCoroTask>

namespace orvane {

class KeyInput {
public:
    virtual ~KeyInput() = default;

    // Puts the text on the clipboard and presses the paste keys; exit codes are not looked at.
    virtual QCoro::Task<> paste(QString text) = 0;
    virtual QCoro::Task<ProcessResult> hotkey(Hotkey key) = 0;
    virtual QCoro::Task<> dictation() = 0;

    // Bring the application forward and send the command's key combination. They answer
    // like the mac script: exit 0 with "success" on standard output, otherwise the
    // reason (such as "Discord is not running") on standard output or none.
    virtual QCoro::Task<ProcessResult> discord(DiscordCommand command) = 0;
    virtual QCoro::Task<ProcessResult> zoom(ZoomCommand command) = 0;
};

} // namespace orvane
