#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageGenerator.h"

namespace stagetool {

namespace {

bool ReadInt(const std::string& text, long long lo, long long hi, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int Generate(const Invocation& invocation) {
    const char* usage =
        "usage: stagetool generate [--assets DIR] --seed S --size WxH --trains N [--areas K] [--count C] OUTDIR\n";
    StageGenerator::Options options;
    std::string out;
    const auto& args = invocation.args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        long long value = 0;
        if (arg == "--seed" && hasValue && ReadInt(args[i + 1], 0, (1ll << 62), value)) {
            options.seed = static_cast<uint64_t>(value);
            ++i;
        } else if (arg == "--size" && hasValue) {
            const std::string size = args[++i];
            const size_t x = size.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ReadInt(size.substr(0, x), 5, 8, w) || !ReadInt(size.substr(x + 1), 6, 12, h)) {
                std::fprintf(stderr, "stagetool generate: --size takes WxH with 5 to 8 columns and 6 to 12 rows\n");
                return kUsage;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--trains" && hasValue && ReadInt(args[i + 1], 1, 4, value)) {
            options.trains = static_cast<int>(value);
            ++i;
        } else if (arg == "--areas" && hasValue && ReadInt(args[i + 1], 1, 8, value)) {
            options.areas = static_cast<int>(value);
            ++i;
        } else if (arg == "--count" && hasValue && ReadInt(args[i + 1], 1, 99, value)) {
            options.count = static_cast<int>(value);
            ++i;
        } else if (arg.rfind("--", 0) == 0 || !out.empty()) {
            std::fprintf(stderr, "stagetool generate: cannot use '%s'\n%s", arg.c_str(), usage);
            return kUsage;
        } else {
            out = arg;
        }
    }
    if (out.empty()) {
        std::fputs(usage, stderr);
        return kUsage;
    }
    eng::Log::SetEchoToStderr(false);
    std::string error;
    StageGenerator::Stats stats;
    std::vector<StageGenerator::Draft> drafts = StageGenerator::Generate(invocation.assets, options, &error, &stats);
    if (!error.empty()) {
        std::fprintf(stderr, "stagetool generate: %s\n", error.c_str());
        return kProblems;
    }
    const std::filesystem::path root = out;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t i = 0; i < drafts.size(); ++i) {
        StageGenerator::Draft& draft = drafts[i];
        const std::string name = StageManager::StageName(static_cast<int>(i) + 1);
        draft.tableRow["StageName"] = name;
        rows.push_back(draft.tableRow);
        Write(root / "StageJson" / (name + ".json"), StageGenerator::MapText(draft.map));
        Write(root / "Prefabs/MainGame/BackGround" / (name + ".json"), draft.background.dump(2) + "\n");
        Write(root / "Prefabs/MainGame/FieldItemData" / (name + ".json"), draft.items.dump(2) + "\n");
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (const auto& area : draft.solution) {
            nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
            for (const auto& line : area) pairs.push_back({line.from, line.to});
            lines.push_back(std::move(pairs));
        }
        Write(root / "Solutions" / (name + ".json"),
              nlohmann::ordered_json{{"stage", name}, {"lines", std::move(lines)}}.dump() + "\n");
        std::printf("%s %s\n", name.c_str(), draft.grade.Describe().c_str());
    }
    nlohmann::ordered_json table;
    table["sheets"] =
        nlohmann::ordered_json::array({{{"name", "StageDataConfig"}, {"list", std::move(rows)}}});
    Write(root / "Tables/StageDataConfig.json", table.dump(2) + "\n");
    std::fprintf(stderr, "%d layout(s), %d solved, %d accepted\n", stats.layouts, stats.solved, stats.accepted);
    return drafts.size() == static_cast<size_t>(options.count) ? kOk : kProblems;
}

}  // namespace stagetool
