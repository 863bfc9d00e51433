#include "symbols/SymbolRegistry.h"

#include "core/GameDeck.h"
#include "symbols/S0001.h"
#include "symbols/S0002.h"
#include "symbols/S1001.h"
#include "symbols/S1003.h"

namespace com::ostrune::fennicrest {

const std::array<std::string_view, 93>& CatalogueKeys() {
    static const std::array<std::string_view, 93> keys = {
        "s1",    "s2",    "s1001", "s1003", "s1006", "s1007", "s1008", "s1009", "s1010", "s1013",
        "s1017", "s1019", "s1021", "s1022", "s1028", "s1035", "s1039", "s1040", "s1041", "s1042",
        "s1044", "s1045", "s1054", "s1055", "s1057", "s1058", "s1060", "s1061", "s1062", "s1063",
        "s1066", "s1069", "s1070", "s1073", "s1077", "s1079", "s1085", "s1088", "s1089", "s1093",
        "s1101", "s1104", "s1106", "s1109", "s1110", "s1115", "s2001", "s2002", "s2003", "s2004",
        "s2005", "s2006", "s2007", "s2008", "s2010", "s2011", "s2012", "s2013", "s2015", "s2016",
        "s2017", "s2018", "s2019", "s2020", "s2023", "s2024", "s2026", "s2028", "s2029", "s2031",
        "s2032", "s2033", "s2034", "s2035", "s2036", "s2037", "s2041", "s2042", "s2043", "s2044",
        "s2046", "s2047", "s2048", "s2049", "s2050", "s2051", "s2052", "s2053", "s2054", "s2056",
        "s2057", "s2060", "s2061"};
    return keys;
}

// In catalogue order. Classes still to come are left out until they exist, so a row that
// names one is reported by the deck ("Class not found") and by the table lint.
void RegisterSymbolClasses(GameDeck& deck) {
    deck.AddClass<S0001>("s1");
    deck.AddClass<S0002, S0002::C>("s2");
    deck.AddClass<S1001>("s1001");
    deck.AddClass<S1003, S1003::C>("s1003");
}

}  // namespace com::ostrune::fennicrest
