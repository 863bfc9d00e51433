#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/LevelTraceInfo.h"

namespace com::ostrune::fennicrest {

class ArchiveWriter;
class FileLock;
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

        // The fields in their stored order, for the archive's stream and the trees alike.
        template <class Self, class Io>
        static void Fields(Self& b, Io& io) {
            io.Property("id", b.id);
            io.Property("visit", b.visit);
        }
    };

    struct ArchiveData {
        int arVer = Version;
        std::vector<int> unlockLevels{1};
        std::vector<BookedSymbol> bookedSymbols;
        int level = 1;
        bool playing = false;
        LevelTraceInfo levelTraceInfo;

        void LoadVersion(JsonStreamReader& r);
        // "unlock" to "levelTrace": what the archive keeps between runs.
        void LoadMeta(JsonStreamReader& r);
        void LoadContent(JsonStreamReader& r);
        void Save(JsonStreamWriter& w);
    };

    // How the last load went.
    enum class LoadOutcome {
        Loaded,
        NoFile,
        OtherVersion,
        // Nothing could be used: a fresh archive.
        Failed,
        // The stored run could not be restored: `playing` is false, the rest was kept.
        RunDropped,
        // The file exists but cannot be read: it is kept untouched and this session's archive
        // lives in memory only.
        Unreadable,
    };

    // Where the archive lives: a data folder, or memory only (the same text, no file writes).
    static void Initialize(const std::optional<std::filesystem::path>& dataFolder);
    // A memory-only archive whose stored text is `text`, loaded as at start-up (checks, fuzzing).
    static void InitializeFromText(std::string text);
    static bool Initialized() { return _instance != nullptr; }
    // Drops the instance, so that the next Initialize starts over (tests, the simulator).
    // Pending background writes are finished first.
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
    // Why the last load failed or dropped the run (empty when it did neither).
    static const std::string& LastLoadError();
    // Writes the file on a thread of its own (the window); off, every save writes before it
    // returns (tests, the simulator).
    static void SetBackgroundWrites(bool on);
    // The stored run turned out unplayable right after it was restored: says why, keeps the
    // file as ".bad" and ends the run in the record (`playing` false); the rest is kept.
    static void DropStoredRun(const std::string& why);
    // Returns once every save so far is on disk.
    static void Flush();
    // Progress is not reaching the file: the last write failed (a full disk, say), the file
    // could not be read at the start, or another running game keeps its archive in the same
    // folder; the file is then left alone. The previous file stays whole. In a browser also while
    // its storage refuses the folder (the files then live in the page's memory only).
    static bool SavesFailing();
    // A memory-only archive whose saves only mark the text out of date: it is rendered when
    // read (LastSavedText, a load), from the state at that moment, and when this is turned off.
    // For headless runs whose archive nobody reads between steps (the simulator).
    static void SetDeferredText(bool on);
    // Called after every save; the simulator uses it to stop a run as if killed.
    static void SetSaveObserver(std::function<void()> observer);

    // Serialises the current record into archive text (with the byte-order mark).
    static std::string SaveToText();
    // Replaces the current record from archive text, as a load from the file does.
    static LoadOutcome LoadFromText(const std::string& text);

    ~ArchiveManager();

  private:
    ArchiveManager() = default;
    void CreateArchive();
    LoadOutcome InnerLoad();
    void InnerSave();
    void RenderStaleText();
    LoadOutcome LoadText(const std::string& text);
    void KeepDamagedCopy();
    void TakeFileIntoMemory();
    bool UsesFile() const { return _folder && !_fileUnreadable && !_inUseElsewhere; }

    static inline std::unique_ptr<ArchiveManager> _instance;
    std::unique_ptr<ArchiveData> _ar;
    std::optional<std::filesystem::path> _folder;
    // The file could not be read: it is never written over in this session.
    bool _fileUnreadable = false;
    // The last write without the writer thread failed.
    bool _writeFailed = false;
    // Another running game holds the folder: its archive was read, and is never written over
    // in this session, which would throw away what the other game saves.
    bool _inUseElsewhere = false;
    // Shared with the writer thread, which writes it to the file without a copy.
    std::shared_ptr<const std::string> _memoryText = std::make_shared<const std::string>();
    int _saveCount = 0;
    bool _deferText = false;
    bool _textStale = false;
    LoadOutcome _lastLoad = LoadOutcome::NoFile;
    std::string _lastError;
    std::function<void()> _saveObserver;
    std::unique_ptr<FileLock> _folderLock;
    // Declared last, so that it is flushed and joined before the rest goes.
    std::unique_ptr<ArchiveWriter> _writer;
};

void to_json(nlohmann::ordered_json& j, const ArchiveManager::BookedSymbol& b);
void from_json(const nlohmann::ordered_json& j, ArchiveManager::BookedSymbol& b);

}  // namespace com::ostrune::fennicrest
