#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace com::ostrune::fennicrest {

// Stored preferences: integers and texts by key. Kept in memory; when a file is attached,
// every change is written through atomically.
class Preferences {
  public:
    static Preferences& Instance();

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteAll();

    // Loads the file if it exists and writes every later change to it.
    void AttachFile(const std::filesystem::path& file);
    void DetachFile() { _file.reset(); }
    // Takes the keys of a preference file's text; an unreadable text (malformed, nested too
    // deep, values of the wrong kind) is logged and leaves the preferences as they were.
    void ReadText(std::string_view text, const std::string& source);

  private:
    void Flush() const;

    std::map<std::string, int> _ints;
    std::map<std::string, std::string> _texts;
    std::optional<std::filesystem::path> _file;
};

}  // namespace com::ostrune::fennicrest
