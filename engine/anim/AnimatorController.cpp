/*
 * Looks up states and parameters by name or hash and turns controller files into shared, read-only
 * objects. Loading asks a process-wide cache first; on a miss the JSON is read, handed to the
 * parser and stored only when it was accepted. Text and already parsed JSON go through the same
 * parser but bypass the cache.
 */
#include "engine/anim/AnimatorController.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/ResourceLoader.h"

namespace eng {

namespace {

// Keyed by asset root and resource path, so a test's own root never sees the game's files.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

}  // namespace

// The size test demands at least one character after the dot, so "Base Layer." alone is compared
// whole. For "Base Layer.Idle" 11 characters are cut off and "Idle" is compared.
int AnimLayer::FindState(std::string_view stateName) const {
    // "<layer>.<state>" names the same state as "<state>".
    if (stateName.size() > name.size() + 1 && stateName.substr(0, name.size()) == name &&
        stateName[name.size()] == '.') {
        stateName.remove_prefix(name.size() + 1);
    }
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimLayer::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        // Either hash is accepted, so should two states share a value, the one listed first is
        // returned.
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& data,
                                                                    std::string_view source,
                                                                    std::string& error) {
    AnimatorControllerParser parser(source);
    return parser.Parse(data, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(std::string_view text,
                                                                        std::string_view source,
                                                                        std::string& error) {
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for a double is an out_of_range error.
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    return Parse(data, source, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    // The line break keeps root and path apart: root "a" with path "bc" and root "ab" with path
    // "c" give different keys.
    const std::string key = AssetPaths::AssetRoot().string() + '\n' + std::string(resourcePath);
    auto& cache = Cache();
    if (const auto it = cache.find(key); it != cache.end()) return it->second;

    // The loader logs a missing or malformed file itself.
    const std::optional<nlohmann::json> data = ResourceLoader::LoadJson(resourcePath);
    if (!data) return nullptr;
    std::string error;
    auto controller = Parse(*data, resourcePath, error);
    if (!controller) {
        std::string problem;
        const auto file = ResourceLoader::FindFile(resourcePath, problem);
        Log::Error("AnimatorController \"" + AssetPaths::Printable(resourcePath) + "\"" +
                   (file ? " (" + file->string() + ")" : std::string()) + " rejected: " + error);
        return nullptr;
    }
    // Only accepted controllers get here, so a path that failed is read and reported anew on the
    // next call. The cache's reference keeps a controller alive while no animator uses it, until
    // ClearCache.
    cache.emplace(key, controller);
    return controller;
}

void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace eng
