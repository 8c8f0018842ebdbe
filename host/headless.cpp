#include "headless.h"

#include "channels/method_channel.h"
#include "desktop_lock.h"
#include "host/plugins/registrar.h"
#include "quit_on_signals.h"
#include "store/app_store.h"
#include "terminal_guide.h"
#include "ui/tiles/web_deck_looks.h"

#include <QCoreApplication>

namespace orvane {

int runHeadless(const CliOptions &options)
{
    const auto lock = lockDesktopConfiguration();
    if (!lock)
        return kExitAnotherDesktop;

    // A desktop without a window still shares the display it can reach and answers icon requests.
    QObject plugins;
    host::registerHostPlugins(channels::ChannelMessenger::instance(), &plugins);

    AppStoreEnvironment env;
    if (options.port)
        env.linkPorts = {*options.port};
    env.webDeckLooks = ui::webDeckLooksJson();
    AppStore store(true, env);

    quitOnSignals();

    TerminalGuide guide(store, options.pair, attachedToTerminal());
    return QCoreApplication::exec();
}

} // namespace orvane
