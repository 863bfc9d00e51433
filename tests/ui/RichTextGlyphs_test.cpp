// The designer texts draw every glyph apart from its neighbours, and their pictures at least as
// tall as the text, a deck's group of pictures on one line: each symbol's description and
// each string of the shipped tables, in every rich label of every layout, at every size the
// label shrinks through, at the window sizes players use. A styled number is drawn as a piece
// of its own, right after the piece before it; a piece drawn wider than it was laid out put the
// number over the character before it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/RichMarkup.h"
#include "engine/ui/RunPlacement.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNode.h"

#include "ui/GameFontFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

struct RichLabel {
    std::string where;
    float width = 0;
    float size = 0, minSize = 0;
};

void CollectRich(const UiNode& node, const std::string& where, std::vector<RichLabel>& out) {
    if (node.Rich) out.push_back({where, node.Size.x, node.Rich->fontSize, node.Rich->minFontSize});
    for (const auto& child : node.Children()) CollectRich(*child, where + "/" + child->Name, out);
}

// A drawn piece or inline picture on a line.
struct Drawn {
    float left = 0, right = 0;
    std::string what;
};

class RichTextGlyphs : public GameFontFixture {
  protected:
    void SetUp() override {
        GameFontFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _tables.LoadFromDirectory(GameTables::DefaultTablesDir());
    }

    // The first two drawn things of one line that overlap, as text; empty when none do.
    std::string Overlap(const TextLayout& layout, const ParsedText& parsed,
                        float pixelScale) const {
        const auto key = [](float top) { return std::lround(top * 8); };
        std::map<long, std::vector<Drawn>> lines;
        for (const auto& run : layout.runs) {
            const int px = std::max(1, static_cast<int>(std::lround(run.fontSize * pixelScale)));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(_fonts->Get(px, run.bold), run.utf8.c_str(), &w, &h) != 0) continue;
            const LocalRect r =
                PlaceRun(run, static_cast<float>(w), static_cast<float>(h), pixelScale);
            lines[key(run.top)].push_back({r.x, r.x + r.w, run.utf8});
        }
        // A picture belongs to the line of the characters beside it.
        std::map<int, long> lineKeys;
        for (std::size_t k = 0; k < layout.boxes.size(); ++k) {
            const auto& box = layout.boxes[k];
            if (parsed.elements[k].sprite.empty() && !lineKeys.count(box.line))
                lineKeys[box.line] = key(box.y + box.h);
        }
        for (int index : layout.sprites) {
            const auto& box = layout.boxes[index];
            const auto found = lineKeys.find(box.line);
            const long line = found != lineKeys.end() ? found->second : -1000 - box.line;
            lines[line].push_back(
                {box.x, box.x + box.w, "<" + parsed.elements[index].sprite + ">"});
        }
        for (auto& [line, drawn] : lines) {
            std::sort(drawn.begin(), drawn.end(),
                      [](const Drawn& a, const Drawn& b) { return a.left < b.left; });
            for (std::size_t k = 1; k < drawn.size(); ++k) {
                const float into = drawn[k - 1].right - drawn[k].left;
                if (into > 0.05f)
                    return "\"" + drawn[k - 1].what + "\" runs " + std::to_string(into) +
                           " units into \"" + drawn[k].what + "\"";
            }
        }
        return {};
    }

    // A picture shorter than the text, or a group of pictures (a deck) cut across lines though
    // it would fit on one.
    static std::string GroupSplit(const TextLayout& layout, const ParsedText& parsed,
                                  float fontSize, float width) {
        int first = -1, previous = -1;  // the group's first and last picture so far
        for (std::size_t k = 0; k < parsed.elements.size(); ++k) {
            const auto& e = parsed.elements[k];
            if (e.sprite.empty()) {
                if (e.ch != ' ') first = previous = -1;
                continue;
            }
            if (layout.boxes[k].h < fontSize) return "picture " + e.sprite + " is shorter";
            if (first < 0) first = static_cast<int>(k);
            if (previous >= 0 && layout.boxes[previous].line != layout.boxes[k].line) {
                // The whole group's width, to its last picture.
                std::size_t last = k;
                while (last + 2 < parsed.elements.size() &&
                       !parsed.elements[last + 2].sprite.empty() &&
                       parsed.elements[last + 1].ch == ' ')
                    last += 2;
                float wide = 0;
                for (std::size_t g = first; g <= last; ++g) wide += layout.boxes[g].w;
                if (wide <= width) return "the group of " + e.sprite + " breaks across lines";
            }
            previous = static_cast<int>(k);
        }
        return {};
    }

    GameTables _tables;
};

// Window sizes in points: the tall window, a landscape desktop and two phone browsers.
constexpr float PixelScales[] = {1.0f, 720.0f / 1280, 360.0f / 720, 412.0f / 720};

TEST_F(RichTextGlyphs, NoTwoPiecesOfALineOverlapInAnyRichLabel) {
    std::vector<RichLabel> labels;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "Layouts")) {
        if (entry.path().extension() != ".json") continue;
        const auto root = LoadLayout(entry.path());
        CollectRich(*root, entry.path().filename().string(), labels);
    }
    ASSERT_FALSE(labels.empty());
    std::vector<std::string> texts;
    for (const auto& row : _tables.GetTable<SymbolTable>()->Table)
        texts.push_back(Extensions::DecodeSymbolString(row.desc, _tables));
    for (const auto& row : _tables.GetTable<StringTable>()->Table)
        texts.push_back(Extensions::DecodeSymbolString(row.cn, _tables));
    std::vector<ParsedText> parsed;
    for (const auto& text : texts) parsed.push_back(ParseRichText(text, {0, 0, 0, 1}));

    int checked = 0;
    for (const RichLabel& label : labels) {
        const float smallest = label.minSize > 0 ? label.minSize : label.size;
        for (float size = label.size; size >= smallest; size -= 1) {
            const LayoutParams params{{0, 0, label.width, 10000}, size, true};
            for (std::size_t t = 0; t < parsed.size(); ++t) {
                const TextLayout layout = LayoutText(parsed[t], params, *_fonts);
                ASSERT_EQ(GroupSplit(layout, parsed[t], size, label.width), "")
                    << label.where << " at size " << size << ": " << texts[t];
                for (float scale : PixelScales) {
                    const std::string overlap = Overlap(layout, parsed[t], scale);
                    ++checked;
                    ASSERT_EQ(overlap, "") << label.where << " at size " << size << ", " << scale
                                           << " pixels a unit: " << texts[t];
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
