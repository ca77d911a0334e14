#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stagetool {

// Exit codes of every subcommand.
constexpr int kOk = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;
// A search that ran out of its time budget before it could tell (solve).
constexpr int kGaveUp = 3;

// What every subcommand gets: its own arguments (after the subcommand's name) and the
// asset folder, already checked to exist.
struct Invocation {
    std::vector<std::string> args;
    std::filesystem::path assets;
};

// Runs `stagetool <subcommand> [--assets DIR] ...`; returns the exit code.
int Run(int argc, char** argv);

// An option taking a whole number within bounds; its messages name the bounds.
struct WholeNumberOption {
    const char* name;  // "--trains"
    long long lowest;
    long long highest;
    const char* unit = "";  // said after the bounds, e.g. " pixels per tile"
};

// How a refused option value reads in its message: "got '9'", or "none given".
std::string GivenValue(bool given, const std::string& text);

// Reads args[i + 1] as the value of `option` and moves i past it. A missing value or one
// that is not a whole number within the bounds prints, for example,
// "stagetool generate: --trains takes a whole number from 1 to 4 (got '9')" and gives none.
std::optional<long long> ReadWholeNumber(const char* command, const WholeNumberOption& option,
                                         const std::vector<std::string>& args, size_t& i);

// The stage number a name stands for ("Stage07" or "7"); 0 when it is neither.
int StageNumber(const std::string& text);

int Validate(const Invocation& invocation);
int Render(const Invocation& invocation);
int Solve(const Invocation& invocation);
int Play(const Invocation& invocation);
int Skins(const Invocation& invocation);
int Contrast(const Invocation& invocation);
int Grade(const Invocation& invocation);
int Anchors(const Invocation& invocation);
int Author(const Invocation& invocation);
int Generate(const Invocation& invocation);
int Framing(const Invocation& invocation);
int Rules(const Invocation& invocation);
int Economy(const Invocation& invocation);
int Export(const Invocation& invocation);
int Import(const Invocation& invocation);
int Daily(const Invocation& invocation);

}  // namespace stagetool
