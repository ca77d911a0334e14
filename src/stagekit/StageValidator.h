#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/board/StageDataConfig.h"
#include "src/board/StageIdeaData.h"
#include "src/board/StagePackData.h"
#include "src/board/TileCatalogue.h"

// Checks stage content against what the board builder, the stage table and the
// background and item layouts expect, without building anything: every problem comes
// back as one line of text. Never throws and never trusts the files it reads.
class StageValidator {
public:
    struct Problem {
        std::filesystem::path file;
        std::string text;
    };

    // Largest data file read; bigger ones are refused unread.
    static constexpr std::uintmax_t MaxFileBytes = 8u << 20;

    // Reads the tile catalogue and the stage table under an asset folder.
    explicit StageValidator(std::filesystem::path assetRoot);

    // Problems of the shared files (catalogue, table) found while reading them.
    const std::vector<Problem>& SharedProblems() const { return shared_; }

    // The stage files of the asset folder's StageJson/, sorted by name.
    std::vector<std::filesystem::path> StageFiles() const;
    // Table rows whose stage has no map file: the game would play them and find none.
    std::vector<Problem> CheckTableAgainstFiles() const;

    // The idea cards against the stages in playing order: each idea's card sits on the
    // first stage whose board shows it, and every card names a played stage.
    std::vector<Problem> CheckIdeaCards() const;
    // The packs against the stage table: every played stage lies in a pack, no pack
    // reaches past the last stage, and every prop a pack names is a scenery kind.
    std::vector<Problem> CheckPacks() const;

    // The stage named by the file's stem ("Stage03.json" is Stage03).
    std::vector<std::string> CheckStageFile(const std::filesystem::path& file) const;
    std::vector<std::string> CheckStageText(std::string_view text, const std::string& stageName) const;

    const TileCatalogue* catalogue() const { return catalogue_ ? &*catalogue_ : nullptr; }
    const StageDataConfig* table() const { return table_ ? &*table_ : nullptr; }
    const StageIdeaData* ideas() const { return ideas_ ? &*ideas_ : nullptr; }
    const StagePackData* packs() const { return packs_ ? &*packs_ : nullptr; }
    const std::filesystem::path& assetRoot() const { return root_; }

    // Reads a whole file of at most MaxFileBytes; none with the reason in `problem`.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& problem);

private:
    std::filesystem::path root_;
    std::optional<TileCatalogue> catalogue_;
    std::optional<StageDataConfig> table_;
    std::optional<StageIdeaData> ideas_;
    std::optional<StagePackData> packs_;
    std::vector<Problem> shared_;
};
