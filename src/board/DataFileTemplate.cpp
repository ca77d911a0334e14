#include "src/board/DataFileTemplate.h"

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"

std::optional<nlohmann::json> DataFileTemplate::Load(const std::string& folder, const std::string& path) {
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return std::nullopt;
    // A missing file is someone else's template (or none): the registry reports it.
    if (!eng::ResourceLoader::Exists(path)) return std::nullopt;
    return eng::ResourceLoader::LoadJson(path);
}

void DataFileTemplate::Refuse(const std::string& path, const std::string& error) {
    eng::Log::Error("Template " + path + ": " + error);
}
