/*
 * Checks the size-limited file reader and its JSON variant. The FileText they return tells a read,
 * a missing, a too large and a failed file apart by status; text comes only with a successful
 * read, and a refusal brings an error naming the file. The fixture supplies an empty scratch
 * folder and clears injected faults afterwards.
 */
#include "engine/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/FileFaults.h"
#include "engine/JsonLimits.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;
using Status = FileText::Status;

class RegularFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = testing::ScratchDir("regular");
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // Injected faults are static state, so they are cleared here as well, in case a failed
        // assertion ended the test early.
        FileFaults::Clear();
        fs::remove_all(_dir);
    }
    fs::path Write(const std::string& text) {
        // Binary mode keeps the file exactly as long as the text, which the limits below count on.
        std::ofstream(_dir / "file.json", std::ios::binary) << text;
        return _dir / "file.json";
    }
    fs::path _dir;
};

TEST_F(RegularFileTest, ReadsAPlainFileUpToItsLimit) {
    const fs::path file = Write("0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10. With 9 the file is refused whole, and
    // the first nine bytes are not handed out.
    FileText read = ReadRegularFile(file, 10);
    EXPECT_EQ(read.status, Status::Read);
    EXPECT_EQ(read.text, "0123456789");
    EXPECT_TRUE(read.error.empty());

    read = ReadRegularFile(file, 9);
    EXPECT_EQ(read.status, Status::TooLarge);
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find(file.string()), std::string::npos) << read.error;

    // A link to a plain file is read as the file.
    fs::create_symlink(file, _dir / "link.json");
    EXPECT_EQ(ReadRegularFile(_dir / "link.json", 10).text, "0123456789");
}

TEST_F(RegularFileTest, AMissingFileIsNoError) {
    for (const fs::path& missing : {_dir / "none.json", _dir / "dangling.json"}) {
        // A link whose target does not exist counts as missing, the same as no entry at all.
        if (missing.filename() == "dangling.json") fs::create_symlink(_dir / "gone", missing);
        const FileText read = ReadRegularFile(missing, 100);
        EXPECT_EQ(read.status, Status::Missing) << missing;
        EXPECT_TRUE(read.error.empty());
    }
}

TEST_F(RegularFileTest, AnInjectedOpenFailureIsAFailedRead) {
    const fs::path file = Write("{}");
    // File modes would not stop a test run as root; the injected errno fails for any user.
    // "Permission denied" is the system's text for EACCES.
    FileFaults::FailOpening(file, EACCES);
    const FileText read = ReadRegularFile(file, 100);
    EXPECT_EQ(read.status, Status::Failed);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
    FileFaults::Clear();
    EXPECT_TRUE(ReadRegularFile(file, 100).Read());
}

class OddJsonFile : public RegularFileTest,
                    public ::testing::WithParamInterface<testing::OddFileCase> {};

// Refused at once, the file named in the reason: a FIFO is never waited on, a device or a huge
// file never read whole.
TEST_P(OddJsonFile, IsRefusedWithItsReason) {
    const auto& c = GetParam();
    const fs::path file = _dir / "odd.json";
    ASSERT_TRUE(testing::MakeOddFile(file, c.kind));
    const FileText read = ReadJsonFile(file);
    EXPECT_FALSE(read.Read());
    // Missing carries no error, so an odd file reported that way would look to a caller like one
    // that was never there.
    EXPECT_NE(read.status, Status::Missing);
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(file.string()), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddJsonFile, ::testing::ValuesIn(testing::OddFiles()));

}  // namespace
}  // namespace com::ostrune::fennicrest
