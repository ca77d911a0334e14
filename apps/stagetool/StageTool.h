#pragma once

#include <filesystem>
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

}  // namespace stagetool
