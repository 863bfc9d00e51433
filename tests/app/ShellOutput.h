#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest::testing {

// What a command line printed: its status, its standard output by lines, its standard error.
struct ShellOutput {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
    nlohmann::json Json(size_t i) const { return nlohmann::json::parse(lines.at(i)); }
};

// Runs a shell command line; its standard error goes through `errFile`.
inline ShellOutput RunShell(const std::string& cmd, const std::filesystem::path& errFile) {
    ShellOutput out;
    FILE* pipe = ::popen((cmd + " 2>" + errFile.string()).c_str(), "r");
    std::array<char, 65536> buf{};
    std::string text;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) text.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
    std::ifstream e(errFile);
    std::ostringstream es;
    es << e.rdbuf();
    out.err = es.str();
    return out;
}

}  // namespace com::ostrune::fennicrest::testing
