#include "services/actions/plugins/plugin_manifest.h"

#include "icons.h"
#include "services/actions/plugins/plugin_tile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace orvane::plugins {

namespace {

struct ManifestError {
    QString text;
};

[[noreturn]] void fail(const QString &text) { throw ManifestError{text}; }

QString where(const QString &at, const char *key) { return at.isEmpty() ? QString::fromLatin1(key) : at + u'.' + key; }

const Json *member(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

QString text(const Json &obj, const char *key, const QString &at, bool required)
{
    const Json *value = member(obj, key);
    if (!value) {
        if (required)
            fail(where(at, key) + QStringLiteral(" is missing"));
        return {};
    }
    if (!value->is_string())
        fail(where(at, key) + QStringLiteral(" must be a text"));
    const QString t = toQString(value->get<std::string>());
    if (t.size() > limits::kTextLength)
        fail(where(at, key) + QStringLiteral(" is longer than %1 characters").arg(limits::kTextLength));
    if (required && t.trimmed().isEmpty())
        fail(where(at, key) + QStringLiteral(" is empty"));
    return t;
}

const Json &list(const Json &obj, const char *key, const QString &at, qsizetype most)
{
    static const Json empty = Json::array();
    const Json *value = member(obj, key);
    if (!value)
        return empty;
    if (!value->is_array())
        fail(where(at, key) + QStringLiteral(" must be a list"));
    if (qsizetype(value->size()) > most)
        fail(where(at, key) + QStringLiteral(" has more than %1 entries").arg(most));
    return *value;
}

bool isIconName(const QString &name)
{
    for (const auto &[icon, glyph] : iconGlyphs())
        if (icon == name)
            return true;
    return false;
}

// Ids and keys: what a folder name, a stored key and a JSON key can all be.
bool isName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$"));
    return name.match(text).hasMatch();
}

FieldKind fieldKind(const QString &word, const QString &at)
{
    static const QList<std::pair<const char *, FieldKind>> kinds = {
        {"text", FieldKind::text},     {"number", FieldKind::number}, {"choice", FieldKind::choice},
        {"switch", FieldKind::toggle}, {"secret", FieldKind::secret}, {"keys", FieldKind::hotkey},
    };
    for (const auto &[name, kind] : kinds)
        if (word == QLatin1String(name))
            return kind;
    fail(at + QStringLiteral(".type \"%1\" is not one of text, number, choice, switch, secret, keys").arg(word));
}

// The default a field's kind can hold; null when none is given.
Json fieldDefault(const Json &field, FieldKind kind, const QString &at)
{
    const Json *value = member(field, "default");
    if (!value)
        return nullptr;
    const bool fits = kind == FieldKind::number ? value->is_number_integer()
        : kind == FieldKind::toggle             ? value->is_boolean()
        : kind == FieldKind::secret             ? false // a built-in secret is no secret
                                                : value->is_string();
    if (!fits)
        fail(kind == FieldKind::secret ? at + QStringLiteral(".default is not allowed for a secret")
                                       : at + QStringLiteral(".default has the wrong type for its field"));
    if (value->is_string() && value->get<std::string>().size() > size_t(limits::kTextLength) * 4)
        fail(at + QStringLiteral(".default is too long"));
    return *value;
}

PluginField readField(const Json &field, const QString &at)
{
    if (!field.is_object())
        fail(at + QStringLiteral(" must be an object"));
    PluginField f;
    f.key = text(field, "key", at, true);
    if (!isName(f.key) || isReservedKey(f.key))
        fail(at + QStringLiteral(".key \"%1\" is not a usable key").arg(f.key));
    f.kind = fieldKind(text(field, "type", at, true), at);
    f.label = text(field, "label", at, false);
    if (f.label.isEmpty())
        f.label = f.key;
    f.hint = text(field, "hint", at, false);
    if (const Json *multi = member(field, "multiline")) {
        if (!multi->is_boolean())
            fail(at + QStringLiteral(".multiline must be true or false"));
        f.multiline = multi->get<bool>();
    }
    if (f.kind == FieldKind::choice) {
        const Json &choices = list(field, "choices", at, limits::kChoices);
        if (choices.empty())
            fail(at + QStringLiteral(".choices must list at least one choice"));
        for (size_t i = 0; i < choices.size(); ++i) {
            const QString c = at + QStringLiteral(".choices[%1]").arg(i);
            const Json &choice = choices[i];
            if (choice.is_string()) {
                const QString value = toQString(choice.get<std::string>());
                f.choices.append({value, value});
            } else if (choice.is_object()) {
                const QString value = text(choice, "value", c, true);
                const QString label = text(choice, "label", c, false);
                f.choices.append({value, label.isEmpty() ? value : label});
            } else {
                fail(c + QStringLiteral(" must be a text or an object with value and label"));
            }
        }
    }
    f.defaultValue = fieldDefault(field, f.kind, at);
    return f;
}

QByteArray readPicture(const QString &folder, const QString &name, const QString &at)
{
    // Only a file directly in the plugin's folder: a manifest cannot read elsewhere.
    if (name.contains(u'/') || name.startsWith(u'.'))
        fail(at + QStringLiteral(".icon \"%1\" is neither an icon name nor a picture in the folder").arg(name));
    QFile file(QDir(folder).filePath(name));
    if (!file.exists())
        fail(at + QStringLiteral(".icon \"%1\" is neither an icon name nor a picture in the folder").arg(name));
    if (file.size() > limits::kPictureBytes)
        fail(at + QStringLiteral(".icon \"%1\" is larger than %2 KiB").arg(name).arg(limits::kPictureBytes / 1024));
    if (!file.open(QIODevice::ReadOnly))
        fail(at + QStringLiteral(".icon \"%1\" cannot be read").arg(name));
    return file.read(limits::kPictureBytes);
}

PluginAction readAction(const Json &action, const QString &folder, const QString &at)
{
    if (!action.is_object())
        fail(at + QStringLiteral(" must be an object"));
    PluginAction a;
    a.name = text(action, "name", at, true);
    if (!isName(a.name))
        fail(at + QStringLiteral(".name \"%1\" may hold only letters, digits, '.', '_' and '-'").arg(a.name));
    a.label = text(action, "label", at, false);
    if (a.label.isEmpty())
        a.label = a.name;
    a.description = text(action, "description", at, false);
    a.color = text(action, "color", at, false);
    if (a.color.isEmpty())
        a.color = QStringLiteral("violet");
    const QString icon = text(action, "icon", at, false);
    if (icon.isEmpty() || isIconName(icon))
        a.icon = icon.isEmpty() ? QStringLiteral("zap") : icon;
    else
        a.picture = readPicture(folder, icon, at);
    const Json &fields = list(action, "fields", at, limits::kFields);
    for (size_t i = 0; i < fields.size(); ++i) {
        PluginField f = readField(fields[i], at + QStringLiteral(".fields[%1]").arg(i));
        for (const PluginField &earlier : a.fields)
            if (earlier.key == f.key)
                fail(at + QStringLiteral(".fields: the key \"%1\" appears twice").arg(f.key));
        a.fields.append(std::move(f));
    }
    return a;
}

QStringList readProgram(const Json &manifest, const QString &folder)
{
    const Json *program = member(manifest, "program");
    if (!program)
        fail(QStringLiteral("program is missing"));
    QStringList words;
    if (program->is_string()) {
        words << toQString(program->get<std::string>());
    } else if (program->is_array() && !program->empty() && program->size() <= 32) {
        for (const Json &word : *program) {
            if (!word.is_string())
                fail(QStringLiteral("program must be a text or a list of texts"));
            words << toQString(word.get<std::string>());
        }
    } else {
        fail(QStringLiteral("program must be a text or a list of texts"));
    }
    if (words.first().trimmed().isEmpty())
        fail(QStringLiteral("program is empty"));
    // A program named with a path is the folder's own; a bare name is looked up on PATH.
    if (words.first().contains(u'/')) {
        const QFileInfo file(QDir(folder).absoluteFilePath(words.first()));
        if (!file.isFile())
            fail(QStringLiteral("program \"%1\" is not in the plugin's folder").arg(words.first()));
        if (!file.isExecutable())
            fail(QStringLiteral("program \"%1\" is not executable").arg(words.first()));
        words.first() = file.absoluteFilePath();
    }
    return words;
}

} // namespace

const PluginAction *PluginManifest::action(const QString &actionName) const
{
    for (const PluginAction &a : actions)
        if (a.name == actionName)
            return &a;
    return nullptr;
}

std::variant<PluginManifest, QString> parsePluginManifest(const QByteArray &bytes, const QString &folder)
{
    const std::optional<Json> json = parseJson(bytes);
    if (!json)
        return QStringLiteral("manifest.json is not valid JSON");
    if (!json->is_object())
        return QStringLiteral("manifest.json must hold one object");
    try {
        PluginManifest m;
        m.folder = QDir(folder).absolutePath();
        if (const Json *protocol = member(*json, "protocol")) {
            if (!protocol->is_number_integer() || protocol->get<qint64>() < 1)
                fail(QStringLiteral("protocol must be a whole number"));
            if (protocol->get<qint64>() > kPluginProtocol)
                fail(QStringLiteral("protocol %1 is newer than this Orvane speaks (%2)")
                         .arg(protocol->get<qint64>())
                         .arg(kPluginProtocol));
        }
        m.id = text(*json, "id", {}, true);
        if (!isName(m.id))
            fail(QStringLiteral("id \"%1\" may hold only letters, digits, '.', '_' and '-'").arg(m.id));
        m.name = text(*json, "name", {}, true);
        m.version = text(*json, "version", {}, true);
        m.program = readProgram(*json, m.folder);
        const Json &actions = list(*json, "actions", {}, limits::kActions);
        if (actions.empty())
            fail(QStringLiteral("actions must list at least one action"));
        for (size_t i = 0; i < actions.size(); ++i) {
            PluginAction a = readAction(actions[i], m.folder, QStringLiteral("actions[%1]").arg(i));
            if (m.action(a.name))
                fail(QStringLiteral("actions: the name \"%1\" appears twice").arg(a.name));
            m.actions.append(std::move(a));
        }
        return m;
    } catch (const ManifestError &e) {
        return e.text;
    }
}

std::variant<PluginManifest, QString> readPluginManifest(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("manifest.json")));
    if (!file.exists())
        return QStringLiteral("manifest.json is missing");
    if (file.size() > limits::kManifestBytes)
        return QStringLiteral("manifest.json is larger than %1 KiB").arg(limits::kManifestBytes / 1024);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("manifest.json cannot be read: ") + file.errorString();
    return parsePluginManifest(file.read(limits::kManifestBytes), folder);
}

} // namespace orvane::plugins
