/*
 * Runs ResourceLoader against real files, folders and links in a temporary directory, checking
 * each answer together with what was logged. The fixture points the shared asset root at that
 * directory's assets folder and captures the log, so the tests can count errors as well as read
 * them. A load or listing that is refused or finds nothing must give an empty optional plus one
 * error, while Exists answers false. The other tests cover lookup by extension, overlays held in
 * memory, positions in JSON errors and folder listings.
 */
#include "engine/storage/ResourceLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "tests/support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// An asset root of its own with a secret file beside it, outside the root.
class ResourceTest : public ::testing::Test {
protected:
    // The old root is read in the initializer list, before the body replaces it. Members are built
    // in declaration order, so dir_ is ready when the body derives paths from it.
    ResourceTest() : previousRoot_(AssetPaths::AssetRoot()) {
        Log::SetEchoToStderr(false);
        root_ = dir_ / "assets";
        fs::create_directories(root_);
        AssetPaths::SetAssetRoot(root_);
        dir_.Write("outside/secret.json", "{\"secret\": true}");
    }
    // This body runs before the members are destroyed, so the shared root stops pointing into dir_
    // while dir_ still exists. Without it, later tests in the same process would inherit this
    // test's root.
    ~ResourceTest() override {
        AssetPaths::SetAssetRoot(previousRoot_);
        Log::SetEchoToStderr(true);
    }
    void Asset(const std::string& relative, const std::string& text) {
        dir_.Write("assets/" + relative, text);
    }

    TempDir dir_;
    fs::path root_;
    fs::path previousRoot_;
    LogCapture log_;
};

// label ends up in the test name, so it must be unique and use only letters, digits or
// underscores. reason is a fragment the logged error must contain, not the whole message.
struct RefusedPath {
    const char* label;
    std::string path;
    const char* reason;
};

class RefusedPathTest : public ResourceTest, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(RefusedPathTest, LogsOneErrorAndLoadsNothing) {
    const RefusedPath& c = GetParam();
    Asset("Tables/x.json", "{}");
    EXPECT_FALSE(ResourceLoader::LoadText(c.path).has_value());
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.reason)) << log_.Entries().back().text;
    // Clearing makes the next count stand for LoadJson alone; otherwise a correct run would give
    // 2.
    log_.Clear();
    EXPECT_FALSE(ResourceLoader::LoadJson(c.path).has_value());
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_FALSE(ResourceLoader::Exists(c.path));
}

// The two paths into outside lead to a file that exists (DotDotInside once .json is added), so a
// loader that merely failed to find them would not pass. Nul gives its length, 14, as 8
// characters, the zero and 5 more, because a plain C string would end at Tables/x. Missing is well
// formed, and its error must name the file with the extension added.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPathTest,
    ::testing::Values(RefusedPath{"Empty", "", "empty"}, RefusedPath{"DotDot", "..", "\"..\""},
                      RefusedPath{"ParentFile", "../outside/secret.json", "\"..\""},
                      RefusedPath{"DotDotInside", "Tables/../../outside/secret", "\"..\""},
                      RefusedPath{"Absolute", (fs::temp_directory_path() / "x").string(), "absolute"},
                      RefusedPath{"Backslash", "Tables\\x", "backslash"},
                      RefusedPath{"Nul", std::string("Tables/x\0.json", 14), "NUL"},
                      RefusedPath{"Missing", "Tables/Missing", "Tables/Missing.json"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ResourceTest, SymlinksLeavingTheRootAreRefused) {
    // None of the refused paths below contains "..", so only following the links shows that they
    // lead outside.
    fs::create_directory_symlink(dir_ / "outside", root_ / "escape");
    fs::create_symlink(dir_ / "outside/secret.json", root_ / "link.json");
    Asset("real/inside.json", "[1]");
    fs::create_directory_symlink(root_ / "real", root_ / "alias");

    EXPECT_FALSE(ResourceLoader::LoadText("escape/secret.json").has_value());
    EXPECT_FALSE(ResourceLoader::LoadJson("link").has_value());
    EXPECT_FALSE(ResourceLoader::ListFolder("escape").has_value());
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "outside the asset root"));

    // A link that stays inside the root is fine.
    EXPECT_EQ(ResourceLoader::LoadJson("alias/inside"), nlohmann::json::array({1}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
}

TEST_F(ResourceTest, FindsFilesWithOrWithoutTheirExtension) {
    Asset("StageJson/Stage01.json", "{\"MapData\": [1, 2]}");
    Asset("Notes/readme.txt", "hello\n");
    Asset("Notes/plain", "no extension");

    EXPECT_EQ(ResourceLoader::LoadText("Notes/readme"), "hello\n");
    EXPECT_EQ(ResourceLoader::LoadText("Notes/readme.txt"), "hello\n");
    EXPECT_EQ(ResourceLoader::LoadText("Notes/plain"), "no extension");
    const std::optional<nlohmann::json> stage = ResourceLoader::LoadJson("StageJson/Stage01");
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ((*stage)["MapData"], nlohmann::json::array({1, 2}));
    EXPECT_TRUE(ResourceLoader::Exists("StageJson/Stage01"));
    // Asking about a missing file is not an error: the count of 0 below includes this call.
    EXPECT_FALSE(ResourceLoader::Exists("StageJson/Stage02"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Made stages are served from memory before any file, and a refused path stays refused.
TEST_F(ResourceTest, OverlaysStandInForFilesUntilCleared) {
    Asset("StageJson/Stage01.json", "{\"MapData\": [1]}");
    // Stage01 has both a file and an overlay, so reading 7 instead of 1 shows that the overlay
    // wins. Stage121 exists only as an overlay.
    ASSERT_TRUE(ResourceLoader::SetOverlay("StageJson/Stage01", "{\"MapData\": [7]}"));
    ASSERT_TRUE(ResourceLoader::SetOverlay("StageJson/Stage121", "{\"MapData\": [9]}"));
    EXPECT_EQ((*ResourceLoader::LoadJson("StageJson/Stage01"))["MapData"], nlohmann::json::array({7}));
    EXPECT_EQ(ResourceLoader::LoadText("StageJson/Stage121"), "{\"MapData\": [9]}");
    EXPECT_TRUE(ResourceLoader::Exists("StageJson/Stage121"));
    EXPECT_FALSE(ResourceLoader::SetOverlay("../outside/secret", "{}"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    ResourceLoader::ClearOverlays();
    // The file's own 1 comes back, so setting the overlay did not alter the file.
    EXPECT_EQ((*ResourceLoader::LoadJson("StageJson/Stage01"))["MapData"], nlohmann::json::array({1}));
    EXPECT_FALSE(ResourceLoader::Exists("StageJson/Stage121"));
}

TEST_F(ResourceTest, MalformedJsonNamesFileLineAndColumn) {
    // In the third line of Broken, two spaces, "b", the colon and a space fill columns 1 to 7,
    // which puts the unexpected brace at column 8.
    Asset("Tables/Broken.json", "{\n  \"a\": 1,\n  \"b\": }\n");
    Asset("Tables/Cut.json", "{\"a\": [1, 2");

    EXPECT_FALSE(ResourceLoader::LoadJson("Tables/Broken").has_value());
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    const std::string message = log_.Entries().back().text;
    EXPECT_NE(message.find((root_ / "Tables/Broken.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("line 3, column 8"), std::string::npos) << message;

    log_.Clear();
    EXPECT_FALSE(ResourceLoader::LoadJson("Tables/Cut").has_value());
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains("Cut.json at line 1")) << log_.Entries().back().text;
    EXPECT_TRUE(log_.Contains("end of input")) << log_.Entries().back().text;
}

TEST_F(ResourceTest, ListsFolderSortedAndFiltered) {
    Asset("Audio/SE/b.wav", "b");
    Asset("Audio/SE/a.WAV", "a");
    Asset("Audio/SE/c.ogg", "c");
    Asset("Audio/SE/notes.txt", "n");
    Asset("Audio/SE/sub/d.wav", "d");
    fs::create_directories(root_ / "Audio/Empty");

    // The filter ignores case, yet a.WAV keeps its spelling in the result. Neither sub nor the
    // d.wav inside it appears, as only files directly in the folder are listed.
    EXPECT_EQ(ResourceLoader::ListFolder("Audio/SE", {".wav", ".ogg"}),
              (std::vector<std::string>{"a.WAV", "b.wav", "c.ogg"}));
    EXPECT_EQ(ResourceLoader::ListFolder("Audio/SE/"),
              (std::vector<std::string>{"a.WAV", "b.wav", "c.ogg", "notes.txt"}));
    // An empty folder gives an empty list, which callers can tell apart from the empty optional of
    // a failed listing.
    EXPECT_EQ(ResourceLoader::ListFolder("Audio/Empty"), std::vector<std::string>{});
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A missing folder and a path that names a file both fail, with one error each.
    EXPECT_FALSE(ResourceLoader::ListFolder("Audio/BGM").has_value());
    EXPECT_FALSE(ResourceLoader::ListFolder("Audio/SE/b.wav").has_value());
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace eng
