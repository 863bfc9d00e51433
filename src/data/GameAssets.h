#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace com::ostrune::fennicrest {

class GameTables;

// The symbol sprite sheet, by sprite name. Until the renderer exists a sprite is
// only its name; the lookups already answer "none" for names the sheet lacks.
class GameAssets {
  public:
    struct Sprite {
        std::string name;
    };

    static GameAssets& Instance();
    // Loads Instance() the first time; later calls do nothing. Needs the tables.
    static void Initialzie();

    // Stand-in for reading the sheet: one sprite per symbol id, per rarity icon,
    // and the direction arrows ("<id>_2" .. "<id>_8") of the arrow symbols.
    void Load();
    void Load(const GameTables& tables);
    // Adds sprites by name (the sheet's contents); a name already held is kept.
    void Add(const std::vector<std::string>& names);
    void Clear() { _symbols.clear(); }

    // The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;

    // Lookups on Instance(). The id form looks up the id's decimal text.
    static const Sprite* SymbolSprite(int id);
    static const Sprite* SymbolSprite(std::string_view name);
    // A symbol picture's sprite name: the id in decimal, e.g. "1001".
    static std::string SpriteName(int id) { return std::to_string(id); }

  private:
    std::unordered_map<std::string, Sprite> _symbols;
    bool _initialised = false;
};

}  // namespace com::ostrune::fennicrest
