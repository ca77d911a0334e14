#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"

// A provider for templates kept as data files under one resource folder: a path in the
// folder whose file exists is parsed by `read` and built by `build`. A malformed file is
// logged and yields no template.
class DataFileTemplate {
public:
    template <typename Data>
    static eng::PrefabRegistry::Provider Provider(
        std::string_view folder, std::function<std::optional<Data>(const nlohmann::json&, std::string&)> read,
        std::function<eng::GameObject*(const std::string& name, const Data&)> build) {
        return [folder = std::string(folder), read,
                build](const std::string& path) -> std::optional<eng::Prefab> {
            std::optional<nlohmann::json> json = Load(folder, path);
            if (!json) return std::nullopt;
            std::string error;
            std::optional<Data> data = read(*json, error);
            if (!data) {
                Refuse(path, error);
                return std::nullopt;
            }
            const std::string name = path.substr(path.rfind('/') + 1);
            return eng::Prefab{path, [build, name, d = std::move(*data)] { return build(name, d); }};
        };
    }

private:
    static std::optional<nlohmann::json> Load(const std::string& folder, const std::string& path);
    static void Refuse(const std::string& path, const std::string& error);
};
