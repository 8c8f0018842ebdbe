#pragma once
// The first-run gate both shells stand behind: a spinner while the store loads,
// the onboarding until it has been seen, on the desktop the welcome screen until
// a phone is paired, and then the shell itself.
#include <QString>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

// "loading", "onboarding", "welcome" or "shell"; "loading" without a store.
QString firstRunGate(const AppStore *store);

} // namespace orvane::ui
