#include "save/ArchiveManager.h"

#include <spdlog/spdlog.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/FileLock.h"
#include "engine/JsonLimits.h"
#include "engine/RegularFile.h"
#include "engine/web/BrowserStorage.h"
#include "save/ArchiveRecords.h"
#include "save/ArchiveWriter.h"
#include "save/IArchivedGame.h"
#include "save/JsonRecord.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {

namespace {
// The run in play, if the game has one.
IJsonSerializer* RunInPlay() {
    auto* game = IArchivedGame::Current();
    return game ? game->RunInPlay() : nullptr;
}

constexpr const char* Bom = "\xEF\xBB\xBF";
constexpr const char* LoadErrorLine =
    "Error loading game archive! A new game is created automaticly.";

// Statistics beyond a billion are damage, not play.
bool TraceFits(const LevelTraceInfo& t) {
    constexpr int Max = 1'000'000'000;
    for (int v : {t.turn, t.levelTime, t.endless, t.tokenRemove, t.tokenReroll, t.nMark})
        if (v < 0 || v > Max) return false;
    // Negative coin values pass; infinity and NaN do not.
    return std::isfinite(t.coin);
}

// Raised for a file that exists but cannot be read; a missing file is no error.
struct UnreadableFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Replacing a link by the saved file would break what the player set up; writing through
    // it would write wherever it points. Neither without a word: it is left as it is.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
        throw UnreadableFile(path.string() + " is a link, which the game does not follow");
    // Larger than any archive: kept as it is and not copied, as reading it could run out of
    // memory.
    FileText file = ReadRegularFile(path, MaxJsonBytes);
    if (file.status == FileText::Status::Missing) return std::nullopt;
    if (!file.Read()) throw UnreadableFile(file.error);
    return std::move(file.text);
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const ArchiveManager::BookedSymbol& b) {
    JsonRecordTreeWriter out(j);
    ArchiveManager::BookedSymbol::Fields(b, out);
}

void from_json(const nlohmann::ordered_json& j, ArchiveManager::BookedSymbol& b) {
    JsonRecordRequireObject(j, "BookedSymbol");
    b = {};
    JsonRecordTreeReader in(j);
    ArchiveManager::BookedSymbol::Fields(b, in);
}

// Leaves the root object open: LoadMeta and the reading of the run go on with the same reader. The
// version stands apart so that LoadText can turn down another one before it reads further fields.
void ArchiveManager::ArchiveData::LoadVersion(JsonStreamReader& r) {
    r.BeginObject();
    r.Property("ver", arVer);
}

void ArchiveManager::ArchiveData::LoadMeta(JsonStreamReader& r) {
    unlockLevels.clear();
    r.Array("unlock", unlockLevels);
    bookedSymbols = r.ObjectProperty<std::vector<BookedSymbol>>("book");
    r.Property("level", level);
    r.Property("playing", playing);
    levelTraceInfo = r.ObjectProperty<LevelTraceInfo>("levelTrace");
}

// Reads the rest in one go without LoadText's recovery: an exception from the run passes through
// to the caller.
void ArchiveManager::ArchiveData::LoadContent(JsonStreamReader& r) {
    LoadMeta(r);
    if (auto* run = RunInPlay(); playing && run) r.Property("game", *run);
    r.EndObject();
}

// Properties go out in the order in which loading asks for them. The run has to stay last, since
// LoadText can save only what stands in front of the damage.
void ArchiveManager::ArchiveData::Save(JsonStreamWriter& w) {
    w.BeginObject();
    w.Property("ver", arVer);
    w.Array("unlock", unlockLevels);
    w.Js().WritePropertyName("book");
    WriteBook(w.Js(), bookedSymbols);
    w.Property("level", level);
    w.Property("playing", playing);
    w.Js().WritePropertyName("levelTrace");
    WriteLevelTrace(w.Js(), levelTraceInfo);
    if (playing) {
        auto* run = RunInPlay();
        // Thrown while the text is still being rendered, so the file keeps the previous save.
        if (!run) throw std::logic_error("a run in progress is saved without the game in play");
        w.Property("game", *run);
    }
    w.EndObject();
}

// Defined where ArchiveWriter is a complete type, which deleting it through a unique_ptr requires.
ArchiveManager::~ArchiveManager() = default;

void ArchiveManager::Initialize(const std::optional<std::filesystem::path>& dataFolder) {
    if (_instance) return;
    _instance.reset(new ArchiveManager());
    auto& self = *_instance;
    self._folder = dataFolder;
    if (dataFolder) self._folderLock = std::make_unique<FileLock>(*dataFolder / "archive.lock");
    if (self._folderLock && self._folderLock->HeldElsewhere()) {
        // Two games saving over each other would each lose what the other played.
        spdlog::error(
            "Another running game keeps its archive in {}; this session keeps its progress in "
            "memory only",
            dataFolder->string());
        self.TakeFileIntoMemory();
        self._inUseElsewhere = true;
    }
    self.InnerLoad();
}

void ArchiveManager::TakeFileIntoMemory() {
    // Read once: every later load (the game scene's, that restores the stored run) reads this
    // copy, as it would read the file.
    try {
        if (auto text = ReadWholeFile(ArchivePath()))
            _memoryText = std::make_shared<const std::string>(std::move(*text));
    } catch (const UnreadableFile& e) {
        spdlog::error("The game archive cannot be read: {}", e.what());
        _lastError = e.what();
        _fileUnreadable = true;
    }
}

void ArchiveManager::InitializeFromText(std::string text) {
    _instance.reset(new ArchiveManager());
    // InnerLoad parses this text when no file is in use; an empty one counts as no archive and
    // gives NoFile.
    _instance->_memoryText = std::make_shared<const std::string>(std::move(text));
    _instance->InnerLoad();
}

// The reference points into the current _ar. Loading and Reset replace that object, so fetch it
// again afterwards instead of holding on to it.
ArchiveManager::ArchiveData& ArchiveManager::Archive() {
    if (!_instance) throw std::logic_error("ArchiveManager used before Initialize");
    return *_instance->_ar;
}

std::filesystem::path ArchiveManager::ArchivePath() {
    if (!_instance || !_instance->_folder) return {};
    return *_instance->_folder / "archive.sav";
}

void ArchiveManager::Save() {
    _instance->InnerSave();
}
ArchiveManager::LoadOutcome ArchiveManager::Load() {
    return _instance->InnerLoad();
}
// After a deferred save the text is rendered here, from the archive as it stands now, not as it
// stood at the save. The next save replaces the string behind the reference.
const std::string& ArchiveManager::LastSavedText() {
    _instance->RenderStaleText();
    return *_instance->_memoryText;
}
void ArchiveManager::SetDeferredText(bool on) {
    if (!on) _instance->RenderStaleText();
    _instance->_deferText = on;
}
int ArchiveManager::SaveCount() {
    return _instance->_saveCount;
}
ArchiveManager::LoadOutcome ArchiveManager::LastLoadOutcome() {
    return _instance->_lastLoad;
}
const std::string& ArchiveManager::LastLoadError() {
    return _instance->_lastError;
}

// Switching on twice keeps the writer in use, and without a folder none is created. With no
// writer, InnerSave writes the file itself before it returns.
void ArchiveManager::SetBackgroundWrites(bool on) {
    auto& self = *_instance;
    if (!on) {
        self._writer.reset();
    } else if (!self._writer && self._folder) {
        self._writer = std::make_unique<ArchiveWriter>(*self._folder / "archive.sav");
    }
}

// For a caller that finds the loaded run unusable: ends in the same state as a damaged run in
// LoadText. Only the archive in memory changes; the file follows with the next save.
void ArchiveManager::DropStoredRun(const std::string& why) {
    auto& self = *_instance;
    spdlog::error(
        "Error loading the stored run! A new run is started; unlocked levels and the "
        "book are kept. {}",
        why);
    self._lastError = why;
    self._lastLoad = LoadOutcome::RunDropped;
    // Posted saves go out first, so that the copy shows the last of them.
    if (self._writer) self._writer->Flush();
    if (self.UsesFile()) self.KeepDamagedCopy();
    self._ar->playing = false;
}

void ArchiveManager::Flush() {
    if (_instance && _instance->_writer) _instance->_writer->Flush();
}
bool ArchiveManager::SavesFailing() {
    if (!_instance || !_instance->_folder) return false;
    const auto& self = *_instance;
    if (self._fileUnreadable || self._inUseElsewhere || StorageFailing()) return true;
    return self._writer ? self._writer->Failing() : self._writeFailed;
}
void ArchiveManager::SetSaveObserver(std::function<void()> observer) {
    _instance->_saveObserver = std::move(observer);
}

void ArchiveManager::Reset() {
    // The game is told while playing is still set; CreateArchive then clears levels and book along
    // with the run.
    if (auto* game = IArchivedGame::Current(); game && Archive().playing)
        game->OnStoredRunAbandoned();
    _instance->CreateArchive();
    _instance->InnerSave();
}

void ArchiveManager::CreateArchive() {
    _ar = std::make_unique<ArchiveData>();
}

std::string ArchiveManager::SaveToText() {
    std::string text;
    // The archive keeps its size from step to step: one allocation instead of a dozen.
    if (_instance) text.reserve(_instance->_memoryText->size() + 1024);
    text = Bom;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    Archive().Save(w);
    return text;
}

// Touches no file, unlike Load: no writer is flushed and no damaged copy is kept.
ArchiveManager::LoadOutcome ArchiveManager::LoadFromText(const std::string& text) {
    return _instance->_lastLoad = _instance->LoadText(text);
}

// Works in two stages. An error in version or meta data gives a fresh archive (Failed); an error
// in the run only clears playing (RunDropped). _ar is empty in between, but holds an archive again
// at each return.
ArchiveManager::LoadOutcome ArchiveManager::LoadText(const std::string& text) {
    _ar.reset();
    _lastError.clear();
    // Tokens before any damage stay readable: a damaged run must not cost the levels and the
    // book stored in front of it.
    std::optional<JsonTokenReader> js;
    // Both are optional so that they can be built inside the first try block and still serve the
    // second.
    std::optional<JsonStreamReader> r;
    try {
        js.emplace(text, JsonTokenReader::Damage::KeepPrefix);
        r.emplace(*js);
        _ar = std::make_unique<ArchiveData>();
        _ar->LoadVersion(*r);
        if (_ar->arVer != Version) {
            // Another version is not damage: _lastError stays empty, so InnerLoad keeps no copy.
            CreateArchive();
            return LoadOutcome::OtherVersion;
        }
        _ar->LoadMeta(*r);
        if (!TraceFits(_ar->levelTraceInfo)) {
            // Counters at the integer limit would overflow at the next spin: the statistics
            // of this attempt start over, everything else stands.
            spdlog::warn("The level statistics of the archive are out of range and start over");
            _ar->levelTraceInfo = {};
        }
    } catch (const std::exception& e) {
        spdlog::error("{}{}", LoadErrorLine, e.what());
        _lastError = e.what();
        CreateArchive();
        return LoadOutcome::Failed;
    }
    IJsonSerializer* run = RunInPlay();
    try {
        if (_ar->playing && run) r->Property("game", *run);
        r->EndObject();
        // Outside play the run is not read; damage inside it still means it is lost.
        if (_ar->playing && !run && js->Damaged() && !js->RootComplete())
            throw JsonStreamError(js->DamageMessage());
    } catch (const std::exception& e) {
        if (!_ar->playing) {
            // Past everything the archive needs: what was read stands.
            spdlog::warn("The game archive ends in damaged text, which is ignored: {}", e.what());
            // A Loaded outcome can carry an error text. InnerLoad goes by that text, not by the
            // outcome, when it decides on a copy.
            _lastError = e.what();
            return LoadOutcome::Loaded;
        }
        spdlog::error(
            "Error loading the stored run! A new run is started; unlocked levels and the "
            "book are kept. {}",
            e.what());
        _lastError = e.what();
        // Levels, book and statistics stay as read.
        _ar->playing = false;
        return LoadOutcome::RunDropped;
    }
    if (js->Damaged()) {
        spdlog::warn("The game archive ends in damaged text, which is ignored: {}",
                     js->DamageMessage());
        _lastError = js->DamageMessage();
    }
    return LoadOutcome::Loaded;
}

void ArchiveManager::KeepDamagedCopy() {
    // Keep the damaged archive beside, before the next save replaces it.
    // The old copy goes first: a link in its place would take the copy to its target.
    const std::filesystem::path copy = ArchivePath().string() + ".bad";
    std::error_code ec;
    std::filesystem::remove(copy, ec);
    ec.clear();
    std::filesystem::copy_file(ArchivePath(), copy, ec);
    if (ec) spdlog::warn("Could not keep the damaged archive: {}", ec.message());
}

ArchiveManager::LoadOutcome ArchiveManager::InnerLoad() {
    // The file must hold the last save before it is read back.
    if (_writer) _writer->Flush();
    std::optional<std::string> text;
    if (!UsesFile()) {
        RenderStaleText();
        if (!_memoryText->empty()) text = *_memoryText;
    } else {
        try {
            text = ReadWholeFile(ArchivePath());
        } catch (const UnreadableFile& e) {
            spdlog::error(
                "The game archive cannot be read and is left as it is; this session "
                "keeps its progress in memory only: {}",
                e.what());
            _lastError = e.what();
            _fileUnreadable = true;
            _writer.reset();
            CreateArchive();
            return _lastLoad = LoadOutcome::Unreadable;
        }
    }
    if (!text) {
        CreateArchive();
        // Nothing in memory yet from a file that could not be read: still the file's fault.
        if (_fileUnreadable) return _lastLoad = LoadOutcome::Unreadable;
        _lastError.clear();
        return _lastLoad = LoadOutcome::NoFile;
    }
    _lastLoad = LoadText(*text);
    if (UsesFile() && !_lastError.empty()) KeepDamagedCopy();
    return _lastLoad;
}

void ArchiveManager::RenderStaleText() {
    if (!_textStale) return;
    _textStale = false;
    // SaveToText still asks the old _memoryText for its size, so that text is replaced only once
    // the new one is complete.
    _memoryText = std::make_shared<const std::string>(SaveToText());
}

void ArchiveManager::InnerSave() {
    if (_deferText && !UsesFile()) {
        _textStale = true;
        ++_saveCount;
        if (_saveObserver) _saveObserver();
        return;
    }
    auto text = std::make_shared<const std::string>(SaveToText());
    if (UsesFile()) {
        if (_writer) {
            _writer->Post(text);
        } else {
            // As on the writer thread: the play goes on, and the previous file stays whole.
            _writeFailed = !WriteArchiveFile(ArchivePath(), *text);
        }
    }
    _memoryText = std::move(text);
    ++_saveCount;
    if (_saveObserver) _saveObserver();
}

}  // namespace com::ostrune::fennicrest
