// The catalogue palette's model: its choices, rows, pick, and the application
// scan behind it (off the interface thread, retried while empty).
#include "catalog/action_def_json.h"
#include "catalog/catalog_filter.h"
#include "support/temp_applications.h"
#include "support/test_support.h"
#include "ui/desktop/catalog/catalog_model.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using orvane::ui::CatalogModel;

namespace {

// Drives CatalogModel through its setters, as a view would, and reads the outcome back through
// count() and get(). Tests that list applications create TempApplications before the model, since
// the model starts scanning as soon as it exists. The scan ends later, so loadedModel() waits for
// loading() to turn false before a row is read. The two labelsOf() overloads reduce model rows and
// catalogue definitions to label lists that can be compared, order included. Where the scan itself
// matters or should find nothing, a test hands the model its own InstalledAppsSource.
QStringList labelsOf(const CatalogModel &model)
{
    QStringList labels;
    for (int row = 0; row < model.count(); ++row)
        labels << model.get(row).value("label").toString();
    return labels;
}

QStringList labelsOf(const QList<ActionDef> &defs)
{
    // Lets the controls tab be compared with catalogControls() in full, without a second list of
    // labels to keep up to date here.
    QStringList labels;
    for (const ActionDef &d : defs)
        labels << d.label;
    return labels;
}

// A model over the test's applications, their scan finished.
std::unique_ptr<CatalogModel> loadedModel()
{
    auto model = std::make_unique<CatalogModel>();
    // Loading must already be true here: the scan starts with the model, not when a view first
    // asks. EXPECT is used because ASSERT cannot return from a function with a result; after a
    // timeout the test is marked failed but still gets its model.
    EXPECT_TRUE(model->loading());
    EXPECT_TRUE(waitUntil([&] { return !model->loading(); }));
    return model;
}

} // namespace

TEST(CatalogModel, ChoicesShapeTheList)
{
    TempApplications apps;
    // Modified in this order, oldest first.
    const QStringList paths = {apps.addUserApp("Notes"), apps.addUserApp("Safari"), apps.addSystemApp("Calendar"),
                               apps.addUserApp("KeySafe")};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QFile file(paths[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + 60 * i), QFileDevice::FileModificationTime));
    }
    auto model = loadedModel();

    using Tab = CatalogTab;
    struct Step {
        const char *name;
        std::function<void()> act;
        Tab tab;
        QString searchText;
        QString query;
        QStringList labels;
    };
    const QStringList controls = labelsOf(catalogControls());
    const Step steps[] = {
        {"apps first, by name", [] {}, Tab::Apps, "", "", {"Calendar", "KeySafe", "Notes", "Safari"}},
        {"a query with spaces and capitals",
         [&] { model->setSearchText(" SAF "); },
         Tab::Apps,
         " SAF ",
         "saf",
         {"KeySafe", "Safari"}},
        {"compact keeps the query", [&] { model->setCompact(true); }, Tab::Apps, " SAF ", "saf", {"KeySafe", "Safari"}},
        {"controls start with an empty search", [&] { model->setTab(Tab::Controls); }, Tab::Controls, "", "", controls},
        {"controls searched", [&] { model->setSearchText("vol"); }, Tab::Controls, "vol", "vol", {"Vol -", "Vol +"}},
        {"back to apps, search cleared again",
         [&] { model->setTab(Tab::Apps); },
         Tab::Apps,
         "",
         "",
         {"Calendar", "KeySafe", "Notes", "Safari"}},
        {"system applications", [&] { model->setFilter(AppFilter::System); }, Tab::Apps, "", "", {}},
        {"installed applications",
         [&] { model->setFilter(AppFilter::Installed); },
         Tab::Apps,
         "",
         "",
         {"Calendar", "KeySafe", "Notes", "Safari"}},
        {"newest first",
         [&] { model->setSort(AppSort::Newest); },
         Tab::Apps,
         "",
         "",
         {"KeySafe", "Calendar", "Safari", "Notes"}},
        {"oldest first",
         [&] { model->setSort(AppSort::Oldest); },
         Tab::Apps,
         "",
         "",
         {"Notes", "Safari", "Calendar", "KeySafe"}},
        {"searched while sorted",
         [&] { model->setSearchText("a"); },
         Tab::Apps,
         "a",
         "a",
         {"Safari", "Calendar", "KeySafe"}},
        {"alphabetical again",
         [&] {
             model->setSort(AppSort::Alpha);
             model->setSearchText("");
         },
         Tab::Apps,
         "",
         "",
         {"Calendar", "KeySafe", "Notes", "Safari"}},
        {"the same tab again keeps the search",
         [&] {
             model->setSearchText("n");
             model->setTab(Tab::Apps);
         },
         Tab::Apps,
         "n",
         "n",
         {"Calendar", "Notes"}},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(model->tab(), step.tab) << step.name;
        EXPECT_EQ(model->searchText(), step.searchText) << step.name;
        EXPECT_EQ(model->query(), step.query) << step.name;
        EXPECT_EQ(labelsOf(*model), step.labels) << step.name;
    }
    EXPECT_FALSE(controls.contains("Launch App"));
}

TEST(CatalogModel, RowsCarryTheEntry)
{
    TempApplications apps;
    const QString path = apps.addUserApp("Editor");
    auto model = loadedModel();
    ASSERT_EQ(model->count(), 1);
    QVariantMap row = model->get(0);
    EXPECT_EQ(row.value("label").toString(), "Editor");
    EXPECT_EQ(row.value("icon").toString(), "appWindow");
    EXPECT_EQ(row.value("actionType").toString(), "openApp");
    EXPECT_EQ(row.value("appPath").toString(), path);
    EXPECT_EQ(row.value("isSystem").toBool(), false);
    const std::optional<ActionDef> def = actionDefFromJsonText(row.value("actionJson").toString());
    ASSERT_TRUE(def);
    EXPECT_EQ(def->label, "Editor");
    EXPECT_EQ(textOf(def->config, "appPath"), path);

    model->setTab(CatalogTab::Controls);
    const QList<ActionDef> controls = catalogControls();
    for (int i = 0; i < model->count(); ++i) {
        row = model->get(i);
        EXPECT_EQ(row.value("appPath").toString(), "") << i;
        EXPECT_EQ(row.value("icon").toString(), controls[i].icon) << i;
        EXPECT_EQ(row.value("actionJson").toString(), actionDefToJsonText(controls[i])) << i;
    }
}

TEST(CatalogModel, PickingWithoutADrag)
{
    TempApplications apps;
    auto model = loadedModel();
    model->setTab(CatalogTab::Controls);
    QSignalSpy changed(model.get(), &CatalogModel::selectionChanged);

    model->toggleSelection(1);
    EXPECT_EQ(model->selectedActionJson(), actionDefToJsonText(catalogControls()[1]));
    EXPECT_EQ(model->selectedKey(), model->get(1).value("entryKey").toString());
    model->toggleSelection(2); // another entry takes the pick
    EXPECT_EQ(model->selectedActionJson(), actionDefToJsonText(catalogControls()[2]));
    model->toggleSelection(2); // the same one again lets go
    EXPECT_EQ(model->selectedActionJson(), "");

    model->toggleSelection(0);
    model->clearSelection();
    EXPECT_EQ(model->selectedKey(), "");

    // An entry the search hides is no longer picked; one it keeps is.
    model->toggleSelection(0); // "Switch Deck"
    model->setSearchText("switch");
    EXPECT_NE(model->selectedActionJson(), "");
    model->setSearchText("vol");
    EXPECT_EQ(model->selectedActionJson(), "");
    EXPECT_FALSE(changed.isEmpty());
}

TEST(CatalogModel, EmptyScanIsRetriedOnTheNextChange)
{
    struct Retry {
        const char *name;
        std::function<void(CatalogModel &)> act;
    };
    const Retry retries[] = {
        {"a new sort", [](CatalogModel &model) { model.setSort(AppSort::Newest); }},
        {"a new search", [](CatalogModel &model) { model.setSearchText("e"); }},
        {"the other tab", [](CatalogModel &model) { model.setTab(CatalogTab::Controls); }},
        {"the view shown again", [](CatalogModel &model) { model.ensureLoaded(); }},
        {"a new compact flag", [](CatalogModel &model) { model.setCompact(true); }},
    };
    for (const Retry &retry : retries) {
        TempApplications apps; // nothing installed yet
        // The real scan, with no folders watched: only a retry can find the application.
        CatalogModel model(new InstalledAppsSource([] {
                               InstalledAppsSource::Scan scan = installedAppsScan();
                               scan.folders.clear();
                               return scan;
                           }),
                           nullptr);
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); })) << retry.name;
        apps.addUserApp("Editor");
        EXPECT_FALSE(model.loading()) << retry.name; // an empty result does not rescan by itself

        retry.act(model);
        EXPECT_TRUE(model.loading()) << retry.name;
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); })) << retry.name;
        model.setTab(CatalogTab::Apps);
        model.setSearchText("");
        EXPECT_EQ(labelsOf(model), QStringList{"Editor"}) << retry.name;
    }
}

TEST(CatalogModel, GridGeometryForQml)
{
    // An empty scan is enough and nothing waits for it, because the geometry is worked out from
    // the width passed in.
    CatalogModel model(new InstalledAppsSource([] { return InstalledAppsSource::Scan{}; }), nullptr);
    const QVariantMap grid = model.gridGeometry(356);
    // Four cells of 80 and three gaps of 12 fill the width exactly: 320 + 36 = 356. The height
    // follows from a width to height ratio of 0.7, about 114.3.
    EXPECT_EQ(grid.value("columns").toInt(), 4);
    EXPECT_DOUBLE_EQ(grid.value("cellWidth").toDouble(), 80);
    EXPECT_DOUBLE_EQ(grid.value("cellHeight").toDouble(), 80 / 0.7);
    EXPECT_DOUBLE_EQ(grid.value("spacing").toDouble(), 12);
}
