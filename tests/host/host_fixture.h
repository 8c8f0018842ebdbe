/*
 * Registers the host's plugins on a messenger of their own, so tests reach them by channel name as
 * the app would. Calls through call() and capture() return the bare value or throw, while reply()
 * keeps the kind of answer.
 */
#pragma once
// The host's channels on a private messenger, as the app side sees them.
#include "channels/method_channel.h"
#include "host/plugins/registrar.h"
#include "support/test_support.h"

#include <QObject>
#include <gtest/gtest.h>

namespace orvane::test {

class HostChannels {
public:
    explicit HostChannels(std::shared_ptr<host::ScreenBackend> backend = nullptr)
        : plugins(host::registerHostPlugins(messenger, &owner, std::move(backend)))
    {}

    QVariant call(const QString &channel, const QString &method, const QVariant &argument = {})
    {
        return orvane::test::waitFor(channels::MethodChannel(channel, &messenger).invokeMethod(method, argument));
    }
    QVariant capture(const QString &method, const QVariant &argument = {})
    {
        return call(QStringLiteral("orvane/screen_capture"), method, argument);
    }
    channels::ChannelMessenger::Reply reply(const QString &channel, const QString &method,
                                            const QVariant &argument = {})
    {
        return orvane::test::waitFor(messenger.send(channel, method, argument));
    }

    // The order matters: plugins is built from the messenger and the owner, so both must be
    // declared before it, and they outlive it on destruction.
    channels::ChannelMessenger messenger;
    QObject owner;
    host::HostPlugins plugins;
};

// A DISPLAY that is set but empty counts as none.
inline bool hasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

} // namespace orvane::test

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would not end the caller.
#define SKIP_WITHOUT_X()                                                                                               \
    do {                                                                                                               \
        if (!orvane::test::hasDisplay())                                                                               \
            GTEST_SKIP() << "needs an X display: run under scripts/with-xvfb";                                         \
    } while (0)
