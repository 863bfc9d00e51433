#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrune::fennicrest {

struct PolicyLink {
    std::string id, url;
};

// Addresses, codes and client credentials of the outside services: the bundled
// settings.json of the assets, overridden key by key by a settings.json in the data folder.
// A missing or bad override is logged and skipped; the game always starts.
class Settings {
  public:
    static constexpr double DefaultTimeLimitSeconds = 15;
    // A longer wait is taken as this: a request that long is as good as lost, and the transport
    // turns the limit into whole milliseconds.
    static constexpr double MaxTimeLimitSeconds = 600;

    // Loads from DefaultsFile() and OverrideFile() on first use.
    static Settings& Instance();
    static std::filesystem::path DefaultsFile();  // assets/settings.json
    static std::filesystem::path OverrideFile();  // settings.json in HostPlatform::DataFolder()

    // Replaces every value: the defaults, then each override key whose type fits.
    void Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides);
    // Loads again from the current assets and data folders.
    void Reload();
    // Replaces one value for this process only (tests point services at local servers).
    void Set(const std::string& key, nlohmann::json value) { _values[key] = std::move(value); }

    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    double GetNumber(std::string_view key, double fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    const nlohmann::json& Values() const { return _values; }

    // The identity-verification service: address of its form post and the game's code there.
    std::string VerificationUrl() const { return GetString("verificationUrl"); }
    std::string VerificationGame() const { return GetString("verificationGame"); }
    // Time limit of one web request; a non-positive setting falls back to 15 s.
    double RequestTimeLimitSeconds() const;
    // The developer panel's hidden access: off in the bundled settings, so a shipped game
    // never adds coins or opens levels; a developer or a test turns it on in the data folder.
    bool DebugPanel() const { return GetBool("debugPanel"); }
    std::string TapTapClientId() const { return GetString("tapTapClientId"); }
    std::string TapTapClientToken() const { return GetString("tapTapClientToken"); }
    std::string TapTapServerUrl() const { return GetString("tapTapServerUrl"); }
    // The policy document's links, by the id the document uses; sorted by id.
    std::vector<PolicyLink> PolicyLinks() const;
    // Empty when the id is unknown.
    std::string PolicyLinkUrl(std::string_view id) const;

  private:
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace com::ostrune::fennicrest
