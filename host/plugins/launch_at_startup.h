#pragma once
// "launch_at_startup": starting with the desktop session, through the XDG autostart
// file $XDG_CONFIG_HOME/autostart/orvane.desktop whose Exec is this executable.
//
//   "launchAtStartupIsEnabled"  -> bool: the file exists, is not Hidden=true and starts
//       this executable. An entry this switch wrote for another copy (a build folder,
//       a removed package) counts as off, so that enabling rewrites it; one the user
//       wrote or edited counts as on, whatever it runs. TryExec= makes the session
//       skip the entry once its program is gone (the package removed, say).
//   "launchAtStartupSetEnabled" {"setEnabledValue": bool} -> null, or error
//       "LAUNCH_AT_STARTUP_ERROR" when the file cannot be written or removed.
//       A malformed argument answers null and changes nothing.
#include "channels/channel_names.h"
#include "channels/method_channel.h"

#include <QString>
#include <optional>

namespace orvane::host {

class LaunchAtStartup {
public:
    static inline const QString channelName = channels::names::launchAtStartup::channel;

    // `executable` empty means this process's executable.
    explicit LaunchAtStartup(QString executable = {});

    QString entryPath() const;
    bool isEnabled() const;
    // The file is one this switch wrote, but for another executable or in an older form.
    bool startsAnotherCopy() const;
    // Nothing on success, else the reason.
    std::optional<QString> enable() const;
    std::optional<QString> disable() const;

    // The whole entry file for this executable.
    QString entryText() const;

    void handle(const QString &method, const QVariant &argument, channels::MethodResult result) const;

private:
    QString m_executable;
};

void registerLaunchAtStartup(channels::ChannelMessenger &messenger);

// The executable quoted for an Exec= value (quoting of the Exec key, then the
// escapes of a string value).
QString desktopExecArgument(const QString &program);
// A text as a string value (TryExec=): the escapes of the file format, no quoting.
QString desktopStringValue(const QString &text);

} // namespace orvane::host
