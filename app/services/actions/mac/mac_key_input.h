#pragma once
// Key input on macOS: pbcopy for the clipboard, System Events keystrokes for keys
// and for the call applications.
#include "services/actions/desktop_programs.h"
#include "services/actions/key_input.h"

namespace orvane {

class MacKeyInput : public KeyInput {
public:
    explicit MacKeyInput(DesktopPrograms programs);

    QCoro::Task<> paste(QString text) override;
    QCoro::Task<ProcessResult> hotkey(Hotkey key) override;
    QCoro::Task<> dictation() override;
    QCoro::Task<ProcessResult> discord(DiscordCommand command) override;
    QCoro::Task<ProcessResult> zoom(ZoomCommand command) override;

private:
    DesktopPrograms m_programs;
};

} // namespace orvane
