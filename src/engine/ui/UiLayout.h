#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// A layout that cannot be read: the message names the file and the node path.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a screen layout (one node object with its children). Throws LayoutError.
UiNodePtr LoadLayout(const std::filesystem::path& jsonFile);
// `source` names the layout in error messages.
UiNodePtr LayoutFromJson(const nlohmann::ordered_json& node, const std::string& source = "<json>");
// assets/Layouts/<name>.json
std::filesystem::path LayoutPath(const std::string& name);

}  // namespace com::ostrune::fennicrest
