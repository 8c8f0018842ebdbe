#pragma once
// The macOS command set: `open`, `osascript`, `shortcuts`, `/bin/zsh`, `pbcopy`,
// `screencapture`, `pmset`, `sh`/`ifconfig`/`awk`/`ps`, with their AppleScript
// texts. Also what its parts share.
#include "services/actions/command_set.h"

namespace orvane {

// `processors` shares the summed CPU percentages of all processes; 0 asks the system.
std::shared_ptr<CommandSet> makeMacCommandSet(std::shared_ptr<ProcessRunner> runner, int processors = 0);

// The start of the scripts that press keys or act on the session.
inline const QString kSystemEvents = QStringLiteral("tell application \"System Events\" to ");

// Runs an AppleScript text: osascript -e SCRIPT.
QCoro::Task<ProcessResult> osascript(const DesktopPrograms &programs, QString script);

} // namespace orvane
