#pragma once
// The first-run gate both shells stand behind: a spinner while the store loads,
// the onboarding until it has been seen, on the desktop the welcome screen until
// a phone is paired (or the user chose to set up decks first), and then the shell itself.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

namespace first_run {
Q_NAMESPACE
QML_NAMED_ELEMENT(GateStage)
enum class Stage { Loading, Onboarding, Welcome, Shell };
Q_ENUM_NS(Stage)
} // namespace first_run

using GateStage = first_run::Stage;

// Loading without a store.
GateStage firstRunGate(const AppStore *store);

// "loading", "onboarding", "welcome" or "shell", for the console.
QString gateStageText(GateStage stage);

} // namespace orvane::ui
