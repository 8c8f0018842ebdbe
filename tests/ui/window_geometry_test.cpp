// The desktop window's kept size as the next start reads it back: what a stored
// file holds is fitted to the smallest window and the screen, whatever it says.
#include "store/preferences_store.h"
#include "ui/desktop/shell/window_geometry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

TEST(WindowGeometry, WhatWasKeptIsFittedToTheSmallestWindowAndTheScreen)
{
    const QSize smallest(900, 720), screen(1920, 1050);
    struct Case {
        const char *name;
        std::optional<QString> stored;
        QSize size;
        bool maximized;
    };
    const Case cases[] = {
        {"nothing kept", std::nullopt, smallest, false},
        {"as left", R"({"width":1200,"height":800,"maximized":false})", {1200, 800}, false},
        {"maximised", R"({"width":1000,"height":760,"maximized":true})", {1000, 760}, true},
        {"smaller than the smallest", R"({"width":300,"height":200})", smallest, false},
        {"larger than the screen", R"({"width":5000,"height":4000})", screen, false},
        {"beyond any screen", R"({"width":9223372036854775807,"height":-5})", {1920, 720}, false},
        {"texts for numbers", R"({"width":"1200","height":null,"maximized":"yes"})", smallest, false},
        {"not an object", R"([1200,800])", smallest, false},
        {"not JSON", "width=1200", smallest, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        PreferencesStore prefs(dir.path());
        if (c.stored)
            prefs.setStringNow("orvane.desktop.window", *c.stored);
        const ui::WindowGeometry kept = ui::keptWindowGeometry(prefs, smallest, screen);
        EXPECT_EQ(kept.size, c.size);
        EXPECT_EQ(kept.maximized, c.maximized);
    }
}
