/*
 * Loads a text file from the assets folder, up to a size limit, and returns it as a single line.
 */
#include "ui/TextDocument.h"

#include <spdlog/spdlog.h>

#include "engine/Assets.h"
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

std::string ReadTextDocument(const std::string& name) {
    const auto path = AssetsDir() / (name + ".txt");
    const FileText file = ReadRegularFile(path, MaxJsonBytes);
    if (!file.Read()) {
        spdlog::error("Document {} cannot be read{}{}", path.string(),
                      file.error.empty() ? "" : ": ", file.error);
        return {};
    }
    std::string out;
    // Breaks are removed without a space in their place: "ab" and "cd" on two lines become "abcd".
    for (char c : file.text)
        if (c != '\n' && c != '\r') out.push_back(c);
    return out;
}

}  // namespace com::ostrune::fennicrest
