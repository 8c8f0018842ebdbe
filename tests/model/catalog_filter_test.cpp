// What the catalogue palette lists for its tab, search, filter and sort, and the
// geometry of its grid.
#include "catalog/catalog_filter.h"
#include "catalog/catalog_grid.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// An application entry as the scan makes it; modified < 0 leaves the time out.
ActionDef app(const QString &name, bool isSystem, qint64 modified)
{
    // isSystemApp and appModified read these keys back. A missing time and a stored 0 are
    // different input, and the list below has both: Safari has none and Terminal has 0.
    Json config = {{"appName", toStd(name)}, {"appPath", toStd("/apps/" + name)}, {"isSystem", isSystem}};
    if (modified >= 0)
        config["modified"] = modified;
    return {ActionType::openApp, name, "Launch " + name, "appWindow", "blue", config};
}

// Already in scan order (by lower-cased name), as getInstalledAppsSync gives them.
const QList<ActionDef> &apps()
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static const QList<ActionDef> list = {
        app("Calendar", true, 300), app("KeySafe", false, 100), app("notes", true, 500),
        app("Safari", true, -1),    app("SafeNet", false, 200), app("Terminal", false, 0),
    };
    return list;
}

QStringList labelsOf(const QList<ActionDef> &defs)
{
    // Reducing entries to labels lets one comparison check both which entries are listed and their
    // order.
    QStringList labels;
    for (const ActionDef &d : defs)
        labels << d.label;
    return labels;
}

QStringList controlLabels()
{
    QStringList labels;
    for (const ActionDef &d : catalog())
        if (d.type != ActionType::openApp && d.type != ActionType::plugin)
            labels << d.label;
    return labels;
}

QStringList sorted(QStringList labels)
{
    labels.sort();
    return labels;
}

} // namespace

TEST(CatalogFilter, QueryIsTrimmedAndLowerCased)
{
    EXPECT_EQ(catalogQuery(" SAF "), "saf");
    // Tabs and newlines are trimmed like spaces, but the space inside "vol +" stays, since labels
    // contain it.
    EXPECT_EQ(catalogQuery("\tVol +\n"), "vol +");
    EXPECT_EQ(catalogQuery("   "), "");
}

TEST(CatalogFilter, ControlsAreTheCatalogueWithoutLaunchAppOrThePluginEntry)
{
    const QList<ActionDef> controls = catalogControls();
    EXPECT_EQ(controls.size(), 35);
    // The same entries; their order is the groups' (action_groups_test.cpp).
    EXPECT_EQ(sorted(labelsOf(controls)), sorted(controlLabels()));
    EXPECT_FALSE(labelsOf(controls).contains("Launch App"));
}

TEST(CatalogFilter, ListedEntries)
{
    struct Case {
        const char *name;
        CatalogChoice choice;
        QStringList labels;
    };
    const QList<ActionDef> controls = catalogControls();
    const QStringList allControls = labelsOf(controls);
    const Case cases[] = {
        {"apps alphabetically by default", {}, {"Calendar", "KeySafe", "notes", "Safari", "SafeNet", "Terminal"}},
        {"a query matches labels in any case",
         {CatalogTab::Apps, catalogQuery(" SAF ")},
         {"KeySafe", "Safari", "SafeNet"}},
        {"system applications only", {CatalogTab::Apps, {}, AppFilter::System}, {"Calendar", "notes", "Safari"}},
        {"installed applications are the others",
         {CatalogTab::Apps, {}, AppFilter::Installed},
         {"KeySafe", "SafeNet", "Terminal"}},
        {"newest first; unreadable times (0 or absent) last, in name order",
         {CatalogTab::Apps, {}, AppFilter::All, AppSort::Newest},
         {"notes", "Calendar", "SafeNet", "KeySafe", "Safari", "Terminal"}},
        {"oldest first; unreadable times first",
         {CatalogTab::Apps, {}, AppFilter::All, AppSort::Oldest},
         {"Safari", "Terminal", "KeySafe", "SafeNet", "Calendar", "notes"}},
        {"filter, query and sort together",
         {CatalogTab::Apps, "saf", AppFilter::Installed, AppSort::Newest},
         {"SafeNet", "KeySafe"}},
        {"a query nothing matches", {CatalogTab::Apps, "zzz"}, {}},
        {"controls keep their grouped order, whatever the filter and sort",
         {CatalogTab::Controls, {}, AppFilter::System, AppSort::Newest},
         allControls},
        {"controls searched, in their order", {CatalogTab::Controls, "vol"}, {"Vol -", "Vol +"}},
        {"controls never list Launch App", {CatalogTab::Controls, "launch"}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelsOf(filteredCatalog(apps(), controls, c.choice)), c.labels) << c.name;
}

TEST(CatalogFilter, AlphabeticalSortIgnoresCase)
{
    // Out of order on purpose: the sort, not the scan, puts them in place.
    const QList<ActionDef> shuffled = {app("beta", false, 0), app("Alpha", false, 0), app("alpha", false, 0),
                                       app("Gamma", false, 0)};
    // A plain character comparison would put Gamma before alpha and beta. Alpha and alpha are
    // equal once case is ignored, and come out in the order they went in.
    EXPECT_EQ(labelsOf(filteredCatalog(shuffled, {}, {})), (QStringList{"Alpha", "alpha", "beta", "Gamma"}));
}

TEST(CatalogFilter, EntryFieldsReadLeniently)
{
    struct Case {
        const char *name;
        Json config;
        bool isSystem;
        qint64 modified;
    };
    // Values are not converted: the text "true" is not a boolean and 1.5 is not a whole number, so
    // both read as if absent. A config that is not an object must give the same defaults.
    const Case cases[] = {
        {"both set", {{"isSystem", true}, {"modified", 42}}, true, 42},
        {"both absent", Json::object(), false, 0},
        {"mistyped", {{"isSystem", "true"}, {"modified", 1.5}}, false, 0},
        {"not a map", Json::array(), false, 0},
    };
    for (const Case &c : cases) {
        const ActionDef def{ActionType::openApp, "X", "", "appWindow", "blue", c.config};
        EXPECT_EQ(isSystemApp(def), c.isSystem) << c.name;
        EXPECT_EQ(appModified(def), c.modified) << c.name;
    }
}

TEST(CatalogGrid, ColumnsAndCellSizes)
{
    struct Case {
        qreal width;
        int columns;
        qreal cellWidth;
    };
    // The grid takes the fewest columns whose cells stay within 80, with gaps of 12 between them,
    // then shares the width out. At 172 two cells fit exactly (80 + 12 + 80); at 173 a third is
    // needed, and each gets (173 - 24) / 3. At 360 five cells get (360 - 48) / 5 = 62.4.
    const Case cases[] = {
        {0, 1, 0},     // nothing to lay out: still one column
        {-20, 1, 0},   // never a negative size
        {64, 1, 64},   // narrower than one full cell
        {80, 1, 80},   // exactly one full cell
        {81, 2, 34.5}, // one cell would pass 80
        {172, 2, 80},  // two full cells and a gap
        {173, 3, 149.0 / 3},
        {356, 4, 80},
        {360, 5, 62.4},
        {1000, 11, 80}, // eleven full cells exactly
        {1001, 12, 869.0 / 12},
    };
    for (const Case &c : cases) {
        const CatalogGrid grid = catalogGrid(c.width);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_NEAR(grid.cellWidth, c.cellWidth, 1e-9) << c.width;
        // Cells keep a width-to-height ratio of 0.7, so a width of 80 gives a height of about
        // 114.3.
        EXPECT_NEAR(grid.cellHeight, c.cellWidth / 0.7, 1e-9) << c.width;
        EXPECT_LE(grid.cellWidth, kCatalogMaxCellWidth) << c.width;
        // The cells and gaps fill the width.
        if (c.width > 0) {
            // A width of -20 could not meet this sum, since one cell of size 0 adds up to 0; hence
            // the check for a positive width.
            EXPECT_NEAR(grid.columns * grid.cellWidth + (grid.columns - 1) * kCatalogCellSpacing, c.width, 1e-9)
                << c.width;
        }
    }
}
