// The looks the browser deck is served: each theme's phone frame in every state the
// page draws, as the page puts it together, and the tables it draws faces with.
#include "ui/tiles/deck_themes.h"
#include "ui/tiles/tile_theme_frames.h"
#include "ui/tiles/web_deck_looks.h"

#include <gtest/gtest.h>

using namespace orvane::ui;
using Json = nlohmann::ordered_json;

namespace {

Json served() { return Json::parse(webDeckLooksJson().toStdString()); }

// What the page does: the frame, then the run's state (or "disabled"), the press and
// the picture laid over it.
Json composed(const Json &look, const std::string &state, bool pressed, bool picture)
{
    Json frame = look["frame"];
    const Json states = look["states"];
    for (const auto &[name, on] : {std::pair{state, true}, {"pressed", pressed}, {"picture", picture}})
        if (on && states.contains(name))
            frame.update(states[name]);
    return frame;
}

// Every colour of a frame the page can paint: CSS text or one of the tile's own the
// page has (it has no base tint).
void expectPaintable(const Json &value, const std::string &where)
{
    if (value.is_object() && value.contains("own")) {
        const std::string own = value["own"];
        EXPECT_TRUE(own == "accent" || own == "slot" || own == "nextSlot") << where << ": " << value.dump();
        return;
    }
    if (value.is_structured())
        for (const auto &[key, part] : value.items())
            expectPaintable(part, where);
}

} // namespace

TEST(WebDeckLooks, EveryThemeAndStateComposesToThePhonesFrame)
{
    const Json looks = served()["looks"];
    ASSERT_EQ(looks.size(), deckThemeChoices().size());
    for (const DeckThemeChoice &choice : deckThemeChoices()) {
        const std::string name = choice.value.toStdString();
        ASSERT_TRUE(looks.contains(name)) << name;
        const Json &look = looks[name];
        struct State {
            const char *name; // as the page names it
            orvane::TileRunState run;
            bool disabled;
        };
        for (const State &s : {State{"default", orvane::TileRunState::Idle, false},
                               State{"running", orvane::TileRunState::Running, false},
                               State{"success", orvane::TileRunState::Succeeded, false},
                               State{"failed", orvane::TileRunState::Failed, false},
                               State{"disabled", orvane::TileRunState::Idle, true}}) {
            const char *state = s.name;
            const bool disabled = s.disabled;
            for (bool pressed : {false, true}) {
                if (disabled && pressed)
                    continue; // a dimmed tile takes no touches
                for (bool picture : {false, true}) {
                    const TileFrameState phone{.hasCustomImage = picture,
                                               .pressed = pressed,
                                               .disabled = disabled,
                                               .result = runOutcomeColour(s.run)};
                    const Json direct = webDeckFrameJson(tileThemePlan(choice.theme, phone).frame);
                    const std::string where = name + " " + state + (pressed ? " pressed" : "")
                        + (picture ? " picture" : "");
                    EXPECT_EQ(composed(look, state, pressed, picture), direct) << where;
                    expectPaintable(direct, where);
                }
            }
        }
    }
}

TEST(WebDeckLooks, FramesLayoutsAndSymbolsThePageDraws)
{
    const Json looks = served()["looks"];
    const Json &neon = looks["neon"];
    EXPECT_EQ(neon["frame"]["radius"], 16);
    EXPECT_EQ(neon["frame"]["borderColor"], Json({{"own", "accent"}}));
    EXPECT_EQ(neon["frame"]["shadows"][0]["color"], Json({{"own", "accent"}, {"alpha", 0.6}}));
    EXPECT_EQ(looks["default"]["frame"]["borderColor"], "rgba(255, 255, 255, 0.05)");
    EXPECT_EQ(looks["default"]["states"]["failed"], Json({{"borderColor", "#ef4444"}, {"borderWidth", 3}}));
    EXPECT_EQ(looks["default"]["frame"]["gloss"], "default");
    EXPECT_EQ(looks["neo_brutalism"]["frame"]["fill"], Json({{"own", "slot"}}));
    EXPECT_EQ(looks["neo_brutalism"]["frame"]["pattern"], Json({{"color", "rgba(0, 0, 0, 0.15)"}}));
    EXPECT_EQ(looks["retro"]["frame"]["bevel"],
              Json({{"topLeft", "#ffffff"}, {"bottomRight", "#404040"}, {"width", 3}}));
    EXPECT_EQ(looks["retro"]["symbol"], "rgba(0, 0, 0, 0.87)");
    EXPECT_EQ(looks["streamdeck"]["layout"], "streamDeck");
    EXPECT_EQ(looks["emoji"]["layout"], "emoji");
    EXPECT_EQ(looks["sketch"]["layout"], "symbol");
    EXPECT_FALSE(looks["minimal"]["states"].contains("pressed")) << "a state that changes nothing is left out";
}

TEST(WebDeckLooks, TablesForFacesAndColours)
{
    const Json doc = served();
    ASSERT_EQ(doc["themes"].size(), deckThemeChoices().size());
    EXPECT_EQ(doc["themes"][5], "neo_brutalism");
    EXPECT_EQ(doc["colors"]["ink"], "#2a3450");
    EXPECT_EQ(doc["colors"]["coral"], "#ff6b5a");
    EXPECT_FALSE(doc["colors"].contains("teal")) << "teal is the default, not a named colour";
    EXPECT_EQ(doc["defaultAccent"], "#18d2c2");
    EXPECT_EQ(doc["slotColors"].size(), 8);
    EXPECT_EQ(doc["slotColors"][7], "#0052ff");
    EXPECT_EQ(doc["emoji"]["favorite"], "\u2764\uFE0F");
    EXPECT_EQ(doc["emojiFallback"], "\u2728");
    const Json &toggles = doc["toggles"];
    EXPECT_EQ(toggles.size(), 3);
    EXPECT_EQ(toggles["muteMic"]["on"], Json({{"label", "Unmute Mic"}, {"icon", "micOff"}}));
    EXPECT_EQ(toggles["toggleCamera"]["onUnlessFalse"], true);
    EXPECT_EQ(toggles["toggleRecording"]["on"]["accent"], "#ff6b5a");
    EXPECT_FALSE(toggles["toggleRecording"]["off"].contains("accent"));
}
