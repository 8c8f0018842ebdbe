#pragma once
// The desktop's start-up calls to the host: launch at login and the accessibility
// check. Both are guarded: a failure writes one console line and start-up goes on.
#include <QCoro/QCoroTask>

namespace orvane::channels {
class ChannelMessenger;
}

namespace orvane::ui {

// "launch_at_startup": asks "launchAtStartupIsEnabled" and, unless the answer is
// true, sends "launchAtStartupSetEnabled" with true (whatever the stored setting
// says). A null answer counts as an error.
QCoro::Task<> enableLaunchAtLogin(channels::ChannelMessenger *messenger = nullptr);

// "orvane/permissions": "checkAccessibility", and "requestAccessibility" unless
// the answer is true.
QCoro::Task<> checkAccessibility(channels::ChannelMessenger *messenger = nullptr);

} // namespace orvane::ui
