#include "ui/tiles/web_deck_looks.h"

#include "models/action_type.h"
#include "ui/common/theme.h"
#include "ui/tiles/deck_themes.h"
#include "ui/tiles/tile_emoji.h"
#include "ui/tiles/tile_face.h"
#include "ui/tiles/tile_theme_frames.h"

namespace orvane::ui {

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString &value) { return value.toStdString(); }

std::string css(const QColor &colour)
{
    if (colour.alpha() == 255)
        return text(colour.name(QColor::HexRgb));
    return text(QStringLiteral("rgba(%1, %2, %3, %4)")
                    .arg(colour.red())
                    .arg(colour.green())
                    .arg(colour.blue())
                    .arg(QString::number(colour.alphaF(), 'g', 4)));
}

Json paintJson(const TilePaint &paint)
{
    const char *own = "accent";
    switch (paint.source) {
    case TilePaint::Source::Fixed: return css(paint.fixed);
    case TilePaint::Source::Accent: break;
    case TilePaint::Source::Base: own = "base"; break;
    case TilePaint::Source::Slot: own = "slot"; break;
    case TilePaint::Source::NextSlot: own = "nextSlot"; break;
    }
    Json colour = {{"own", own}};
    if (paint.alpha)
        colour["alpha"] = *paint.alpha;
    return colour;
}

const char *layoutName(TileFaceLayout layout)
{
    switch (layout) {
    case TileFaceLayout::Emoji: return "emoji";
    case TileFaceLayout::StreamDeck: return "streamDeck";
    case TileFaceLayout::Symbol: break;
    }
    return "symbol";
}

// The members of `changed` that differ from `rest`.
Json changes(const Json &rest, const Json &changed)
{
    Json out = Json::object();
    for (const auto &[key, value] : changed.items())
        if (rest.value(key, Json()) != value)
            out[key] = value;
    return out;
}

// The states that change something, each with its changes.
Json statesOf(const Json &rest, const std::initializer_list<std::pair<const char *, Json>> &states)
{
    Json out = Json::object();
    for (const auto &[name, frame] : states)
        if (Json changed = changes(rest, frame); !changed.empty())
            out[name] = std::move(changed);
    return out;
}

Json themeLook(DeckTheme theme)
{
    const auto frame = [theme](const TileFrameState &state) {
        return webDeckFrameJson(tileThemePlan(theme, state).frame);
    };
    const TileThemePlan rest = tileThemePlan(theme, {});
    const Json restFrame = webDeckFrameJson(rest.frame);
    return {
        {"layout", layoutName(rest.layout)},
        {"symbol", paintJson(rest.symbol)},
        {"frame", restFrame},
        {"states",
         statesOf(restFrame,
                  {
                      {"success", frame({.result = runOutcomeColour(TileRunState::Succeeded)})},
                      {"failed", frame({.result = runOutcomeColour(TileRunState::Failed)})},
                      {"disabled", frame({.disabled = true})},
                      {"pressed", frame({.pressed = true})},
                      {"picture", frame({.hasCustomImage = true})},
                  })},
    };
}

Json toggleFaces()
{
    Json toggles = Json::object();
    for (ActionType type : allActionTypes()) {
        const std::optional<ToggleFace> face = toggleFace(type);
        if (!face)
            continue;
        Json on = {{"label", text(face->onLabel)}, {"icon", text(face->onIcon)}};
        if (face->coralWhileOn)
            on["accent"] = css(QColor::fromRgba(brand::coral));
        toggles[text(actionTypeName(type))] = {
            {"onUnlessFalse", face->onUnlessFalse},
            {"on", on},
            {"off", {{"label", text(face->offLabel)}, {"icon", text(face->offIcon)}}},
        };
    }
    return toggles;
}

} // namespace

Json webDeckFrameJson(const TileFramePlan &plan)
{
    Json shadows = Json::array();
    for (const auto &shadow : plan.shadows)
        shadows.push_back({{"color", paintJson(shadow.color)},
                           {"x", shadow.offset.x()},
                           {"y", shadow.offset.y()},
                           {"blur", shadow.blur},
                           {"spread", shadow.spread}});
    Json gradient;
    if (plan.gradient)
        gradient = Json::array({paintJson(plan.gradient->first), paintJson(plan.gradient->second)});
    Json bevel;
    if (plan.bevel)
        bevel = {{"topLeft", paintJson(plan.bevel->topLeft)},
                 {"bottomRight", paintJson(plan.bevel->bottomRight)},
                 {"width", plan.bevel->width}};
    Json pattern;
    if (plan.patternKind)
        pattern = {{"color", paintJson(plan.patternColor)}};
    return {
        {"radius", plan.radius},
        {"fill", paintJson(plan.fill)},
        {"gradient", gradient},
        {"borderColor", paintJson(plan.borderColor)},
        {"borderWidth", plan.borderWidth},
        {"shadows", shadows},
        {"bevel", bevel},
        {"pattern", pattern},
        {"gloss", text(tileGlossName(plan.gloss))},
    };
}

QByteArray webDeckLooksJson()
{
    Json themes = Json::array();
    Json looks = Json::object();
    for (const DeckThemeChoice &choice : deckThemeChoices()) {
        themes.push_back(text(choice.value));
        looks[text(choice.value)] = themeLook(choice.theme);
    }
    Json colours = Json::object();
    for (const QString &name : tileColourNames())
        colours[text(name)] = css(ovTile(name).background);
    Json slotColours = Json::array();
    for (const QColor &colour : neoBrutalismPalette())
        slotColours.push_back(css(colour));
    Json emoji = Json::object();
    for (const auto &[icon, shown] : tileEmojiTable())
        emoji[text(icon)] = text(shown);
    const Json document = {
        {"themes", themes},          {"colors", colours}, {"defaultAccent", css(ovTile(QString()).background)},
        {"slotColors", slotColours}, {"emoji", emoji},    {"emojiFallback", text(tileEmojiFallback())},
        {"toggles", toggleFaces()},  {"looks", looks},
    };
    return QByteArray::fromStdString(document.dump());
}

} // namespace orvane::ui
