#pragma once
// The rules the browser deck keeps as the phone app does, served at
// /deck/constants.json from the constants the app itself runs by: the link's time-outs,
// when to try again after a drop, how long a run's outcome shows, the bounds of the
// screen stream's parts and the share's port. The page falls back to values of its
// own (web/deck/constants.js) while this has not arrived.
#include <QByteArray>

namespace orvane {

QByteArray webDeckConstantsJson();

} // namespace orvane
