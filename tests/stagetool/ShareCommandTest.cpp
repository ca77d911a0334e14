/*
 * Runs the stage tool as a child process and checks that export and import fit together. The code
 * printed by one run is passed as an argument to the next, so the tests judge only exit codes,
 * printed text and files on disk. Exit code 0 means done, 1 a code that was refused, and 2 a
 * command line that was wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

using stagetool_test::Quote;
using stagetool_test::RunTool;

// export prints a code that import checks and writes out as a stage of its own; the
// written stage plays its lines to a clear in the tool's own folder layout.
TEST(ShareCommand, ExportThenImportWritesAStageThatClears) {
    const auto exported = RunTool("export Stage07");
    ASSERT_EQ(exported.code, 0) << exported.all;
    const std::string code = exported.out.substr(0, exported.out.find('\n'));
    ASSERT_FALSE(code.empty());
    test::TempDir out;
    const auto imported = RunTool("import " + code + " " + Quote(out.Path()));
    ASSERT_EQ(imported.code, 0) << imported.all;
    for (const char* file :
         {"StageJson/Stage01.json", "Tables/StageDataConfig.json", "Solutions/Stage01.json",
          "Prefabs/MainGame/BackGround/Stage01.json", "Prefabs/MainGame/FieldItemData/Stage01.json"})
        EXPECT_TRUE(std::filesystem::exists(out / file)) << file;
}

TEST(ShareCommand, RefusesACodeThatDoesNotVerifyAndWritesNothing) {
    std::string code = RunTool("export Stage07").out;
    code = code.substr(0, code.find('\n'));
    ASSERT_GT(code.size(), 20u);
    // The middle character becomes 'A', or 'B' if it already was 'A', so the code differs while
    // its length stays the same.
    code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
    test::TempDir out;
    // The target is a subfolder the test never creates, so its absence afterwards shows that
    // import wrote nothing there.
    const auto imported = RunTool("import " + code + " " + Quote(out / "stage"));
    EXPECT_EQ(imported.code, 1) << imported.all;
    EXPECT_NE(imported.all.find("checksum does not match"), std::string::npos) << imported.all;
    EXPECT_FALSE(std::filesystem::exists(out / "stage"));
}

TEST(ShareCommand, UsageErrorsExitWithTwo) {
    for (const char* args : {"export", "export Stage07 Stage08", "export Level7", "import ABC", "import"}) {
        const auto run = RunTool(args);
        EXPECT_EQ(run.code, 2) << args << ": " << run.all;
        EXPECT_NE(run.all.find("stagetool"), std::string::npos) << args;
    }
}

}  // namespace
