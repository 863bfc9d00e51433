// fennicrest-verify: the real-name verification service the guest login asks.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

#include "app/CliChecks.h"
#include "app/verify/VerifyService.h"

using namespace com::ostrune::fennicrest;

namespace {

// The game code the game itself sends, from its bundled settings.
std::string GameCodeFrom(const std::string& settingsFile) {
    // A file that cannot be opened gives the parser nothing to read. As it is told not to throw, a
    // missing file and a malformed one both come out as a discarded value, and so as an empty
    // code.
    std::ifstream in(settingsFile);
    auto settings = nlohmann::json::parse(in, nullptr, false);
    // contains is false for anything but an object, so the lookup by key is reached only when the
    // key is there.
    if (settings.is_discarded() || !settings.contains("verificationGame") ||
        !settings["verificationGame"].is_string()) {
        return {};
    }
    return settings["verificationGame"].get<std::string>();
}

// "a, b" names a and b: a code kept with its space would refuse every player of b, and an
// empty one would accept a form that names no game at all.
std::vector<std::string> TrimmedCodes(const std::vector<std::string>& given) {
    std::vector<std::string> codes;
    for (const auto& code : given) {
        const auto first = code.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        // For " b " first is 1 and the last non-blank is 1 too, so the length is 1 and "b"
        // remains.
        codes.push_back(code.substr(first, code.find_last_not_of(" \t") - first + 1));
    }
    return codes;
}

}  // namespace

// Exit status 2 stands for bad options or no usable game code, 1 for a failure to bind or serve.
int main(int argc, char** argv) {
    CLI::App app{
        "Fennicrest identity verification: POST /verification with the form fields name, "
        "idCard and game; answers OK, UNDER_AGE or an error word"};
    VerifyOptions options;
    std::vector<std::string> games;
    std::string settingsFile = FENNICREST_ASSETS_DIR "/settings.json";
    std::string today;
    // The defaults shown in the help are the values VerifyOptions starts with, so a changed
    // default there shows up here by itself.
    app.add_option("--port", options.port, "Port to listen on (0: any free port, printed)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", options.bind, "Address to listen on")->capture_default_str();
    // The check asks just that the file exists. Whether it can be used, and whether the key was
    // given as well, is found out in Bind.
    app.add_option("--cert", options.certFile, "TLS certificate file (PEM); needs --key")
        ->check(CLI::ExistingFile);
    app.add_option("--key", options.keyFile, "TLS private key file (PEM); needs --cert")
        ->check(CLI::ExistingFile);
    // Kept to tell a --games that was never given from one that held nothing but blanks.
    auto* gamesOption =
        app.add_option("--games", games,
                       "Accepted game codes, comma-separated (default: the game's settings)")
            ->delimiter(',');
    app.add_option("--settings", settingsFile, "Settings file the default game code comes from")
        ->capture_default_str();
    app.add_option("--rate", options.ratePerMinute, "Requests per minute per address (0: no limit)")
        ->capture_default_str()
        ->check(NotNegative());
    app.add_option("--allow-origin", options.allowOrigin,
                   "Origin of the pages that may post the form, e.g. http://127.0.0.1:8080")
        ->capture_default_str();
    app.add_option("--request-seconds", options.requestSeconds,
                   "Seconds a client has to send a whole request")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    app.add_option("--connections-per-address", options.connectionsPerAddress,
                   "Open connections one address may hold")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--max-connections", options.maxConnections,
                   "Open connections in all; the oldest unfinished one makes room for a new one")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--today", today, "Fix the service's date, YYYY-MM-DD (for tests)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A call for help arrives as a ParseError too, with code 0, so it must not turn into
        // status 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;  // bad input: status 2, as the game and the simulator
    }

    if (!today.empty()) {
        CalendarDate date;
        if (!IdentityRules::ParseIsoDate(today, date)) {
            std::cerr << "--today wants a real date as YYYY-MM-DD\n";
            return 2;
        }
        options.today = date;
    }
    games = TrimmedCodes(games);
    // Blank codes are gone by now, so --games " " ends here as an error instead of quietly falling
    // back to the settings file.
    if (games.empty() && gamesOption->count() > 0) {
        std::cerr << "--games names no game code\n";
        return 2;
    }
    if (games.empty()) {
        std::string code = GameCodeFrom(settingsFile);
        if (code.empty()) {
            std::cerr << "No game code: pass --games or a --settings file with verificationGame\n";
            return 2;
        }
        games.push_back(code);
    }
    // The set drops codes given twice.
    options.games.insert(games.begin(), games.end());

    // The certificate alone is enough to tell: Bind fails when just one of the two files is given,
    // and the address is printed after it succeeded.
    const bool tls = !options.certFile.empty();
    VerifyService service(options);
    if (!service.Bind()) return 1;
    // Printed after Bind, so that --port 0 shows the port really taken; endl flushes, so a program
    // waiting for this line gets it at once.
    std::cout << "listening on " << (tls ? "https://" : "http://") << options.bind << ':'
              << service.Port() << "/verification" << std::endl;
    return service.Listen() ? 0 : 1;
}
