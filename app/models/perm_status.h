#pragma once
#include <QString>

namespace orvane {

enum class PermStatus { ask, allowed, denied };

QString permStatusName(PermStatus status);      // "ask"
QString permStatusText(PermStatus status);      // "PermStatus.ask"
PermStatus permFromString(const QString &text); // ask when the text names none

// The phone's views; never stored or sent.
enum class PV { welcome, pair, connected, home, screenShare };
QString pvText(PV view); // "PV.home"

} // namespace orvane
