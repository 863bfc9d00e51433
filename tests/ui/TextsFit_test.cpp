// Texts that vary fit the boxes the game shows them in, laid out with the game's own font: every
// symbol's description of the shipped tables on the offer card and the detail page, and the
// longest counts and sums on their labels. A designer's longer text or a long endless run would
// otherwise run over a card's button, out of a page or past a label's pill.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/SymbolTable.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNode.h"

#include "ui/GameFontFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class TextsFit : public GameFontFixture {
  protected:
    // The node at `path` of a shipped layout, which stays alive until the next call.
    UiNode& Node(const char* layout, const char* path) {
        _root = LoadLayout(AssetsDir() / "Layouts" / layout);
        UiNode* node = _root->Find(path);
        if (!node) ADD_FAILURE() << layout << " has no " << path;
        return node ? *node : *_root;
    }
    static LocalRect RectOf(const UiNode& node) { return {0, 0, node.Size.x, node.Size.y}; }
    // The shipped tables, loaded once for the whole suite.
    static const GameTables& Shipped() {
        static const GameTables* tables = [] {
            auto* t = new GameTables();
            t->LoadFromDirectory(GameTables::DefaultTablesDir());
            return t;
        }();
        return *tables;
    }
    static const SymbolTable& Symbols() {
        const auto* symbols = Shipped().GetTable<SymbolTable>();
        if (!symbols) throw std::runtime_error("the shipped tables have no symbol table");
        return *symbols;
    }

    UiNodePtr _root;
};

TEST_F(TextsFit, EverySymbolsDescriptionFitsTheOfferCardAndTheDetailPage) {
    struct Box {
        const char* layout;
        const char* path;
    };
    for (const Box& box : {Box{"PanelChoose.json", "bkg/list/card/desc"},
                           Box{"PanelDetail.json", "frame/plate/desc"}}) {
        const UiNode& desc = Node(box.layout, box.path);
        ASSERT_TRUE(desc.Rich) << box.path;
        for (const auto& row : Symbols().Table) {
            UiRichText text = *desc.Rich;
            text.markup = Extensions::DecodeSymbolString(row.desc, Shipped());
            const TextLayout& laid = text.Layout(RectOf(desc), *_fonts);
            EXPECT_LE(laid.size.y, desc.Size.y) << box.layout << ": the description of " << row.id
                                                << " takes " << laid.lines << " lines";
        }
    }
}

TEST_F(TextsFit, EverySymbolsNameAndCoinsFitTheOfferCardAndTheDetailPage) {
    struct Label {
        const char* layout;
        const char* path;
        bool name;  // else the coins, as a signed number
    };
    for (const Label& label : {Label{"PanelChoose.json", "bkg/list/card/name", true},
                               Label{"PanelChoose.json", "bkg/list/card/b/coin/product", false},
                               Label{"PanelDetail.json", "frame/title", true},
                               Label{"PanelDetail.json", "frame/info/coin/product", false}}) {
        const UiNode& node = Node(label.layout, label.path);
        ASSERT_TRUE(node.Text) << label.path;
        for (const auto& row : Symbols().Table) {
            UiText text = *node.Text;
            text.text = label.name ? row.name : Extensions::ToSignString(row.product);
            const TextLayout& laid = text.Layout(RectOf(node), *_fonts);
            EXPECT_LE(laid.size.x, node.Size.x + 0.5f) << label.path << " of " << row.id;
        }
    }
}

TEST_F(TextsFit, TheLongestCountsAndSumsFitTheirLabels) {
    struct Label {
        const char* layout;
        const char* path;
        std::string longest;
    };
    const Label labels[] = {
        {"PanelCoin.json", "top/money/amount", "-1.23457E+10"},  // past ten digits: short form
        {"PanelCoin.json", "turn/badge/amount", "+1.23457E+10"},
        {"PanelCoin.json", "turn/dest/fly/text", "+12345"},
        {"PanelDetail.json", "frame/action/text", "移除（剩余999次）"},
        {"PanelDetail.json", "frame/info/coin/product", "+9999"},
        {"PanelSlotMachine.json", "status/remove/count", "9999"},
        {"PanelSlotMachine.json", "status/reroll/count", "9999"},
    };
    for (const auto& label : labels) {
        const UiNode& node = Node(label.layout, label.path);
        ASSERT_TRUE(node.Text) << label.path;
        UiText text = *node.Text;
        text.text = label.longest;
        const TextLayout& laid = text.Layout(RectOf(node), *_fonts);
        EXPECT_LE(laid.size.x, node.Size.x + 0.5f) << label.path << " with " << label.longest;
        text.text = "7";
        EXPECT_EQ(text.Layout(RectOf(node), *_fonts).runs.front().fontSize, node.Text->fontSize)
            << label.path << ": a short value keeps the label's size";
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
