#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

// Sprites by name from atlases: a PNG with a JSON of frames
// {"frames": {"1001": {"x":..,"y":..,"w":..,"h":..}}} in pixels from the image's top-left.
// Instance() holds "Symbol/Symbol Atlas" and "UI/UI Atlas" from the assets folder, loaded on
// first use (and again after the assets folder changes); a lookup searches the atlases in that
// order. A missing atlas is logged once and
// its sprites draw as placeholders.
class SpriteSheet {
  public:
    struct Frame {
        int x = 0, y = 0, w = 0, h = 0;
        int atlas = 0;  // index into Atlases()
        // Nine-slice borders in pixels, from "<atlas>.slices.json"; all 0 when the sprite
        // stretches whole.
        int left = 0, right = 0, top = 0, bottom = 0;
        bool Sliced() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
    };
    struct Atlas {
        std::string name;  // "Symbol/Symbol Atlas"
        std::filesystem::path image;
    };

    static SpriteSheet& Instance();

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Pixel size of the sprite; (0, 0) when absent.
    Vec2 PixelSize(std::string_view name) const;
    const Frame* Find(std::string_view name) const;

    // Adds the atlas `<folder>/<name>.json` + `.png` (and the borders of `<name>.slices.json`,
    // {"borders": {"panel": {"left":..,"right":..,"top":..,"bottom":..}}}, when present); false
    // (logged) when the JSON is missing or unreadable. A name already held keeps its first frame.
    bool AddAtlas(const std::filesystem::path& folder, const std::string& name);
    // A frame without a picture file (tests, generated sheets).
    void AddFrame(std::string name, Frame frame);
    const std::vector<Atlas>& Atlases() const { return _atlases; }
    // Forgets everything; Instance() then loads the default atlases again on next use.
    void Clear();

  private:
    void EnsureDefaults();
    void ReadBorders(const std::filesystem::path& file, int atlas);

    std::vector<Atlas> _atlases;
    std::map<std::string, Frame, std::less<>> _frames;
    bool _defaultsLoaded = false;
    int _assetsGeneration = -1;
};

}  // namespace com::ostrune::fennicrest
