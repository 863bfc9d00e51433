/*
 * Fills one table of named frames from atlas JSON files and answers lookups from it. Every call to
 * Instance() first compares the assets folder's generation with the one last loaded, so the
 * default atlases load on first use and reload after the folder changes. Each load adds an atlas's
 * frames and then lays that atlas's own borders over them. Earlier atlases win name clashes, so
 * load order decides which picture a name shows.
 */
#include "engine/Sprites.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

SpriteSheet& SpriteSheet::Instance() {
    static SpriteSheet sheet;
    sheet.EnsureDefaults();
    return sheet;
}

void SpriteSheet::EnsureDefaults() {
    if (_defaultsLoaded && _assetsGeneration == AssetsGeneration()) return;
    // A changed folder drops everything held, including atlases and frames added by hand, and
    // leaves Frame pointers from Find dangling.
    if (_defaultsLoaded) Clear();
    // Set after Clear(), which resets it, and before loading, so a missing atlas is not tried and
    // logged again on each Instance() call.
    _defaultsLoaded = true;
    _assetsGeneration = AssetsGeneration();
    AddAtlas(AssetsDir() / "Symbol", "Symbol Atlas");
    AddAtlas(AssetsDir() / "UI", "UI Atlas");
}

Vec2 SpriteSheet::PixelSize(std::string_view name) const {
    const Frame* f = Find(name);
    return f ? Vec2{static_cast<float>(f->w), static_cast<float>(f->h)} : Vec2{};
}

const SpriteSheet::Frame* SpriteSheet::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : &it->second;
}

void SpriteSheet::ReadBorders(const std::filesystem::path& file, int atlas) {
    const FileText read = ReadJsonFile(file);
    if (read.status == FileText::Status::Missing) return;
    try {
        if (!read.Read()) throw std::runtime_error(read.error);
        const auto tree = nlohmann::json::parse(read.text);
        for (const auto& [key, b] : tree.at("borders").items()) {
            auto it = _frames.find(key);
            // A name that an earlier atlas also holds keeps that atlas's frame: with "panel" in
            // atlases 0 and 1, the borders from atlas 1 are skipped.
            if (it == _frames.end() || it->second.atlas != atlas) continue;
            it->second.left = b.value("left", 0);
            it->second.right = b.value("right", 0);
            it->second.top = b.value("top", 0);
            it->second.bottom = b.value("bottom", 0);
        }
    } catch (const std::exception& e) {
        spdlog::warn("Sprite borders {} are unreadable: {}", file.string(), e.what());
    }
}

bool SpriteSheet::AddAtlas(const std::filesystem::path& folder, const std::string& name) {
    const auto json = folder / (name + ".json");
    const std::string label = folder.filename().string() + "/" + name;
    const FileText read = ReadJsonFile(json);
    if (read.status == FileText::Status::Missing) {
        spdlog::info("Sprite atlas \"{}\" not found at {}; its sprites draw as placeholders", label,
                     json.string());
        return false;
    }
    try {
        if (!read.Read()) throw std::runtime_error(read.error);
        const auto tree = nlohmann::json::parse(read.text);
        // Read before the push, so it is the new entry's own index: 0 for the first atlas.
        const int atlas = static_cast<int>(_atlases.size());
        _atlases.push_back({label, folder / (name + ".png")});
        int added = 0;
        for (const auto& [key, f] : tree.at("frames").items()) {
            Frame frame{f.at("x").get<int>(), f.at("y").get<int>(), f.at("w").get<int>(),
                        f.at("h").get<int>(), atlas};
            // emplace leaves a held name alone, so `added` counts new names and not entries in the
            // file.
            if (_frames.emplace(key, frame).second) ++added;
        }
        ReadBorders(folder / (name + ".slices.json"), atlas);
        spdlog::info("Sprite atlas \"{}\": {} sprites", label, added);
        return true;
    } catch (const std::exception& e) {
        spdlog::warn("Sprite atlas \"{}\" is unreadable: {}", label, e.what());
        return false;
    }
}

void SpriteSheet::AddFrame(std::string name, Frame frame) {
    _frames.emplace(std::move(name), frame);
}

void SpriteSheet::Clear() {
    _atlases.clear();
    _frames.clear();
    _defaultsLoaded = false;
}

}  // namespace com::ostrune::fennicrest
