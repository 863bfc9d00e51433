// Checks the header-only libraries in the browser prefix: JSON, logging with fmt, CLI11.
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

// The expected text holds only for the default scale: three coins times 1 gives 3. Running with
// --scale 2 formats 6 instead, so the comparison fails and the program returns 1.
int main(int argc, char** argv) {
    CLI::App app{"header_check"};
    int scale = 1;
    app.add_option("--scale", scale);
    CLI11_PARSE(app, argc, argv);
    const auto doc = nlohmann::json::parse(R"({"name": "狐岭", "coins": [1, 2, 3]})");
    const std::string line =
        fmt::format("{} {}", doc["name"].get<std::string>(), doc["coins"].size() * scale);
    spdlog::info("header_check: {}", line);
    if (line != "狐岭 3") return std::puts("header_check: wrong result"), 1;
    std::puts("header_check: ok");
    return 0;
}
