#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ui/Contrast.h"
#include "engine/ui/RichMarkup.h"
#include "engine/ui/UiTextInput.h"

// Every text of every layout must read at 4.5:1 (WCAG contrast) or better against the colour it
// sits on: the faces of the sprites and plain rectangles of its own node and its ancestors,
// painted in order over the play screen's background. Sprite faces come from the sheet's
// generated "UI Atlas.faces.json" (the lightest and darkest colour under a centred label).

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr double MinContrast = ReadableContrast;

struct Rgb {
    double r = 1, g = 1, b = 1;
};

double Contrast(Rgb a, Rgb b) {
    const auto opaque = [](Rgb c) {
        return Color{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1};
    };
    return ContrastRatio(opaque(a), opaque(b));
}

Rgb Over(Rgb top, double alpha, Rgb below) {
    return {top.r * alpha + below.r * (1 - alpha), top.g * alpha + below.g * (1 - alpha),
            top.b * alpha + below.b * (1 - alpha)};
}

Rgb Tint(Rgb face, Rgb tint) {
    return {face.r * tint.r, face.g * tint.g, face.b * tint.b};
}

Rgb FromColor(const Color& c) {
    return {c.r, c.g, c.b};
}

// The range of colours a label may sit on; `unknown` names a sprite without a face colour.
struct Ground {
    Rgb light, dark;
    std::string unknown;
};

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Json::parse(in);
}

// A layout colour: [r, g, b(, a)] or "#RRGGBB[AA]"; white when absent.
Color ColorOf(const Json& owner) {
    Color c;
    auto it = owner.find("color");
    if (it == owner.end()) return c;
    if (it->is_string()) {
        ParseHexColor(it->get<std::string>(), c);
    } else if (it->is_array() && it->size() >= 3) {
        c = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
             it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
    return c;
}

Rgb Hex(const std::string& text) {
    Color c;
    ParseHexColor(text, c);
    return FromColor(c);
}

class Faces {
  public:
    Faces() {
        Json j = ReadJson(AssetsDir() / "UI" / "UI Atlas.faces.json");
        for (const auto& [name, pair] : j.at("faces").items())
            _faces[name] = {
                Hex(pair.at(0).get<std::string>()), Hex(pair.at(1).get<std::string>()), {}};
    }
    // nullptr for a sprite the sheet lacks. Symbol pictures (numeric names) sit on light tiles.
    const Ground* Find(const std::string& sprite) const {
        static const Ground SymbolTile{Hex("#ffffff"), Hex("#e4e4e4"), {}};
        if (!sprite.empty() && std::all_of(sprite.begin(), sprite.end(), ::isdigit))
            return &SymbolTile;
        auto it = _faces.find(sprite);
        return it == _faces.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Ground> _faces;
};

struct Finding {
    std::string where;
    double ratio;
};

class LayoutContrastTest : public ::testing::Test {
  protected:
    // Walks one layout: every text and rich label against what lies under it.
    void Walk(const Json& node, const std::string& parent, Ground under) {
        const std::string path =
            (parent.empty() ? "" : parent + "/") + node.value("name", std::string("?"));
        if (auto image = node.find("image"); image != node.end())
            under = Paint(*image, path, under);
        if (auto text = node.find("text"); text != node.end()) {
            Check(path, ColorOf(*text), under);
            // An empty field shows its hint in the same colour, fainter.
            if (node.contains("input")) {
                Color hint = ColorOf(*text);
                hint.a *= UiTextInput::PlaceholderOpacity;
                Check(path + " placeholder", hint, under);
            }
            // Colours the panel switches the label to (the endless sign, say).
            if (auto fields = node.find("fields"); fields != node.end())
                for (const auto& [key, value] : fields->items())
                    if (key.ends_with("Color"))
                        Check(path + " " + key, ColorOf(Json{{"color", value}}), under);
        }
        if (auto rich = node.find("rich"); rich != node.end()) {
            Color base = ColorOf(*rich);
            Check(path, base, under);
            for (const auto& [style, look] : RichStyles())
                Check(path + " <style=" + style + ">",
                      {look.color.r, look.color.g, look.color.b, base.a}, under);
        }
        if (auto children = node.find("children"); children != node.end())
            for (const auto& child : *children) Walk(child, path, under);
    }

    Ground Paint(const Json& image, const std::string& path, Ground under) {
        const std::string sprite = image.value("sprite", std::string());
        const Color c = ColorOf(image);
        Ground face{FromColor(c), FromColor(c), {}};
        if (!sprite.empty()) {
            const Ground* known = faces.Find(sprite);
            if (!known) {
                under.unknown = sprite;
                return under;
            }
            face = {Tint(known->light, FromColor(c)), Tint(known->dark, FromColor(c)), {}};
        }
        return {Over(face.light, c.a, under.light), Over(face.dark, c.a, under.dark), {}};
    }

    void Check(const std::string& where, const Color& text, const Ground& under) {
        if (!under.unknown.empty()) {
            unknown.push_back(where + " (on sprite " + under.unknown + ")");
            return;
        }
        const Rgb onLight = Over(FromColor(text), text.a, under.light);
        const Rgb onDark = Over(FromColor(text), text.a, under.dark);
        const double ratio = std::min(Contrast(onLight, under.light), Contrast(onDark, under.dark));
        ++checked;
        if (ratio < MinContrast) faint.push_back({where, ratio});
    }

    // The play screen's own background, under every panel.
    Ground SceneGround() const {
        Json scene = ReadJson(AssetsDir() / "Layouts" / "MainScene.json");
        Rgb c = FromColor(ColorOf(scene.at("image")));
        return {c, c, {}};
    }

    Faces faces;
    int checked = 0;
    std::vector<Finding> faint;
    std::vector<std::string> unknown;
};

TEST_F(LayoutContrastTest, EveryLayoutTextReadsAgainstWhatItSitsOn) {
    const Ground scene = SceneGround();
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "Layouts")) {
        if (entry.path().extension() != ".json") continue;
        Walk(ReadJson(entry.path()), {}, scene);
    }
    EXPECT_GT(checked, 30) << "the walk found the labels";
    for (const auto& f : faint)
        ADD_FAILURE() << f.where << ": contrast " << f.ratio << ":1, below " << MinContrast;
    for (const auto& u : unknown)
        ADD_FAILURE() << u << ": no face colour; rebuild the UI sheet (tools/make_assets.sh)";
}

// Designer highlights (<s=N>, rarity names, coin values) appear on the cream popups and cards.
TEST_F(LayoutContrastTest, RichTextStylesReadOnCream) {
    const std::vector<std::string> cream = {"panel_cream", "popup_frame", "card_frame",
                                            "panel_mark",  "panel_item",  "panel_essence"};
    for (const auto& sprite : cream) {
        const Ground* ground = faces.Find(sprite);
        ASSERT_NE(ground, nullptr) << sprite;
        for (const auto& name : {"yellow", "red", "blue", "gray"}) {
            auto it = RichStyles().find(name);
            ASSERT_NE(it, RichStyles().end()) << "the sheet defines the style " << name;
            Check(sprite + " " + name, it->second.color, *ground);
        }
    }
    for (const auto& f : faint)
        ADD_FAILURE() << f.where << ": contrast " << f.ratio << ":1, below " << MinContrast;
}

TEST(ContrastRatio, MatchesTheKnownExtremes) {
    EXPECT_NEAR(Contrast({1, 1, 1}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({1, 1, 1}, {1, 1, 1}), 1.0, 1e-9);
    // #767676 is the lightest grey that reads at 4.5:1 on white.
    EXPECT_NEAR(Contrast({1, 1, 1}, Hex("#767676")), 4.54, 0.01);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
