/*
 * Supplies the configured addresses from a settings resource that is read on the first request.
 * The three getters go through Loaded, which fills one shared cache and answers from it until
 * ReloadUrls empties it.
 */
#include "src/common/ConstDefine.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"
#include "engine/storage/ResourceLoader.h"

namespace {

struct Urls {
    std::string store;
    std::string termsOfUse;
    std::string privacyPolicy;
};

std::optional<Urls>& Cache() {
    static std::optional<Urls> cache;
    return cache;
}

const Urls& Loaded() {
    std::optional<Urls>& cache = Cache();
    if (cache) return *cache;
    // Filled with empty addresses before reading, so a missing or bad file is also remembered and
    // not tried again on each request.
    cache.emplace();
    const std::string path(ConstDefine::URL_SETTINGS);
    // Builds without the settings file simply have no addresses.
    if (!eng::ResourceLoader::Exists(path)) return *cache;
    const std::optional<nlohmann::json> json = eng::ResourceLoader::LoadJson(path);
    if (!json) return *cache;
    if (!json->is_object()) {
        eng::Log::Error(path + " is not a JSON object (it is " + json->type_name() +
                        "); it is ignored and every address stays empty");
        return *cache;
    }
    std::string error;
    // Read into a separate object first: one bad field leaves all three addresses empty instead of
    // a partial set.
    Urls read;
    if (!eng::ReadString(*json, "StoreUrl", read.store, error, eng::JsonField::Optional) ||
        !eng::ReadString(*json, "TermsOfUseUrl", read.termsOfUse, error, eng::JsonField::Optional) ||
        !eng::ReadString(*json, "PrivacyPolicyUrl", read.privacyPolicy, error, eng::JsonField::Optional)) {
        eng::Log::Error(path + ": " + error);
        return *cache;
    }
    *cache = std::move(read);
    return *cache;
}

}  // namespace

const std::string& ConstDefine::StoreUrl() { return Loaded().store; }
const std::string& ConstDefine::TermsOfUseUrl() { return Loaded().termsOfUse; }
const std::string& ConstDefine::PrivacyPolicyUrl() { return Loaded().privacyPolicy; }
// References returned by the getters point into the cache and end here.
void ConstDefine::ReloadUrls() { Cache().reset(); }
