/*
 * Checks that label texts come from the string table and not from the layout files. Two tests read
 * the JSON directly: a shared walk hands them each node of the shipped layouts, and they collect
 * what breaks the rule, with no scene needed. The third builds two real panels over a few table
 * rows and reads the finished labels back by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelMessage.h"
#include "ui/PanelWin.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A file that cannot be opened leaves a stream with nothing to read, on which parse throws, so a
// missing file fails the test instead of passing as an empty document.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// Walks every node of every shipped layout.
template <class Visit>
void EachLayoutNode(Visit&& visit) {
    // A std::function, because the lambda has to call itself by name. It holds walk and visit by
    // reference, which is enough as it runs only inside this call.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                    const std::string& path) {
        visit(node, path);
        if (auto children = node.find("children"); children != node.end())
            for (const auto& child : *children)
                walk(child, path + "/" + child.value("name", std::string("?")));
    };
    // Looks at the folder's own entries only; a layout in a subfolder would not be checked.
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "Layouts")) {
        if (entry.path().extension() != ".json") continue;
        Json root = ReadJson(entry.path());
        walk(root, entry.path().stem().string());
    }
}

TEST(LayoutTexts, NoLayoutWritesAText) {
    std::vector<std::string> written;
    EachLayoutNode([&](const Json& node, const std::string& path) {
        if (auto t = node.find("text"); t != node.end() && !t->value("text", std::string()).empty())
            written.push_back(path + ": " + t->value("text", std::string()));
        if (auto r = node.find("rich");
            r != node.end() && !r->value("markup", std::string()).empty())
            written.push_back(path + ": " + r->value("markup", std::string()));
    });
    for (const auto& w : written)
        ADD_FAILURE() << w << " (name a string id in the label's fields: \"_text\")";
}

TEST(LayoutTexts, EveryNamedTextIsInTheStringTable) {
    std::set<int> ids;
    const Json strings = ReadJson(AssetsDir() / "Tables" / "local.json");
    for (const auto& row : strings.at("Table")) ids.insert(row.at("id").get<int>());
    int named = 0;
    EachLayoutNode([&](const Json& node, const std::string& path) {
        auto fields = node.find("fields");
        if (fields == node.end() || !fields->contains(LayoutTextField)) return;
        ++named;
        const Json& id = fields->at(LayoutTextField);
        // ASSERT_TRUE returns from this lambda only, so get<int> below is not reached for a bad id
        // while the walk goes on to the next node.
        ASSERT_TRUE(id.is_number_integer()) << path;
        EXPECT_TRUE(ids.count(id.get<int>())) << path << ": no string " << id;
        EXPECT_TRUE(node.contains("text") || node.contains("rich")) << path << " is no label";
    });
    // Without this the test would pass if the walk found no named text at all.
    EXPECT_GT(named, 10);
}

class LayoutTextsPanels : public PopupFixture {
  protected:
    LayoutTextsPanels() {
        tables.String(69, "返回")
            .String(71, "无尽模式")
            .String(72, "无尽的提示")
            .String(73, "取消")
            .String(74, "确定");
    }
};

TEST_F(LayoutTextsPanels, ThePopupsFillTheirFixedLabelsFromTheStringTable) {
    Begin(OneMark(101), false);
    auto win = Build<PanelWin>("PanelWin");
    auto message = Build<PanelMessage>("PanelMessage");
    EXPECT_EQ(Text("PanelWin/frame/buttons/close/text"), "返回");
    EXPECT_EQ(Text("PanelWin/frame/buttons/endless/text"), "无尽模式");
    EXPECT_EQ(Text("PanelWin/frame/endlessTip"), "无尽的提示");
    EXPECT_EQ(Text("PanelMessage/box/content/no/text"), "取消");
    EXPECT_EQ(Text("PanelMessage/box/content/yes/text"), "确定");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
