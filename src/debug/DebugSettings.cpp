/*
 * Reads two switches from a JSON settings file, each staying false unless the file holds a proper
 * boolean, and lets a process-wide flag turn the first one on.
 */
#include "src/debug/DebugSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"

namespace {

bool s_ForceEnabled = false;

// An absent or mistyped key leaves out as it was: "Enabled": 1 is a number, so it is logged and
// the default false stands.
void ReadFlag(const nlohmann::json& json, const char* key, bool& out) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_boolean()) {
        eng::Log::Error(std::string(DebugSettings::SETTINGS_PATH) + ": \"" + key +
                        "\" must be true or false; it is ignored");
        return;
    }
    out = it->get<bool>();
}

}  // namespace

DebugSettings DebugSettings::Current() {
    DebugSettings settings;
    if (eng::ResourceLoader::Exists(SETTINGS_PATH)) {
        const std::optional<nlohmann::json> json = eng::ResourceLoader::LoadJson(SETTINGS_PATH);
        if (json && json->is_object()) {
            ReadFlag(*json, "Enabled", settings.Enabled);
            ReadFlag(*json, "ShowAtStartUp", settings.ShowAtStartUp);
        } else if (json) {
            eng::Log::Error(std::string(SETTINGS_PATH) + " is not a JSON object; the debug tools stay off");
        }
    }
    // OR-ed last, so the flag can turn the tools on but not off; it has to be set before Current
    // runs.
    settings.Enabled = settings.Enabled || s_ForceEnabled;
    return settings;
}

void DebugSettings::ForceEnable(bool enable) { s_ForceEnabled = enable; }
