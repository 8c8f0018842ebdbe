#pragma once
// The button sounds a tile can play when pressed, and where each one is built in.
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane::ui {

struct SoundChoice {
    QString value; // the tile's `sound`; empty for "None"
    QString label;
};

// The choices in the order the inspector lists them, "None" first.
const QList<SoundChoice> &soundChoices();

// The built-in sound for a choice's value (a "qrc:" URL); an empty URL for "None".
QUrl soundUrl(const QString &file);

} // namespace orvane::ui
