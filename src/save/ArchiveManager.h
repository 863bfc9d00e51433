#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelTraceInfo.h"

namespace com::ostrune::fennicrest {

class JsonStreamReader;
class JsonStreamWriter;

// The player's one save: unlocked levels, booked symbols, the chosen level, and the run in
// progress. Any failure to load starts a fresh archive.
class ArchiveManager {
  public:
    static constexpr int Version = 10;

    struct BookedSymbol {
        int id = 0;
        bool visit = false;
    };

    struct ArchiveData {
        int arVer = Version;
        std::vector<int> unlockLevels{1};
        std::vector<BookedSymbol> bookedSymbols;
        int level = 1;
        bool playing = false;
        LevelTraceInfo levelTraceInfo;

        void LoadVersion(JsonStreamReader& r);
        void LoadContent(JsonStreamReader& r);
        void Save(JsonStreamWriter& w);
    };

    // How the last load went.
    enum class LoadOutcome { Loaded, NoFile, OtherVersion, Failed };

    // Where the archive lives: a data folder, or memory only (the same text, no file writes).
    static void Initialize(const std::optional<std::filesystem::path>& dataFolder);
    static bool Initialized() { return _instance != nullptr; }
    // Drops the instance, so that the next Initialize starts over (tests, the simulator).
    static void Shutdown() { _instance.reset(); }
    static ArchiveData& Archive();
    static void Save();
    static LoadOutcome Load();
    static void Reset();

    static std::filesystem::path ArchivePath();
    // The text the last save produced (the file's content, or the in-memory archive).
    static const std::string& LastSavedText();
    static int SaveCount();
    static LoadOutcome LastLoadOutcome();
    // Called after every save; the simulator uses it to stop a run as if killed.
    static void SetSaveObserver(std::function<void()> observer);

    // Serialises the current record into archive text (with the byte-order mark).
    static std::string SaveToText();
    // Replaces the current record from archive text, as a load from the file does.
    static LoadOutcome LoadFromText(const std::string& text);

  private:
    ArchiveManager() = default;
    void CreateArchive();
    LoadOutcome InnerLoad();
    void InnerSave();

    static inline std::unique_ptr<ArchiveManager> _instance;
    std::unique_ptr<ArchiveData> _ar;
    std::optional<std::filesystem::path> _folder;
    std::string _memoryText;
    int _saveCount = 0;
    LoadOutcome _lastLoad = LoadOutcome::NoFile;
    std::function<void()> _saveObserver;
};

void to_json(nlohmann::ordered_json& j, const ArchiveManager::BookedSymbol& b);
void from_json(const nlohmann::ordered_json& j, ArchiveManager::BookedSymbol& b);

}  // namespace com::ostrune::fennicrest
