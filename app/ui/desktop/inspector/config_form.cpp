#include "ui/desktop/inspector/config_form.h"

#include "catalog/catalog.h"
#include "store/tile_edits.h"

#include <QVariantMap>

namespace orvane::ui {

namespace {

using Kind = FormField::Kind;

const Json *valueOf(const Json &config, const std::string &key)
{
    if (!config.is_object())
        return nullptr;
    const auto it = config.find(key);
    return it == config.end() || it->is_null() ? nullptr : &*it;
}

QString storedText(const Json &config, const std::string &key)
{
    const Json *value = valueOf(config, key);
    return value ? anyToText(*value) : QString();
}

FormField textField(const Json &config, std::string key, QString label, QString hint = {}, bool mono = false,
                    bool multiline = false)
{
    FormField f{.kind = Kind::text, .key = std::move(key), .label = std::move(label), .hint = std::move(hint)};
    f.mono = mono;
    f.multiline = multiline;
    f.text = storedText(config, f.key);
    return f;
}

FormField numberField(const Json &config, std::string key, QString label)
{
    FormField f = textField(config, std::move(key), std::move(label));
    f.kind = Kind::number;
    return f;
}

// `absent`: the value the executor assumes without the key (shown as chosen then);
// empty when nothing is shown. A stored value off the list shows nothing chosen.
FormField choiceField(const Json &config, std::string key, QString label, QList<FormChoice> choices,
                      const QString &absent = {})
{
    FormField f{.kind = Kind::choice, .key = std::move(key), .label = std::move(label)};
    f.choices = std::move(choices);
    const QString shown = valueOf(config, f.key) ? storedText(config, f.key) : absent;
    for (int i = 0; i < f.choices.size(); ++i)
        if (f.choices[i].value == shown)
            f.chosen = i;
    return f;
}

QList<FormChoice> pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<FormChoice> out;
    for (const auto &[value, label] : list)
        out.append({QString::fromUtf8(value), QString::fromUtf8(label), {}});
    return out;
}

std::vector<FormField> smartHomeForm(const Json &c)
{
    const QString provider = valueOf(c, "smartHomeProvider") ? storedText(c, "smartHomeProvider")
                                                             : QStringLiteral("homeAssistant");
    std::vector<FormField> form{choiceField(
        c, "smartHomeProvider", QStringLiteral("Provider"),
        pairs({{"homeAssistant", "Home Assistant"}, {"ifttt", "IFTTT"}, {"webhook", "Webhook (JSON POST)"}}),
        QStringLiteral("homeAssistant"))};
    if (provider == QLatin1String("homeAssistant")) {
        form.push_back(textField(c, "smartHomeUrl", QStringLiteral("Server URL"),
                                 QStringLiteral("http://homeassistant.local:8123")));
        FormField token{.kind = Kind::password,
                        .key = "smartHomeToken",
                        .label = QStringLiteral("Access token"),
                        .hint = QStringLiteral("Long-lived access token")};
        token.hasValue = !storedText(c, token.key).isEmpty();
        if (token.hasValue)
            token.hint = QStringLiteral("Saved \u2014 type to replace");
        form.push_back(std::move(token));
        form.push_back(textField(c, "smartHomeEntity", QStringLiteral("Entity ID"), QStringLiteral("light.kitchen")));
        form.push_back(
            textField(c, "smartHomeCommand", QStringLiteral("Service"), QStringLiteral("toggle, turn_on or turn_off")));
    } else if (provider == QLatin1String("ifttt")) {
        form.push_back(textField(c, "smartHomeUrl", QStringLiteral("Webhook URL"),
                                 QStringLiteral("https://maker.ifttt.com/trigger/event/with/key/...")));
    } else {
        form.push_back(textField(c, "smartHomeUrl", QStringLiteral("URL"), QStringLiteral("https://")));
        // This provider posts the key's text as its body.
        form.push_back(textField(c, "smartHomeToken", QStringLiteral("Body (JSON)"),
                                 QStringLiteral("{\"action\": \"turn_on\"}"), true, true));
    }
    return form;
}

std::vector<FormField> formFor(const Tile &tile, const QList<Deck> &decks, int depth);

FormField stepsField(const Json &config, const QList<Deck> &decks, int depth)
{
    FormField f{.kind = Kind::steps, .key = "actions", .label = QStringLiteral("Actions")};
    for (const Json &step : macroSteps(config)) {
        const Tile temp = stepTile(step);
        f.steps.push_back({kindChoiceIndex(stepKindChoices(), temp.actionType), formFor(temp, decks, depth + 1)});
    }
    return f;
}

std::vector<FormField> formFor(const Tile &tile, const QList<Deck> &decks, int depth)
{
    const Json &c = tile.actionConfig;
    using T = ActionType;
    switch (tile.actionType) {
    case T::openApp: return {textField(c, "appName", QStringLiteral("App name"), QStringLiteral("Safari"))};
    case T::openUrl:
    case T::meeting: return {textField(c, "url", QStringLiteral("URL"), QStringLiteral("https://"))};
    case T::shortcut:
        return {textField(c, "shortcutName", QStringLiteral("Shortcut name"), QStringLiteral("My Shortcut"))};
    case T::shell: return {textField(c, "command", QStringLiteral("Command"), {}, true, true)};
    case T::snippet: return {textField(c, "text", QStringLiteral("Text to paste"), {}, false, true)};
    case T::media:
        return {choiceField(
            c, "mediaCommand", QStringLiteral("Media command"),
            pairs({{"playpause", "Play / Pause"}, {"next", "Next track"}, {"previous", "Previous track"}}))};
    case T::timer: return {numberField(c, "minutes", QStringLiteral("Minutes"))};
    case T::switchPage: {
        QList<FormChoice> choices;
        for (const Deck &deck : decks)
            choices.append({deck.id, deck.name, {}});
        return {choiceField(c, "targetDeckId", QStringLiteral("Go to deck"), std::move(choices))};
    }
    case T::delay: return {numberField(c, "ms", QStringLiteral("Delay (ms)"))};
    case T::macro:
        // A step's own form never nests another step editor.
        if (depth > 0)
            return {};
        return {stepsField(c, decks, depth)};
    case T::webhook: {
        FormField method = choiceField(
            c, "method", QStringLiteral("Method"),
            pairs({{"GET", "GET"}, {"POST", "POST"}, {"PUT", "PUT"}, {"PATCH", "PATCH"}, {"DELETE", "DELETE"}}));
        if (method.chosen < 0)
            method.chosen = 1; // anything else is shown as POST
        return {std::move(method),
                textField(c, "url", QStringLiteral("URL"), QStringLiteral("https://hooks.example.com/endpoint")),
                textField(c, "headers", QStringLiteral("Headers (JSON)"),
                          QStringLiteral("{\"Authorization\": \"Bearer ...\"}"), true, true),
                textField(c, "body", QStringLiteral("Body (JSON)"), QStringLiteral("{\"action\": \"turn_on\"}"), true,
                          true)};
    }
    case T::hotkey: {
        FormField f{.kind = Kind::hotkey, .key = "hotkeyKey", .label = QStringLiteral("Key combination")};
        f.hotkey = Json::object();
        for (const char *key : {"hotkeyKey", "hotkeyCmd", "hotkeyShift", "hotkeyOpt", "hotkeyCtrl"})
            if (const Json *value = valueOf(c, key))
                f.hotkey[key] = *value;
        return {std::move(f)};
    }
    case T::systemAction:
        return {choiceField(c, "systemCommand", QStringLiteral("System command"),
                            pairs({{"sleep", "Sleep"},
                                   {"lock", "Lock screen"},
                                   {"screensaver", "Start screen saver"},
                                   {"toggleDarkMode", "Toggle dark mode"},
                                   {"emptyTrash", "Empty trash"},
                                   {"logout", "Log out"},
                                   {"restart", "Restart"},
                                   {"shutdown", "Shut down"}}),
                            QStringLiteral("sleep"))};
    case T::obs: {
        std::vector<FormField> form{choiceField(c, "obsCommand", QStringLiteral("OBS command"),
                                                pairs({{"toggleRecord", "Start / stop recording"},
                                                       {"toggleStream", "Start / stop streaming"},
                                                       {"toggleVirtualCam", "Start / stop virtual camera"},
                                                       {"switchScene", "Switch scene"},
                                                       {"toggleMuteAudio", "Mute / unmute audio source"}}),
                                                QStringLiteral("toggleRecord"))};
        const QString command = form.front().chosen >= 0 ? form.front().choices[form.front().chosen].value : QString();
        if (command == QLatin1String("switchScene"))
            form.push_back(textField(c, "obsScene", QStringLiteral("Scene name"), QStringLiteral("Scene")));
        if (command == QLatin1String("toggleMuteAudio"))
            form.push_back(textField(c, "obsSource", QStringLiteral("Audio source"), QStringLiteral("Mic/Aux")));
        return form;
    }
    case T::spotify: {
        std::vector<FormField> form{choiceField(c, "spotifyCommand", QStringLiteral("Spotify command"),
                                                pairs({{"playpause", "Play / Pause"},
                                                       {"play", "Play"},
                                                       {"pause", "Pause"},
                                                       {"next", "Next track"},
                                                       {"previous", "Previous track"},
                                                       {"volumeUp", "Volume up"},
                                                       {"volumeDown", "Volume down"},
                                                       {"playUri", "Play a playlist, album or track"}}),
                                                QStringLiteral("playpause"))};
        if (choiceValue(form.front(), form.front().chosen) == QLatin1String("playUri"))
            form.push_back(textField(c, "spotifyUri", QStringLiteral("Spotify URI"),
                                     QStringLiteral("spotify:playlist:37i9dQZF1DXcBWIGoYBM5M")));
        return form;
    }
    case T::zoom:
        return {choiceField(c, "zoomCommand", QStringLiteral("Zoom command"),
                            pairs({{"muteMic", "Mute / unmute microphone"},
                                   {"toggleVideo", "Start / stop video"},
                                   {"shareScreen", "Share screen"},
                                   {"leaveMeeting", "Leave meeting"}}),
                            QStringLiteral("muteMic"))};
    case T::discord:
        return {choiceField(c, "discordCommand", QStringLiteral("Discord command"),
                            pairs({{"muteMic", "Mute / unmute microphone"},
                                   {"deafen", "Deafen / undeafen"},
                                   {"toggleOverlay", "Show / hide overlay"}}),
                            QStringLiteral("muteMic"))};
    case T::smartHome: return smartHomeForm(c);
    case T::openFolder: {
        FormField f = textField(c, "folderPath", QStringLiteral("Folder"), QStringLiteral("/home"));
        f.kind = Kind::folder;
        return {std::move(f)};
    }
    default: return {};
    }
}

QList<FormChoice> buildKindChoices(bool withMacro)
{
    QList<FormChoice> out;
    QList<ActionType> seen;
    for (const ActionDef &def : catalog()) {
        if (seen.contains(def.type) || (!withMacro && def.type == ActionType::macro))
            continue;
        seen.append(def.type);
        out.append(
            {actionTypeName(def.type), def.type == ActionType::media ? QStringLiteral("Media") : def.label, def.icon});
    }
    return out;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::text: return "text";
    case Kind::number: return "number";
    case Kind::choice: return "choice";
    case Kind::password: return "password";
    case Kind::folder: return "folder";
    case Kind::hotkey: return "hotkey";
    case Kind::steps: return "steps";
    }
    return "text";
}

QVariantMap hotkeyToVariant(const Json &values)
{
    auto flag = [&](const char *key) {
        const auto it = values.find(key);
        return it != values.end() && it->is_boolean() && it->get<bool>();
    };
    return {{QStringLiteral("hotkeyKey"), textOf(values, "hotkeyKey")},
            {QStringLiteral("hotkeyCmd"), flag("hotkeyCmd")},
            {QStringLiteral("hotkeyShift"), flag("hotkeyShift")},
            {QStringLiteral("hotkeyOpt"), flag("hotkeyOpt")},
            {QStringLiteral("hotkeyCtrl"), flag("hotkeyCtrl")}};
}

} // namespace

const QList<FormChoice> &kindChoices()
{
    static const QList<FormChoice> choices = buildKindChoices(true);
    return choices;
}

const QList<FormChoice> &stepKindChoices()
{
    static const QList<FormChoice> choices = buildKindChoices(false);
    return choices;
}

int kindChoiceIndex(const QList<FormChoice> &choices, ActionType type)
{
    const QString name = actionTypeName(type);
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].value == name)
            return i;
    return -1;
}

std::vector<FormField> configForm(const Tile &tile, const QList<Deck> &decks) { return formFor(tile, decks, 0); }

QString choiceValue(const FormField &field, int index)
{
    return index >= 0 && index < field.choices.size() ? field.choices[index].value : QString();
}

const FormField *fieldOf(const std::vector<FormField> &form, const std::string &key)
{
    for (const FormField &field : form)
        if (field.key == key)
            return &field;
    return nullptr;
}

QVariantList choicesToVariant(const QList<FormChoice> &choices)
{
    QVariantList out;
    for (const FormChoice &c : choices)
        out.append(QVariantMap{
            {QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}, {QStringLiteral("icon"), c.icon}});
    return out;
}

QVariantList formToVariant(const std::vector<FormField> &form)
{
    QVariantList out;
    for (const FormField &f : form) {
        QVariantMap m{{QStringLiteral("kind"), QString::fromLatin1(kindName(f.kind))},
                      {QStringLiteral("key"), QString::fromStdString(f.key)},
                      {QStringLiteral("label"), f.label},
                      {QStringLiteral("hint"), f.hint},
                      {QStringLiteral("mono"), f.mono},
                      {QStringLiteral("multiline"), f.multiline},
                      {QStringLiteral("text"), f.text},
                      {QStringLiteral("hasValue"), f.hasValue},
                      {QStringLiteral("choices"), choicesToVariant(f.choices)},
                      {QStringLiteral("chosen"), f.chosen}};
        if (f.kind == Kind::hotkey)
            m.insert(QStringLiteral("hotkey"), hotkeyToVariant(f.hotkey));
        if (f.kind == Kind::steps) {
            QVariantList steps;
            for (const FormStep &step : f.steps)
                steps.append(QVariantMap{{QStringLiteral("kindIndex"), step.kindIndex},
                                         {QStringLiteral("fields"), formToVariant(step.fields)}});
            m.insert(QStringLiteral("steps"), steps);
        }
        out.append(m);
    }
    return out;
}

} // namespace orvane::ui
