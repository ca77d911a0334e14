#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"

// Base of the designer-edited tables (T derives from EntityTable<T>): each table type is
// loaded once, from "Tables/" + name, and kept for the whole run. T provides
// static std::optional<T> FromJson(const nlohmann::json&, std::string& error).
template <typename T>
class EntityTable {
public:
    static constexpr std::string_view TablesFolder = "Tables/";

    // The table of type T, loaded on the first call; later calls return that table
    // whatever name they pass. Null (with the error logged) when it cannot be loaded;
    // the next call tries again.
    static T* GetInstance(std::string_view name) {
        if (!Instance) {
            eng::Log::Info("Instance = null なので生成：" + std::string(name));
            Instance = Load(name);
            if (!Instance) eng::Log::Error(std::string(name) + " not found");
        }
        return Instance.get();
    }

    // Forgets the loaded table so that a test can load another one.
    static void ResetForTests() { Instance.reset(); }

    // The name the table was loaded by.
    const std::string& Name() const { return name_; }

protected:
    EntityTable() = default;

private:
    static std::unique_ptr<T> Load(std::string_view name) {
        const std::string path = std::string(TablesFolder) + std::string(name);
        // A missing table is reported once, by the "not found" line of the caller.
        if (!eng::ResourceLoader::Exists(path)) return nullptr;
        std::optional<nlohmann::json> json = eng::ResourceLoader::LoadJson(path);
        if (!json) return nullptr;
        std::string error;
        std::optional<T> table = T::FromJson(*json, error);
        if (!table) {
            eng::Log::Error("Table " + path + ": " + error);
            return nullptr;
        }
        auto loaded = std::make_unique<T>(std::move(*table));
        static_cast<EntityTable&>(*loaded).name_ = std::string(name);
        return loaded;
    }

    static inline std::unique_ptr<T> Instance;
    std::string name_;
};
