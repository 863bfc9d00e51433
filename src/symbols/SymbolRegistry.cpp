#include "symbols/SymbolRegistry.h"

#include "core/GameDeck.h"
#include "symbols/S0001.h"
#include "symbols/S0002.h"
#include "symbols/S1001.h"
#include "symbols/S1003.h"
#include "symbols/S1006.h"
#include "symbols/S1007.h"
#include "symbols/S1008.h"
#include "symbols/S1009.h"
#include "symbols/S1010.h"
#include "symbols/S1013.h"
#include "symbols/S1017.h"
#include "symbols/S1019.h"
#include "symbols/S1021.h"
#include "symbols/S1022.h"
#include "symbols/S1028.h"
#include "symbols/S1035.h"
#include "symbols/S1039.h"
#include "symbols/S1040.h"
#include "symbols/S1041.h"
#include "symbols/S1042.h"
#include "symbols/S1044.h"
#include "symbols/S1045.h"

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
    deck.AddClass<S1006, S1006::C>("s1006");
    deck.AddClass<S1007, S1007::C>("s1007");
    deck.AddClass<S1008, S1008::C>("s1008");
    deck.AddClass<S1009, S1009::C>("s1009");
    deck.AddClass<S1010, S1010::C>("s1010");
    deck.AddClass<S1013, S1013::C>("s1013");
    deck.AddClass<S1017, S1017::C>("s1017");
    deck.AddClass<S1019, S1019::C>("s1019");
    deck.AddClass<S1021, S1021::C>("s1021");
    deck.AddClass<S1022, S1022::C>("s1022");
    deck.AddClass<S1028, S1028::C>("s1028");
    deck.AddClass<S1035, S1035::C>("s1035");
    deck.AddClass<S1039, S1039::C>("s1039");
    deck.AddClass<S1040, S1040::C>("s1040");
    deck.AddClass<S1041, S1041::C>("s1041");
    deck.AddClass<S1042, S1042::C>("s1042");
    deck.AddClass<S1044, S1044::C>("s1044");
    deck.AddClass<S1045, S1045::C>("s1045");
}

}  // namespace com::ostrune::fennicrest
