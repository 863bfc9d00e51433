// The window's application facts, for the fuzz build, which leaves the SDL backend out: the
// loaders under test never open a window, but the services they link ask for these.
#include "engine/App.h"

namespace com::ostrune::fennicrest {

std::filesystem::path App::DataFolder() {
    return std::filesystem::temp_directory_path();
}
std::string App::VersionText() {
    return "fuzz";
}
bool App::IsTablet() {
    return false;
}

}  // namespace com::ostrune::fennicrest
