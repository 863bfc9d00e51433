#include "save/ArchiveManager.h"

#include <spdlog/spdlog.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/GameController.h"
#include "core/PlayScreens.h"
#include "engine/AtomicFile.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {

namespace {
constexpr const char* Bom = "\xEF\xBB\xBF";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return text.str();
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const ArchiveManager::BookedSymbol& b) {
    j = nlohmann::ordered_json::object();
    j["id"] = b.id;
    j["visit"] = b.visit;
}

void from_json(const nlohmann::ordered_json& j, ArchiveManager::BookedSymbol& b) {
    b.id = j.value("id", 0);
    b.visit = j.value("visit", false);
}

void ArchiveManager::ArchiveData::LoadVersion(JsonStreamReader& r) {
    r.BeginObject();
    r.Property("ver", arVer);
}

void ArchiveManager::ArchiveData::LoadContent(JsonStreamReader& r) {
    unlockLevels.clear();
    r.Array("unlock", unlockLevels);
    bookedSymbols = r.ObjectProperty<std::vector<BookedSymbol>>("book");
    r.Property("level", level);
    r.Property("playing", playing);
    levelTraceInfo = r.ObjectProperty<LevelTraceInfo>("levelTrace");
    if (playing && GameController::InstancePtr()) r.Property("game", GameController::Instance());
    r.EndObject();
}

void ArchiveManager::ArchiveData::Save(JsonStreamWriter& w) {
    w.BeginObject();
    w.Property("ver", arVer);
    w.Array("unlock", unlockLevels);
    w.ObjectProperty("book", bookedSymbols);
    w.Property("level", level);
    w.Property("playing", playing);
    w.ObjectProperty("levelTrace", levelTraceInfo);
    if (playing) {
        if (!GameController::InstancePtr())
            throw std::logic_error("a run in progress is saved without a game controller");
        w.Property("game", GameController::Instance());
    }
    w.EndObject();
}

void ArchiveManager::Initialize(const std::optional<std::filesystem::path>& dataFolder) {
    if (_instance) return;
    _instance.reset(new ArchiveManager());
    _instance->_folder = dataFolder;
    _instance->InnerLoad();
}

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
const std::string& ArchiveManager::LastSavedText() {
    return _instance->_memoryText;
}
int ArchiveManager::SaveCount() {
    return _instance->_saveCount;
}
ArchiveManager::LoadOutcome ArchiveManager::LastLoadOutcome() {
    return _instance->_lastLoad;
}
void ArchiveManager::SetSaveObserver(std::function<void()> observer) {
    _instance->_saveObserver = std::move(observer);
}

void ArchiveManager::Reset() {
    if (Archive().playing) PlayScreens::Current().Analytics->OnLevelEnd("exit");
    _instance->CreateArchive();
    _instance->InnerSave();
}

void ArchiveManager::CreateArchive() {
    _ar = std::make_unique<ArchiveData>();
}

std::string ArchiveManager::SaveToText() {
    std::string text;
    // The archive keeps its size from step to step: one allocation instead of a dozen.
    if (_instance) text.reserve(_instance->_memoryText.size() + 1024);
    text = Bom;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    Archive().Save(w);
    return text;
}

ArchiveManager::LoadOutcome ArchiveManager::LoadFromText(const std::string& text) {
    auto& self = *_instance;
    self._ar.reset();
    try {
        JsonTokenReader js(text);
        JsonStreamReader r(js);
        self._ar = std::make_unique<ArchiveData>();
        self._ar->LoadVersion(r);
        if (self._ar->arVer == Version) {
            self._ar->LoadContent(r);
            return LoadOutcome::Loaded;
        }
        self.CreateArchive();
        return LoadOutcome::OtherVersion;
    } catch (const std::exception& e) {
        spdlog::error("Error loading game archive! A new game is created automaticly.{}", e.what());
        self.CreateArchive();
        return LoadOutcome::Failed;
    }
}

ArchiveManager::LoadOutcome ArchiveManager::InnerLoad() {
    std::optional<std::string> text;
    try {
        text = _folder ? ReadWholeFile(ArchivePath())
                       : (_memoryText.empty() ? std::nullopt : std::optional(_memoryText));
    } catch (const std::exception& e) {
        spdlog::error("Error loading game archive! A new game is created automaticly.{}", e.what());
        CreateArchive();
        return _lastLoad = LoadOutcome::Failed;
    }
    if (!text) {
        CreateArchive();
        return _lastLoad = LoadOutcome::NoFile;
    }
    _lastLoad = LoadFromText(*text);
    if (_lastLoad == LoadOutcome::Failed && _folder) {
        // Keep the unreadable archive beside, before the next save replaces it.
        std::error_code ec;
        std::filesystem::copy_file(ArchivePath(), ArchivePath().string() + ".bad",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) spdlog::warn("Could not keep the damaged archive: {}", ec.message());
    }
    return _lastLoad;
}

void ArchiveManager::InnerSave() {
    std::string text = SaveToText();
    if (_folder) WriteFileAtomically(ArchivePath(), text);
    _memoryText = std::move(text);
    ++_saveCount;
    if (_saveObserver) _saveObserver();
}

}  // namespace com::ostrune::fennicrest
