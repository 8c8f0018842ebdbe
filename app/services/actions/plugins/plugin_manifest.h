#pragma once
// A plugin's manifest.json: who it is, the program the desktop starts and the
// actions it adds, each with the settings form the inspector draws for it. Read
// from a folder the user (or the system) installed; anything off gives one clear
// error and no plugin.
#include "models/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace orvane::plugins {

// The version of the interface this desktop speaks (manifest keys, messages, limits).
inline constexpr int kPluginProtocol = 1;

enum class FieldKind { text, number, choice, toggle, secret, hotkey };

struct PluginField {
    FieldKind kind = FieldKind::text;
    QString key;
    QString label;
    QString hint;
    bool multiline = false;
    Json defaultValue;                          // null when the manifest gives none
    QList<std::pair<QString, QString>> choices; // choice: value, label
};

struct PluginAction {
    QString name;  // the stored action key
    QString label; // shown on a new tile and in the palette
    QString description;
    QString icon;       // an icon-table name, or empty with `picture`
    QByteArray picture; // the bytes of the action's picture in the folder, or empty
    QString color;
    QList<PluginField> fields;
};

struct PluginManifest {
    QString id;
    QString name;
    QString version;
    QString folder;      // absolute path; the program's working directory
    QStringList program; // program and arguments; a relative program lies in the folder
    QList<PluginAction> actions;

    const PluginAction *action(const QString &name) const;
};

// The manifest of the plugin in `folder`, or the text of what is wrong with it.
std::variant<PluginManifest, QString> readPluginManifest(const QString &folder);
// The same from the manifest's bytes (`folder` resolves the program and pictures).
std::variant<PluginManifest, QString> parsePluginManifest(const QByteArray &bytes, const QString &folder);

namespace limits {
inline constexpr qint64 kManifestBytes = 256 * 1024;
inline constexpr qint64 kPictureBytes = 256 * 1024;
inline constexpr int kActions = 64;
inline constexpr int kFields = 32;
inline constexpr int kChoices = 64;
inline constexpr qsizetype kTextLength = 256;
} // namespace limits

} // namespace orvane::plugins
