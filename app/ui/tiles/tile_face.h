#pragma once
// What a tile face shows: its label, icon and colours, with the live state of a
// toggle kind (microphone, camera, recording) taking over the face.
#include "models/tile.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <optional>

namespace orvane::ui {

struct TileFace {
    QString label;
    QString icon;      // icon name, resolved through iconFor
    QColor accent;     // OV.tile background (coral while recording)
    QColor base;       // OV.tile foreground (coral at 18 % while recording)
    QString liveValue; // liveData under the tile's kind name, e.g. "42%"; empty when none
    bool operator==(const TileFace &) const = default;
};

// How a toggle kind's state takes over its face, and the words a screen reader adds.
struct ToggleFace {
    // Whether the state counts as on: only at "true", or (onUnlessFalse) at anything
    // but "false", so a camera nobody has reported on yet shows as on.
    bool onUnlessFalse = false;
    QString onLabel;
    QString onIcon;
    QString offLabel;
    QString offIcon;
    bool coralWhileOn = false; // recording draws in coral
    QString spokenOn;          // "muted"; empty: nothing to add
    QString spokenOff;         // "camera off"
    bool isOn(const QString &state) const
    {
        return onUnlessFalse ? state != QLatin1String("false") : state == QLatin1String("true");
    }
};

// The face rules of a toggle kind (isToggleKind); none for any other kind.
std::optional<ToggleFace> toggleFace(ActionType kind);

TileFace tileFace(const Tile &tile, const QMap<QString, QString> &liveData);

// The live reading a face draws ("11%"): none for a toggle kind, whose "true" or
// "false" is a state its face already shows.
QString shownReading(const QString &kindName, const QString &liveValue);

// The pattern of a neo-brutalism tile: its position modulo 6, never negative.
int patternKindFor(qint64 position);

} // namespace orvane::ui
