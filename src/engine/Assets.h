#pragma once
#include <filesystem>

namespace com::ostrune::fennicrest {

// The folder of the game's assets (Tables, Layouts, Symbol, UI, Audio): the build's own (an
// installed game's share/fennicrest/assets) unless set otherwise.
std::filesystem::path AssetsDir();
void SetAssetsDir(const std::filesystem::path& dir);
// Grows with every SetAssetsDir: caches of asset contents reload when it moved.
int AssetsGeneration();

}  // namespace com::ostrune::fennicrest
