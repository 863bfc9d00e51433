// Every layout reads and takes a finger: no text a player reads is set (or shrinks) below 28
// units (a rarity badge's character neither), and every button is at least 88 by 88 units. The
// developer panel is the one layout no player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr float SmallestText = 28;
constexpr float SmallestTarget = 88;

// Texts that stay smaller on purpose, each with the place that shows it in full.
const std::set<std::string> SmallOnPurpose = {
    // The offer card is a third of the screen wide and holds the longest descriptions only
    // smaller; a tap on the card opens the detail page with the same text at 30.
    "PanelChoose/bkg/list/card/desc",
    // A cell's coins fly in a pill a cell wide, beside its neighbours' pills: only sums of five
    // digits shrink, for the moment they fly; the turn's total shows them at 40.
    "PanelCoin/turn/dest/fly/text",
};

struct Vec {
    float x = 0, y = 0;
};

Vec Pair(const Json& node, const char* key, Vec fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() < 2) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

class LayoutReach : public ::testing::Test {
  protected:
    // `size` is the node's own size in units, worked out from its parent's.
    void Walk(const Json& node, const std::string& parent, Vec size) {
        const std::string path =
            (parent.empty() ? "" : parent + "/") + node.value("name", std::string("?"));
        for (const char* kind : {"text", "rich"}) {
            auto label = node.find(kind);
            if (label == node.end() || SmallOnPurpose.count(path)) continue;
            const float fontSize = label->value("size", 32.0f);
            const float minSize = label->value("minSize", 0.0f);
            ++texts;
            if (fontSize < SmallestText || (minSize > 0 && minSize < SmallestText))
                small.push_back(path + ": size " + std::to_string(fontSize) + ", shrinks to " +
                                std::to_string(minSize));
        }
        // A rarity badge is one character drawn on a round badge, about half its height.
        if (auto image = node.find("image");
            image != node.end() && image->value("sprite", std::string()).starts_with("rare_")) {
            ++badges;
            if (size.y < 2 * SmallestText)
                small.push_back(path + ": a rarity badge " + std::to_string(size.y) + " high");
        }
        if (node.contains("button")) {
            ++buttons;
            if (size.x < SmallestTarget || size.y < SmallestTarget)
                tight.push_back(path + ": " + std::to_string(size.x) + " by " +
                                std::to_string(size.y));
        }
        auto children = node.find("children");
        if (children == node.end()) return;
        // A row or grid layout gives its children one cell size.
        Vec cell{-1, -1};
        if (auto fields = node.find("fields"); fields != node.end())
            if (auto layout = fields->find("layout"); layout != fields->end())
                cell = Pair(*layout, "cell", cell);
        for (const auto& child : *children) {
            const Vec anchorMin = Pair(child, "anchorMin", {0.5f, 0.5f});
            const Vec anchorMax = Pair(child, "anchorMax", {0.5f, 0.5f});
            const Vec delta = Pair(child, "size", {100, 100});
            Vec own{size.x * (anchorMax.x - anchorMin.x) + delta.x,
                    size.y * (anchorMax.y - anchorMin.y) + delta.y};
            if (cell.x > 0) own = cell;
            Walk(child, path, own);
        }
    }

    int texts = 0, buttons = 0, badges = 0;
    std::vector<std::string> small, tight;
};

TEST_F(LayoutReach, EveryTextReadsAndEveryButtonTakesAFinger) {
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "Layouts")) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "PanelDebug") continue;
        std::ifstream in(entry.path());
        const Json root = Json::parse(in);
        // A layout's root spans the screen.
        Walk(root, {}, {LogicalWidth, LogicalHeight});
    }
    EXPECT_GT(texts, 50) << "the walk found the labels";
    EXPECT_GT(buttons, 20) << "and the buttons";
    EXPECT_GE(badges, 2) << "and the rarity badges";
    for (const auto& s : small) ADD_FAILURE() << s << ": below " << SmallestText << " units";
    for (const auto& t : tight) ADD_FAILURE() << t << ": below " << SmallestTarget << " units";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
