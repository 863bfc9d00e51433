#pragma once
#include <filesystem>

namespace com::ostrune::fennicrest {

// Failures that tests inject into the game's own file access, for what a healthy disk, or a
// process running as root, never shows. Nothing sets them outside tests.
namespace FileFaults {
// Opening `path` to read fails with `error` (EACCES: a file without read permission).
void FailOpening(const std::filesystem::path& path, int error);
// Every atomic write fails where it writes its bytes, with `error` (ENOSPC: a full disk).
void FailWriting(int error);
void Clear();

// 0, or the error to fail with.
int OpeningError(const std::filesystem::path& path);
int WritingError();
}  // namespace FileFaults

}  // namespace com::ostrune::fennicrest
