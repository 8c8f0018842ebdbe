#include "ui/desktop/inspector/config_form.h"

#include "catalog/action_groups.h"
#include "catalog/catalog.h"
#include "models/command_words.h"
#include "store/tile_edits.h"
#include "ui/desktop/inspector/plugin_form.h"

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

// What the inspector calls each command (the words themselves are the configuration's).
const char *choiceText(MediaCommand command)
{
    switch (command) {
    case MediaCommand::playPause: return "Play / Pause";
    case MediaCommand::next: return "Next track";
    case MediaCommand::previous: return "Previous track";
    }
    return "";
}

const char *choiceText(SystemCommand command)
{
    switch (command) {
    case SystemCommand::sleep: return "Sleep";
    case SystemCommand::lock: return "Lock screen";
    case SystemCommand::screensaver: return "Start screen saver";
    case SystemCommand::toggleDarkMode: return "Toggle dark mode";
    case SystemCommand::emptyTrash: return "Empty trash";
    case SystemCommand::logout: return "Log out";
    case SystemCommand::restart: return "Restart";
    case SystemCommand::shutdown: return "Shut down";
    }
    return "";
}

const char *choiceText(ObsCommand command)
{
    switch (command) {
    case ObsCommand::toggleRecord: return "Start / stop recording";
    case ObsCommand::toggleStream: return "Start / stop streaming";
    case ObsCommand::toggleVirtualCam: return "Start / stop virtual camera";
    case ObsCommand::switchScene: return "Switch scene";
    case ObsCommand::toggleMuteAudio: return "Mute / unmute audio source";
    }
    return "";
}

const char *choiceText(SpotifyCommand command)
{
    switch (command) {
    case SpotifyCommand::playPause: return "Play / Pause";
    case SpotifyCommand::play: return "Play";
    case SpotifyCommand::pause: return "Pause";
    case SpotifyCommand::next: return "Next track";
    case SpotifyCommand::previous: return "Previous track";
    case SpotifyCommand::volumeUp: return "Volume up";
    case SpotifyCommand::volumeDown: return "Volume down";
    case SpotifyCommand::playUri: return "Play a playlist, album or track";
    }
    return "";
}

const char *choiceText(ZoomCommand command)
{
    switch (command) {
    case ZoomCommand::muteMic: return "Mute / unmute microphone";
    case ZoomCommand::toggleVideo: return "Start / stop video";
    case ZoomCommand::shareScreen: return "Share screen";
    case ZoomCommand::leaveMeeting: return "Leave meeting";
    }
    return "";
}

const char *choiceText(DiscordCommand command)
{
    switch (command) {
    case DiscordCommand::muteMic: return "Mute / unmute microphone";
    case DiscordCommand::deafen: return "Deafen / undeafen";
    case DiscordCommand::toggleOverlay: return "Show / hide overlay";
    }
    return "";
}

const char *choiceText(SmartHomeProvider provider)
{
    switch (provider) {
    case SmartHomeProvider::homeAssistant: return "Home Assistant";
    case SmartHomeProvider::ifttt: return "IFTTT";
    case SmartHomeProvider::webhook: return "Webhook (JSON POST)";
    }
    return "";
}

// A secret: it starts empty and only says whether one is stored.
FormField passwordField(const Json &config, std::string key, QString label, QString hint)
{
    FormField f{.kind = Kind::password, .key = std::move(key), .label = std::move(label), .hint = std::move(hint)};
    f.hasValue = !storedText(config, f.key).isEmpty();
    if (f.hasValue)
        f.hint = QStringLiteral("Saved \u2014 type to replace");
    return f;
}

// A text field with a list to pick from beside it (typing stays possible).
FormField suggestField(const Json &config, std::string key, QString label, QString hint, QString suggestions)
{
    FormField f = textField(config, std::move(key), std::move(label), std::move(hint));
    f.kind = Kind::suggest;
    f.suggestions = std::move(suggestions);
    return f;
}

enum class Absent { shown, notShown };

// A choice field over one of the configuration's command tables, in its order.
template<typename Command>
FormField commandField(const Json &config, const CommandWords<Command> &words, QString label,
                       Absent absent = Absent::shown)
{
    QList<FormChoice> choices;
    for (const CommandWord<Command> &entry : words.table)
        choices.append({QString::fromLatin1(entry.word), QString::fromUtf8(choiceText(entry.command)), {}});
    return choiceField(config, words.key, std::move(label), std::move(choices),
                       absent == Absent::shown ? words.absentWord() : QString());
}

// The command a field shows as chosen; none when nothing is.
template<typename Command>
std::optional<Command> chosenCommand(const FormField &field, const CommandWords<Command> &words)
{
    return field.chosen >= 0 ? words.from(choiceValue(field, field.chosen)) : std::nullopt;
}

std::vector<FormField> smartHomeForm(const Json &c)
{
    const SmartHomeProvider provider = kSmartHomeProviders
                                           .from(valueOf(c, kSmartHomeProviders.key)
                                                     ? storedText(c, kSmartHomeProviders.key)
                                                     : kSmartHomeProviders.absentWord())
                                           .value_or(SmartHomeProvider::webhook);
    std::vector<FormField> form{commandField(c, kSmartHomeProviders, QStringLiteral("Provider"))};
    if (provider == SmartHomeProvider::homeAssistant) {
        form.push_back(textField(c, "smartHomeUrl", QStringLiteral("Server URL"),
                                 QStringLiteral("http://homeassistant.local:8123")));
        form.push_back(passwordField(c, "smartHomeToken", QStringLiteral("Access token"),
                                     QStringLiteral("Long-lived access token")));
        form.push_back(textField(c, "smartHomeEntity", QStringLiteral("Entity ID"), QStringLiteral("light.kitchen")));
        form.push_back(
            textField(c, "smartHomeCommand", QStringLiteral("Service"), QStringLiteral("toggle, turn_on or turn_off")));
    } else if (provider == SmartHomeProvider::ifttt) {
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
    case T::media: return {commandField(c, kMediaCommands, QStringLiteral("Media command"), Absent::notShown)};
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
        // Anything else is shown as the default method.
        for (int i = 0; method.chosen < 0 && i < method.choices.size(); ++i)
            if (method.choices[i].value == QLatin1String(kDefaultWebhookMethod))
                method.chosen = i;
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
    case T::systemAction: return {commandField(c, kSystemCommands, QStringLiteral("System command"))};
    case T::obs: {
        std::vector<FormField> form{commandField(c, kObsCommands, QStringLiteral("OBS command"))};
        const auto command = chosenCommand(form.front(), kObsCommands);
        if (command == ObsCommand::switchScene)
            form.push_back(suggestField(c, "obsScene", QStringLiteral("Scene name"), QStringLiteral("Scene"),
                                        QStringLiteral("obsScenes")));
        if (command == ObsCommand::toggleMuteAudio)
            form.push_back(suggestField(c, "obsSource", QStringLiteral("Audio source"), QStringLiteral("Mic/Aux"),
                                        QStringLiteral("obsInputs")));
        // Where OBS listens; empty fields mean OBS's own defaults on this computer.
        form.push_back(textField(c, "obsHost", QStringLiteral("OBS host"), QStringLiteral("127.0.0.1")));
        form.push_back(textField(c, "obsPort", QStringLiteral("OBS port"), QStringLiteral("4455")));
        form.push_back(passwordField(c, "obsPassword", QStringLiteral("OBS password"),
                                     QStringLiteral("Server Password in OBS's WebSocket settings")));
        return form;
    }
    case T::spotify: {
        std::vector<FormField> form{commandField(c, kSpotifyCommands, QStringLiteral("Spotify command"))};
        if (chosenCommand(form.front(), kSpotifyCommands) == SpotifyCommand::playUri)
            form.push_back(textField(c, "spotifyUri", QStringLiteral("Spotify URI"),
                                     QStringLiteral("spotify:playlist:37i9dQZF1DXcBWIGoYBM5M")));
        return form;
    }
    case T::zoom: return {commandField(c, kZoomCommands, QStringLiteral("Zoom command"))};
    case T::discord: return {commandField(c, kDiscordCommands, QStringLiteral("Discord command"))};
    case T::smartHome: return smartHomeForm(c);
    case T::openFolder: {
        FormField f = textField(c, "folderPath", QStringLiteral("Folder"), QStringLiteral("/home"));
        f.kind = Kind::folder;
        return {std::move(f)};
    }
    case T::plugin: return pluginForm(tile);
    default: return {};
    }
}

QList<FormChoice> buildKindChoices(bool withMacro)
{
    QList<FormChoice> out;
    QList<ActionType> seen;
    for (const ActionDef &def : groupedByAction(catalog())) {
        if (seen.contains(def.type) || def.type == ActionType::plugin || (!withMacro && def.type == ActionType::macro))
            continue;
        seen.append(def.type);
        out.append({actionTypeName(def.type), def.type == ActionType::media ? QStringLiteral("Media") : def.label,
                    def.icon, groupTitleOf(def)});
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
    case Kind::toggle: return "toggle";
    case Kind::note: return "note";
    case Kind::suggest: return "suggest";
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
        out.append(QVariantMap{{QStringLiteral("value"), c.value},
                               {QStringLiteral("label"), c.label},
                               {QStringLiteral("icon"), c.icon},
                               {QStringLiteral("group"), c.group}});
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
                      {QStringLiteral("chosen"), f.chosen},
                      {QStringLiteral("suggestions"), f.suggestions}};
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
