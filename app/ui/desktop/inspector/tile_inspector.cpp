#include "ui/desktop/inspector/tile_inspector.h"

#include "catalog/catalog.h"
#include "logging.h"
#include "store/app_store.h"
#include "store/tile_edits.h"
#include "store/tile_picture.h"
#include "ui/tiles/button_sounds.h"
#include "ui/tiles/tile_image_cache.h"
#include "ui/tiles/tile_image_key.h"
#include "ui/desktop/inspector/config_form.h"
#include "ui/desktop/inspector/plugin_form.h"
#include "services/actions/plugins/installed_plugins.h"
#include "services/actions/plugins/plugin_tile.h"
#include "ui/bridge/store_bridge.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QRegularExpression>

namespace orvane::ui {

namespace {

const QStringList kColorNames = {QStringLiteral("ink"),   QStringLiteral("red"),    QStringLiteral("orange"),
                                 QStringLiteral("amber"), QStringLiteral("green"),  QStringLiteral("teal"),
                                 QStringLiteral("blue"),  QStringLiteral("violet"), QStringLiteral("pink")};

const char *const kHotkeyFlags[] = {"hotkeyCmd", "hotkeyShift", "hotkeyOpt", "hotkeyCtrl"};

std::optional<Tile> findTile(const AppStore &store, const QString &deckId, const QString &tileId)
{
    const Deck *deck = store.findDeck(deckId);
    if (!deck)
        return std::nullopt;
    for (const Tile &tile : deck->tiles)
        if (tile.id == tileId)
            return tile;
    return std::nullopt;
}

// The form the edit is made in: the tile's own, or the nested one of macro step `step`.
std::vector<FormField> formAt(const Tile &tile, int step, const QList<Deck> &decks)
{
    if (step < 0)
        return configForm(tile, decks);
    const Json steps = macroSteps(tile.actionConfig);
    if (size_t(step) >= steps.size())
        return {};
    return configForm(stepTile(steps[size_t(step)]), decks);
}

QCoro::Task<> runTestAndReport(QPointer<TileInspector> inspector, QPointer<AppStore> store, QString deckId,
                               QString tileId, std::function<void(const RunAnswer &)> report)
{
    try {
        const RunAnswer answer = co_await store->testRun(deckId, tileId);
        if (inspector)
            report(answer);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Test run failed: ") + QString::fromUtf8(e.what());
        if (inspector)
            report(RunAnswer{QStringLiteral("Execution error: ") + QString::fromUtf8(e.what()),
                             QStringLiteral("failed"), tileId});
    }
}

} // namespace

TileInspector::TileInspector(QObject *parent) : QObject(parent) {}

void TileInspector::setBridge(StoreBridge *bridge)
{
    if (!m_follower.follow(bridge, this, &TileInspector::refresh))
        return;
    Q_EMIT bridgeChanged();
    refresh();
}

void TileInspector::setDeckId(const QString &deckId)
{
    if (m_deckId == deckId)
        return;
    m_deckId = deckId;
    Q_EMIT selectionChanged();
    refresh();
}

void TileInspector::setTileId(const QString &tileId)
{
    if (m_tileId == tileId)
        return;
    m_tileId = tileId;
    ++m_testRun;
    setTest(TileRunState::Idle, {});
    setImageError({});
    Q_EMIT selectionChanged();
    refresh();
}

void TileInspector::refresh()
{
    AppStore *s = m_follower.store();
    const std::optional<Tile> tile = s ? findTile(*s, m_deckId, m_tileId) : std::nullopt;
    if (tile != m_tile) {
        // An outcome is about the kind it ran: an OBS error has no place under a smart-home tile.
        if (tile && m_tile && tile->actionType != m_tile->actionType) {
            ++m_testRun;
            setTest(TileRunState::Idle, {});
        }
        m_tile = tile;
        Q_EMIT tileChanged();
    }
    const QVariantList form = m_tile ? formToVariant(configForm(*m_tile, s->decks)) : QVariantList();
    if (form != m_form) {
        m_form = form;
        Q_EMIT formChanged();
    }
}

void TileInspector::store(const Tile &edited, const QString &coalesceKey, bool quietForm)
{
    if (!m_follower.store() || !m_tile || edited == *m_tile)
        return;
    if (quietForm)
        m_form = formToVariant(configForm(edited, m_follower.store()->decks));
    m_follower.bridge()->editTile(m_deckId, edited, coalesceKey);
}

int TileInspector::kindIndex() const
{
    return m_tile ? kindChoiceIndex(orvane::ui::kindChoices(), m_tile->actionType) : -1;
}

QString TileInspector::kindText() const
{
    if (!m_tile || m_tile->actionType != ActionType::plugin)
        return QStringLiteral("Choose\u2026");
    const QString id = plugins::pluginIdOf(*m_tile);
    const plugins::PluginManifest *plugin = plugins::installedPlugins().find(id);
    return QStringLiteral("Plugin: ") + (plugin ? plugin->name : id);
}

int TileInspector::soundIndex() const
{
    const QString sound = m_tile ? m_tile->sound.value_or(QString()) : QString();
    const QList<SoundChoice> &choices = orvane::ui::soundChoices();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].value == sound)
            return i;
    return -1;
}

bool TileInspector::hasCustomImage() const
{
    return m_tile && m_tile->actionConfig.is_object() && m_tile->actionConfig.contains(kCustomImageKey);
}

QString TileInspector::customImageSource() const
{
    const std::string_view image = m_tile ? customImageText(*m_tile) : std::string_view();
    return image.empty() ? QString() : tileImageSource(TileImageCache::forProcess()->add(image));
}

QUrl TileInspector::picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(pictures).exists() ? pictures : QDir::homePath());
}

QStringList TileInspector::pictureFilters()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("All files (*)")};
}

QVariantList TileInspector::kindChoices() const { return choicesToVariant(orvane::ui::kindChoices()); }

QVariantList TileInspector::stepKindChoices() const { return choicesToVariant(orvane::ui::stepKindChoices()); }

QVariantList TileInspector::soundChoices() const
{
    QVariantList out;
    for (const SoundChoice &c : orvane::ui::soundChoices())
        out.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}});
    return out;
}

QStringList TileInspector::iconChoices() const { return orvane::iconChoices(); }

QStringList TileInspector::colorNames() const { return kColorNames; }

void TileInspector::setLabel(const QString &label)
{
    if (m_tile)
        store(m_tile->copyWith({.label = label}), QStringLiteral("label:") + m_tileId);
}

void TileInspector::setColorName(const QString &name)
{
    if (m_tile && kColorNames.contains(name))
        store(m_tile->copyWith({.color = name}), {});
}

bool TileInspector::setCustomColor(const QString &hex)
{
    static const QRegularExpression sixDigits(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!m_tile || !sixDigits.match(hex).hasMatch())
        return false;
    store(m_tile->copyWith({.color = hex.toUpper()}), {});
    return true;
}

void TileInspector::setIcon(const QString &name)
{
    if (m_tile && orvane::iconChoices().contains(name))
        store(m_tile->copyWith({.icon = name}), {});
}

QUrl TileInspector::chooseSound(int index)
{
    const QList<SoundChoice> &choices = orvane::ui::soundChoices();
    if (!m_tile || index < 0 || index >= choices.size())
        return {};
    const QString value = choices[index].value;
    const std::optional<QString> sound = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    store(m_tile->copyWith({.sound = sound}), {});
    return soundUrl(value);
}

void TileInspector::chooseKind(int index)
{
    const QList<FormChoice> &choices = orvane::ui::kindChoices();
    if (!m_tile || index < 0 || index >= choices.size())
        return;
    const ActionType type = actionTypeFromString(choices[index].value);
    if (type != m_tile->actionType)
        store(withActionType(*m_tile, type), {});
}

void TileInspector::setRequiresConfirmation(bool ask)
{
    if (m_tile)
        store(m_tile->copyWith({.requiresConfirmation = ask}), {});
}

void TileInspector::editConfig(int step, const std::string &key, Json value, bool quietForm)
{
    if (!m_tile)
        return;
    const QString coalesceKey =
        QStringLiteral("config:%1:%2:%3").arg(m_tileId).arg(step).arg(QString::fromStdString(key));
    if (step < 0) {
        store(withConfigValue(*m_tile, key, std::move(value)), coalesceKey, quietForm);
        return;
    }
    const Json steps = macroSteps(m_tile->actionConfig);
    if (size_t(step) >= steps.size())
        return;
    const Tile edited = withConfigValue(stepTile(steps[size_t(step)]), key, std::move(value));
    store(withConfigValue(*m_tile, "actions", stepsWithConfig(steps, step, edited.actionConfig)), coalesceKey,
          quietForm);
}

void TileInspector::editText(int step, const QString &key, const QString &text)
{
    editConfig(step, toStd(key), toStd(text), /*quietForm=*/true);
}

void TileInspector::editNumber(int step, const QString &key, const QString &text)
{
    editConfig(step, toStd(key), wholeNumberOrZero(text), /*quietForm=*/true);
}

void TileInspector::editChoice(int step, const QString &key, int index)
{
    if (!m_tile || !m_follower.store())
        return;
    const std::vector<FormField> form = formAt(*m_tile, step, m_follower.store()->decks);
    const FormField *field = fieldOf(form, toStd(key));
    if (!field || field->kind != FormField::Kind::choice || index < 0 || index >= field->choices.size())
        return;
    editConfig(step, field->key, toStd(choiceValue(*field, index)), /*quietForm=*/false);
}

void TileInspector::editValues(int step, const QVariantMap &values)
{
    if (!m_tile)
        return;
    // Only the hotkey's keys, each with the type the executor reads.
    Tile edited = step < 0 ? *m_tile : Tile{};
    Json steps;
    if (step >= 0) {
        steps = macroSteps(m_tile->actionConfig);
        if (size_t(step) >= steps.size())
            return;
        edited = stepTile(steps[size_t(step)]);
    }
    if (values.contains(QStringLiteral("hotkeyKey")))
        edited = withConfigValue(edited, "hotkeyKey", toStd(values.value(QStringLiteral("hotkeyKey")).toString()));
    for (const char *flag : kHotkeyFlags)
        if (values.contains(QLatin1String(flag)))
            edited = withConfigValue(edited, flag, values.value(QLatin1String(flag)).toBool());
    if (step < 0)
        store(edited, {});
    else
        store(withConfigValue(*m_tile, "actions", stepsWithConfig(steps, step, edited.actionConfig)), {});
}

void TileInspector::editHotkey(int step, const QString &key, const QVariantMap &values)
{
    if (key == QLatin1String("hotkeyKey")) {
        editValues(step, values);
        return;
    }
    // A plugin's combination field holds one text; a toggle sends only its own key.
    const FormField *field = nullptr;
    const std::vector<FormField> form = m_tile ? formAt(*m_tile, step, {}) : std::vector<FormField>{};
    field = fieldOf(form, toStd(key));
    if (!field || field->kind != FormField::Kind::hotkey)
        return;
    QVariantMap merged;
    for (const auto &[name, value] : field->hotkey.items())
        merged.insert(toQString(name), value.is_boolean() ? QVariant(value.get<bool>()) : QVariant(anyToText(value)));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        merged.insert(it.key(), it.value());
    editConfig(step, field->key, toStd(combinationFromHotkey(merged)), /*quietForm=*/false);
}

void TileInspector::editSwitch(int step, const QString &key, bool on)
{
    editConfig(step, toStd(key), on, /*quietForm=*/false);
}

void TileInspector::editFolder(int step, const QString &key, const QUrl &folder)
{
    const QString path = folder.toLocalFile();
    if (!path.isEmpty())
        editConfig(step, toStd(key), toStd(path), /*quietForm=*/false);
}

void TileInspector::setStepKind(int step, int kindIndex)
{
    const QList<FormChoice> &choices = orvane::ui::stepKindChoices();
    if (!m_tile || kindIndex < 0 || kindIndex >= choices.size())
        return;
    const Json steps = macroSteps(m_tile->actionConfig);
    if (step < 0 || size_t(step) >= steps.size()
        || stepType(steps[size_t(step)]) == actionTypeFromString(choices[kindIndex].value))
        return;
    store(
        withConfigValue(*m_tile, "actions", stepsWithKind(steps, step, actionTypeFromString(choices[kindIndex].value))),
        {});
}

void TileInspector::removeStep(int step)
{
    if (m_tile)
        store(withConfigValue(*m_tile, "actions", stepsWithout(macroSteps(m_tile->actionConfig), step)), {});
}

void TileInspector::addStep()
{
    if (m_tile)
        store(withConfigValue(*m_tile, "actions", stepsWithNewStep(macroSteps(m_tile->actionConfig))), {});
}

void TileInspector::uploadImage(const QUrl &file)
{
    const QString path = file.toLocalFile();
    if (!m_tile || path.isEmpty())
        return;
    const TilePicture picture = readTilePicture(path);
    if (!picture.ok()) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error picking image: ") + picture.error;
        setImageError(picture.error);
        return;
    }
    setImageError({});
    store(m_tile->copyWith({.actionConfig = withCustomImage(m_tile->actionConfig, picture.bytes)}), {});
}

void TileInspector::useDownloadedImage(const QByteArray &bytes)
{
    if (!m_tile)
        return;
    if (bytes.size() > TilePictureLimits::kMaxBytes) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error fetching Giphy: ") + kPictureTooLarge;
        setImageError(kPictureTooLarge);
        return;
    }
    setImageError({});
    store(m_tile->copyWith({.actionConfig = withCustomImage(m_tile->actionConfig, bytes)}), {});
}

void TileInspector::removeCustomImage()
{
    if (m_tile)
        store(withoutCustomImage(*m_tile), {});
}

void TileInspector::removeTile()
{
    if (m_follower.bridge() && m_tile)
        m_follower.bridge()->deleteTile(m_deckId, m_tileId);
}

Json TileInspector::configAt(int step) const
{
    if (!m_tile)
        return Json::object();
    if (step < 0)
        return m_tile->actionConfig;
    const Json steps = macroSteps(m_tile->actionConfig);
    return size_t(step) < steps.size() ? stepTile(steps[size_t(step)]).actionConfig : Json::object();
}

void TileInspector::runTest()
{
    AppStore *s = m_follower.store();
    if (!s || !m_tile || m_testStatus == TileRunState::Running)
        return;
    const int run = ++m_testRun;
    setTest(TileRunState::Running, QStringLiteral("Running\u2026"));
    QPointer<TileInspector> self(this);
    runTestAndReport(self, s, m_deckId, m_tileId, [self, run](const RunAnswer &answer) {
        if (self && self->m_testRun == run)
            self->setTest(finishedRunState(answer.status), answer.message);
    });
}

void TileInspector::setImageError(const QString &error)
{
    if (m_imageError == error)
        return;
    m_imageError = error;
    Q_EMIT imageErrorChanged();
}

void TileInspector::setTest(TileRunState status, const QString &message)
{
    if (m_testStatus == status && m_testMessage == message)
        return;
    m_testStatus = status;
    m_testMessage = message;
    Q_EMIT testChanged();
}

} // namespace orvane::ui
