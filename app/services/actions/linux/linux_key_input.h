#pragma once
// Key input on an X11 desktop: xclip for the clipboard, xdotool for keys and for
// finding a call application's window.
#include "services/actions/desktop_programs.h"
#include "services/actions/key_input.h"

namespace orvane {

class LinuxKeyInput : public KeyInput {
public:
    explicit LinuxKeyInput(DesktopPrograms programs);

    QCoro::Task<> paste(QString text) override;
    QCoro::Task<ProcessResult> hotkey(Hotkey key) override;
    QCoro::Task<> dictation() override;
    QCoro::Task<ProcessResult> discord(DiscordCommand command) override;
    QCoro::Task<ProcessResult> zoom(ZoomCommand command) override;

private:
    QCoro::Task<ProcessResult> xdotool(QStringList args);
    // Activates the first window of the class and presses the combination there.
    QCoro::Task<ProcessResult> pressInWindow(QString windowClass, QString appName, QString combo);

    DesktopPrograms m_programs;
};

} // namespace orvane
