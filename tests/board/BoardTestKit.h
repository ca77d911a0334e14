/*
 * Gives board tests a headless engine whose asset root is a temporary folder, so each test writes
 * its own stage table, map and layouts beside copies of the shipped tile catalogue. SetUp fills
 * the folder and registers the prefabs; BuildStage then writes the table and the map, has
 * MakeBoard put the objects together and calls InitSetting on the board. The asset root, the
 * shared tables and the player preferences are reached through static calls and outlive a test, so
 * TearDown clears or restores what SetUp changed.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace board_test {

// The repository's own assets folder.
inline std::filesystem::path ShippedAssets() {
    // Three parent_path steps climb from the header to tests/board, to tests and then to the
    // repository root, so moving this header to another depth breaks the path.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Tile numbers of the shipped catalogue.
enum Tile : int {
    // Tests write these values straight into MapData and look them up in the catalogue, so they
    // have to stay equal to the numbers in TileCatalogue.json.
    Blank = 0,
    TB = 1,
    LR = 2,
    RT = 3,
    RB = 4,
    LT = 5,
    LB = 6,
    Cross = 7,
    Draw1 = 8,
    Draw1x2 = 9,
    Draw2 = 10,
    Draw3 = 11,
    LargeRT = 12,
    LargeRB = 13,
    LargeLT = 14,
    LargeLB = 15,
    Loop3 = 16,
    Loop3NE = 17,
    Loop3SE = 18,
    Loop3SW = 19,
    Sweep4RT = 20,
    Sweep4RB = 21,
    Sweep4LT = 22,
    Sweep4LB = 23,
    // Fills the cells a large tile lies over, apart from the one that carries its number: a 3 x 3
    // tile is written once with eight Covered cells around it.
    Covered = -1,
};

// One row of the stage table. With just a name given it describes a stage with a single train,
// because "なし" (none) fills the second and third places.
struct StageRow {
    std::string name;
    std::string color = "緑";
    // An empty fourth entry leaves TrainColor_04 / StartTrainDir_04 out of the row.
    std::array<std::string, 4> trains{"青", "なし", "なし"};
    // Goes with trains by index: dirs[0] becomes StartTrainDir_01 beside TrainColor_01. The braces
    // give three of four strings, so the last stays empty and WriteTable drops its key.
    std::array<std::string, 4> dirs{"下", "なし", "なし"};
};

// A headless engine over a private asset folder that holds the shipped tile catalogue;
// stages, tables and layouts are written per test. The board sits on one object with
// its stage-table component and four distinct materials per array.
class BoardTest : public test::EngineTest {
protected:
    // The old root has to be read before UseAssets replaces it, and the catalogue has to be on
    // disk before the templates are registered or a test asks for TileCatalogue::Shared().
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        UseAssets(dir.Path());
        std::filesystem::create_directories(dir / "Tiles");
        std::filesystem::create_directories(dir / "Anim");
        // copy_file throws when the source is missing, so an absent asset fails here rather than
        // as a puzzling result later in a test.
        std::filesystem::copy_file(ShippedAssets() / "Tiles" / "TileCatalogue.json",
                                   dir / "Tiles" / "TileCatalogue.json");
        std::filesystem::copy_file(ShippedAssets() / "Anim" / "GoalMarker.json",
                                   dir / "Anim" / "GoalMarker.json");
        std::filesystem::copy_file(ShippedAssets() / "Anim" / "FieldItem.json",
                                   dir / "Anim" / "FieldItem.json");
        std::filesystem::create_directories(dir / "Image");
        // Without the recursive option this copies the files directly inside Digits. It creates
        // just the last folder of the target path, which is why Image is made first.
        std::filesystem::copy(ShippedAssets() / "Image" / "Digits", dir / "Image" / "Digits");
        eng::PlayerPrefs::SetStore(nullptr);
        // Preferences left by an earlier test in the same process would otherwise show up in this
        // one.
        eng::PlayerPrefs::DeleteAll();
        BoardTemplates::Register(engine->prefabs());
    }
    // The root is put back here because dir lives until the fixture is destroyed, and later tests
    // must not look for assets in this test's folder.
    void TearDown() override {
        eng::PlayerPrefs::DeleteAll();
        UseAssets(previousRoot_);
        EngineTest::TearDown();
    }

    // Points the asset root elsewhere and forgets every table read so far.
    void UseAssets(const std::filesystem::path& root) {
        eng::AssetPaths::SetAssetRoot(root);
        StageDataConfig::ResetForTests();
        TileCatalogue::ResetShared();
    }

    void WriteTable(const std::vector<StageRow>& rows) {
        nlohmann::json list = nlohmann::json::array();
        for (const StageRow& row : rows) {
            list.push_back({{"StageName", row.name},
                            {"Stage_Color", row.color},
                            {"TrainColor_01", row.trains[0]},
                            {"StartTrainDir_01", row.dirs[0]},
                            {"TrainColor_02", row.trains[1]},
                            {"StartTrainDir_02", row.dirs[1]},
                            {"TrainColor_03", row.trains[2]},
                            {"StartTrainDir_03", row.dirs[2]}});
            if (!row.trains[3].empty()) list.back()["TrainColor_04"] = row.trains[3];
            if (!row.dirs[3].empty()) list.back()["StartTrainDir_04"] = row.dirs[3];
        }
        // The additional braces make "sheets" an array with one object in it, whose "list" holds
        // the rows.
        dir.Write("Tables/StageDataConfig.json",
                  nlohmann::json{{"sheets", {{{"name", "StageDataConfig"}, {"list", list}}}}}.dump());
    }

public:
    // A map from rows of tile numbers and of attributes (both row by row).
    static std::string MapText(const std::vector<std::vector<int>>& tiles,
                               const std::vector<std::vector<int>>& attributes = {},
                               const nlohmann::json& anchors = nlohmann::json::array()) {
        // The width comes from the first row, so tiles needs at least one row and no row may be
        // shorter than the first. Attributes, when given, must cover the same cells; nothing
        // checks this.
        const int height = static_cast<int>(tiles.size());
        const int width = static_cast<int>(tiles.front().size());
        std::vector<int> data, attr;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                data.push_back(tiles[r][c]);
                attr.push_back(attributes.empty() ? 0 : attributes[r][c]);
            }
        }
        // Cells are stored flat, row after row: {{1, 2}, {3, 4}} gives a MapData of [1, 2, 3, 4].
        return nlohmann::json{{"MapWidth", width},
                              {"MapHeight", height},
                              {"MapData", data},
                              {"AttributeData", attr},
                              {"DrawAreaAnchor", anchors}}
            .dump();
    }

    // Width comes first in the arguments but is the inner index of the result: Filled(8, 9, t) has
    // nine rows of eight and is read as [row][column].
    static std::vector<std::vector<int>> Filled(int width, int height, int tile) {
        return std::vector<std::vector<int>>(height, std::vector<int>(width, tile));
    }

protected:
    void WriteStage(const std::string& name, const std::string& text) {
        dir.Write("StageJson/" + name + ".json", text);
    }

    // The board object; call InitSetting yourself.
    StageManager* MakeBoard() {
        eng::GameObject* root = eng::GameObject::Create("StageRoot");
        config = root->AddComponent<StageDataConfigManager>();
        for (int i = 0; i < 4; ++i) {
            // Each material gets its own name, so a test can tell which index the board picked.
            config->_PanelMatArray[i] = eng::Material::Create("panel" + std::to_string(i));
            config->_TrainMatArray[i] = eng::Material::Create("train" + std::to_string(i));
        }
        board = root->AddComponent<StageManager>();
        board->_StageDataConfigManager = config;
        board->m_cPanelParent = eng::GameObject::Create("Panels", root->transform())->transform();
        board->_FieldItemParent = eng::GameObject::Create("Items", root->transform())->transform();
        board->_BackGroundParent = eng::GameObject::Create("BackGround", root->transform())->transform();
        return board;
    }

    // Writes a one-row table and the map (with an empty background and item layout
    // unless the test wrote its own), and builds the board as stage 1.
    StageManager* BuildStage(const std::string& mapText, const StageRow& row = StageRow{"Stage01"}) {
        // All files must be written before InitSetting runs. A layout that the test wrote
        // beforehand under the same stage name is kept.
        WriteTable({row});
        WriteStage(row.name, mapText);
        for (const char* folder : {"Prefabs/MainGame/BackGround/", "Prefabs/MainGame/FieldItemData/"}) {
            const std::string file = std::string(folder) + row.name + ".json";
            if (!std::filesystem::exists(dir / file)) dir.Write(file, "{}");
        }
        MakeBoard()->InitSetting();
        return board;
    }

    // Turns a point given relative to a tile into world space; on an unturned, unscaled tile at
    // (30, 0, -70), local (0, 0, 5) becomes (30, 0, -65).
    eng::Vector3 WorldOf(const PanelData* tile, const eng::Vector3& local) const {
        return tile->transform()->TransformPoint(local);
    }

    test::TempDir dir;
    // Both stay null until MakeBoard runs. They point at components of the StageRoot object, so
    // the fixture does not delete them.
    StageDataConfigManager* config = nullptr;
    StageManager* board = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace board_test
