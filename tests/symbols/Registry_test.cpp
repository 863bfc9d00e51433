/*
 * Checks that registration fills a deck with the catalogue's keys in catalogue order, and that a
 * key cannot be registered twice.
 */
#include <gtest/gtest.h>

#include "core/GameDeck.h"
#include "symbols/SymbolRegistry.h"

namespace com::ostrune::fennicrest::testing {
namespace {

TEST(SymbolRegistry, RegistersTheWholeCatalogueInOrderWith82ConfigRecords) {
    GameDeck deck;
    deck.RegistClass();
    auto keys = deck.ClassKeys();
    const auto& catalogue = CatalogueKeys();
    // Stops here on a size mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(keys.size(), catalogue.size());
    int withRecord = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], catalogue[i]) << "position " << i;
        if (deck.FindClass(keys[i])->makeConfig) ++withRecord;
    }
    EXPECT_EQ(withRecord, 82);
    for (const char* bare : {"s1", "s1001", "s1060", "s1104", "s2001", "s2003", "s2005", "s2008",
                             "s2019", "s2041", "s2061"})
        EXPECT_FALSE(deck.FindClass(bare)->makeConfig) << bare;
}

TEST(SymbolRegistry, RegisteringAKeyTwiceIsAnError) {
    GameDeck deck;
    deck.RegistClass();
    // RegistClass has already added s1, so a second add must throw.
    EXPECT_THROW(deck.AddClass<Symbol>("s1"), std::logic_error);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
