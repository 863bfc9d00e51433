#pragma once
#include <vector>

#include "save/ArchiveManager.h"
#include "save/JsonTextWriter.h"
#include "save/LevelTraceInfo.h"

namespace com::ostrune::fennicrest {

// The archive's records written straight to the text, as their to_json trees would come out:
// a save at every step builds no tree.
void WriteBook(JsonTextWriter& js, const std::vector<ArchiveManager::BookedSymbol>& book);
void WriteLevelTrace(JsonTextWriter& js, const LevelTraceInfo& t);

}  // namespace com::ostrune::fennicrest
