#pragma once
// A desktop store's surroundings for end-to-end tests: its own preferences, any free
// link port, discovery to the discard port on loopback, no poll unless asked for, and
// the mac command set answering from a recording runner unless a test brings its own.
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "store/app_store.h"

#include <chrono>

namespace orvane::test {

inline AppStoreEnvironment desktopEnvironment(PreferencesStore *prefs, channels::ChannelMessenger *messenger = nullptr,
                                              std::shared_ptr<CommandSet> tools = nullptr)
{
    AppStoreEnvironment env;
    env.prefs = prefs;
    env.tools = tools ? tools : makeCommandSet(QStringLiteral("mac"), std::make_shared<RecordingProcessRunner>());
    env.linkPorts = {0};
    env.discoveryPort = 9;
    env.pollInterval = std::chrono::hours(1);
    env.messenger = messenger;
    return env;
}

} // namespace orvane::test
