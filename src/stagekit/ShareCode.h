#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/MapDataJson.h"
#include "src/board/StageDataConfig.h"
#include "src/stagekit/StageSimulator.h"

// A stage as one line of URL-safe text (base64url, no padding): a version byte, the
// payload's length, the payload and a checksum. The payload holds the map, the table row
// (without its name), the coins and tickets and the lines that clear it. Reading checks
// every count and size against what the map reader and the table take; whether the
// stage holds is for Verify.
class ScratchAssets;

class ShareCode {
public:
    static constexpr int Version = 1;
    // Longest text read; a full 8 x 12 board with four trains stays far below it.
    static constexpr size_t MaxCodeChars = 4096;

    struct Stage {
        MapDataJson map;
        StageDataConfig::Param row;  // StageName is not carried
        FieldItemLayoutBuilder::Layout items;
        StageSimulator::Drawing solution;
    };

    // The code of a stage; none with the reason in `error` when a field has no place in
    // a code (an anchor name the game does not give, a text too long).
    static std::optional<std::string> Encode(const Stage& stage, std::string& error);
    // A payload framed as a code of `version`: version, length, payload, checksum.
    static std::string Frame(int version, const std::vector<uint8_t>& payload);
    // The stage a code carries; none with the reason in `error`.
    static std::optional<Stage> Decode(std::string_view code, std::string& error);

    // A shipped stage of the asset folder read from its files (map, row, items, solution).
    static std::optional<Stage> FromAssets(const std::filesystem::path& assets, int stageNumber,
                                           std::string& error);

    // The files a stage is written as under the name `name`.
    static nlohmann::ordered_json TableRow(const Stage& stage, const std::string& name);
    static nlohmann::ordered_json ItemsJson(const Stage& stage);
    // Goal markers on the goal cells, and scenery of the kinds `props` names.
    static nlohmann::ordered_json Background(const Stage& stage, const std::vector<std::string>& props);
    // Writes StageJson/, Prefabs/MainGame/BackGround/, Prefabs/MainGame/FieldItemData/,
    // Solutions/ and Tables/StageDataConfig.json under `root`, the stage named Stage01.
    static void WriteFolder(const std::filesystem::path& root, const Stage& stage,
                            const std::vector<std::string>& props);

    // Checks a decoded stage with the game's own code: the validator finds no problem,
    // its lines clear it when played headless, every line carries a train, and no drawing
    // clears it with a line no train runs on. "" when it holds, else what is wrong.
    struct VerifyOptions {
        // Tries every drawing for a clear that leaves a line idle; without it only the
        // code's own lines are checked for one.
        bool surveyIdleClears = true;
    };
    static std::string Verify(const std::filesystem::path& assets, const Stage& stage,
                              const VerifyOptions& options);
    static std::string Verify(const std::filesystem::path& assets, const Stage& stage) {
        return Verify(assets, stage, VerifyOptions{});
    }
    // Verifies one stage after another in one scratch copy of the asset folder, made on
    // the first: the copy is most of the cost of a single check.
    class Verifier {
    public:
        explicit Verifier(std::filesystem::path assets);
        ~Verifier();
        Verifier(const Verifier&) = delete;
        Verifier& operator=(const Verifier&) = delete;
        std::string Verify(const Stage& stage, const VerifyOptions& options);
        std::string Verify(const Stage& stage) { return Verify(stage, VerifyOptions{}); }
        // Lays `stage` out as Stage01 in the scratch folder and runs `use` on that folder;
        // the asset root and the tables read from it are put back afterwards.
        void InScratch(const Stage& stage, const std::function<void(const std::filesystem::path&)>& use);

    private:
        std::filesystem::path assets_;
        std::unique_ptr<ScratchAssets> scratch_;
    };
    // Decode and Verify in one; the stage only when both pass.
    static std::optional<Stage> Open(const std::filesystem::path& assets, std::string_view code,
                                     std::string& error);

    // The pack props a lone stage (played as Stage01) may stand in its background.
    static std::vector<std::string> FirstPackProps(const std::filesystem::path& assets);
};
