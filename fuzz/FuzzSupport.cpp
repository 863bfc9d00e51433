/*
 * Reads the table files into memory once and parses those same texts into the shared tables with
 * logging off. Both steps sit in static initialisers, so repeated calls cost next to nothing.
 */
#include "FuzzSupport.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "data/GameTables.h"

namespace com::ostrune::fennicrest::fuzz {

const std::map<std::string, std::string>& ShippedTableTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> out;
        for (auto name : GameTables::FileNames) {
            std::string file(name);
            // A file that cannot be opened still gets an entry, with an empty text.
            std::ifstream in(GameTables::DefaultTablesDir() / (file + ".json"), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out[file] = text.str();
        }
        return out;
    }();
    return texts;
}

void Prepare() {
    static bool done = [] {
        spdlog::set_level(spdlog::level::off);
        GameTables::Instance().LoadFromStrings(ShippedTableTexts());
        return true;
    }();
    (void)done;
}

}  // namespace com::ostrune::fennicrest::fuzz
