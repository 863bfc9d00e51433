/*
 * Loads one asset text file into a single string, with its line breaks stripped out.
 */
#include "ui/TextDocument.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "engine/Assets.h"

namespace com::ostrune::fennicrest {

std::string ReadTextDocument(const std::string& name) {
    const auto path = AssetsDir() / (name + ".txt");
    // Binary mode keeps the bytes as stored; the loop below drops both characters of a CRLF pair.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::error("Document {} cannot be read", path.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string out;
    for (char c : text.str())
        if (c != '\n' && c != '\r') out.push_back(c);
    return out;
}

}  // namespace com::ostrune::fennicrest
