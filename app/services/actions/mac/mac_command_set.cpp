/*
 * Builds the macOS command set by giving its six parts one shared way to start programs, wrapped
 * around the caller's process runner. The osascript helper here is how the key, media and system
 * parts run AppleScript, so their scripts all start in the same form.
 */
#include "services/actions/mac/mac_command_set.h"

#include "services/actions/mac/mac_app_launcher.h"
#include "services/actions/mac/mac_desktop_capture.h"
#include "services/actions/mac/mac_desktop_probes.h"
#include "services/actions/mac/mac_key_input.h"
#include "services/actions/mac/mac_media_control.h"
#include "services/actions/mac/mac_system_control.h"

namespace orvane {

QCoro::Task<ProcessResult> osascript(const DesktopPrograms &programs, QString script)
{
    // The whole script, line breaks included, travels as the single argument of -e, so callers can
    // join several lines into one text.
    return programs.exec(QStringLiteral("osascript"), {QStringLiteral("-e"), script});
}

std::shared_ptr<CommandSet> makeMacCommandSet(std::shared_ptr<ProcessRunner> runner, int processors)
{
    // Every program is part of macOS: none has a package to name.
    const DesktopPrograms programs(std::move(runner));
    // The parts take their DesktopPrograms by value, so each keeps its own copy. Only the probes
    // need the processor count.
    return std::make_shared<CommandSet>(QStringLiteral("mac"),
                                        CommandSet::Parts{
                                            .input = std::make_unique<MacKeyInput>(programs),
                                            .media = std::make_unique<MacMediaControl>(programs),
                                            .launcher = std::make_unique<MacAppLauncher>(programs),
                                            .system = std::make_unique<MacSystemControl>(programs),
                                            .capture = std::make_unique<MacDesktopCapture>(programs),
                                            .probes = std::make_unique<MacDesktopProbes>(programs, processors),
                                        });
}

} // namespace orvane
