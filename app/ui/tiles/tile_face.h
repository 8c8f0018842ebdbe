#pragma once
// What a tile face shows: its label, icon and colours, with the live state of the
// microphone, camera and recording kinds taking over the face.
#include "models/tile.h"

#include <QColor>
#include <QMap>
#include <QString>

namespace orvane::ui {

struct TileFace {
    QString label;
    QString icon;      // icon name, resolved through iconFor
    QColor accent;     // OV.tile background (coral while recording)
    QColor base;       // OV.tile foreground (coral at 18 % while recording)
    QString liveValue; // liveData under the tile's kind name, e.g. "42%"; empty when none
    bool operator==(const TileFace &) const = default;
};

TileFace tileFace(const Tile &tile, const QMap<QString, QString> &liveData);

// The pattern of a neo-brutalism tile: its position modulo 6, never negative.
int patternKindFor(qint64 position);

} // namespace orvane::ui
