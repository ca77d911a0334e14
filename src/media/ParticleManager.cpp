/*
 * Keeps a pool of ready-made effect instances for each type and lends them out by index.
 * BuildPools fills the instance list, the queue of free indices and the template under one type
 * key, all from Start, so before that CreateParticle finds no pool and returns -1. CreateParticle
 * takes an index from the front of the queue and ReturnListNum puts it at the back. An index is
 * the instance's position in its list and must stay so, because callers hold it and a rebuilt
 * instance goes into the same slot. Lost instances are only queued at first; Update replaces them.
 */
#include "src/media/ParticleManager.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/media/ParticleBase.h"

eng::Ref<ParticleManager> ParticleManager::Instance_;

namespace {

using ePARTICLE_TYPE = ParticleManager::ePARTICLE_TYPE;

// The position is the enum value, so the order must follow ePARTICLE_TYPE: entry 24 is "eff_light"
// because eff_light is 24. Too few names would still compile and leave empty ones at the end.
constexpr std::array<std::string_view, ParticleManager::ePARTICLE_TYPECount> kTypeNames{
    "KAMIHUBUKI",
    "RADIATION_FLASH_BIG",
    "RADIATION_FLASH_SMALL",
    "FLASH_BIG",
    "FLASH_SMALL",
    "FLASH_03",
    "COUNTDOWN",
    "BINGO1",
    "BINGO5",
    "SKIN_STAGE_GET",
    "COIN_GET",
    "COIN_GET_SCRATCH",
    "ON_BUTTON",
    "BINGO_PANEL_OPEN",
    "REACH_BINGO",
    "CUP_IN",
    "KAMIHUBUKI_BACK",
    "EXP_GET",
    "KOUBOU_BIG",
    "KOUBOU_SMALL",
    "DUST_BUIL",
    "DUST_MAN",
    "COIN_GET_INGAME",
    "FLASH_04",
    "eff_light",
    "eff_shiny",
    "eff_smoke",
    "eff_cmn_spark_01",
};

}  // namespace

std::string ParticleManager::ParticleTypeName(ePARTICLE_TYPE type) {
    const int i = static_cast<int>(type);
    if (type == ePARTICLE_TYPE::NONE) return "NONE";
    if (i >= 0 && i < ePARTICLE_TYPECount) return std::string(kTypeNames[static_cast<size_t>(i)]);
    return std::to_string(i);
}

ParticleManager::ePARTICLE_TYPE ParticleManager::ParticleTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) return static_cast<ePARTICLE_TYPE>(i);
    }
    return ePARTICLE_TYPE::NONE;
}

void ParticleManager::Awake() { eng::ClaimPersistentInstance(this, Instance_); }

void ParticleManager::Start() {
    // A copy that is about to vanish builds nothing.
    if (Instance_.Get() != this) return;
    BuildPools();
}

void ParticleManager::Update() {
    if (!lost_.empty()) RebuildLost();
}

// Null means there is nothing to clean up: either no copy was made, or the copy had no
// ParticleBase and is destroyed here.
ParticleBase* ParticleManager::BuildInstance(const eng::Prefab& prefab, int listNum) {
    eng::GameObject* go = eng::Instantiate(prefab, transform(), false);
    if (!go) return nullptr;
    auto* particle = go->GetComponent<ParticleBase>();
    if (!particle) {
        eng::Log::Error("ParticleBaseがありません。 " + prefab.path);
        go->SetActive(false);
        eng::Destroy(go);
        return nullptr;
    }
    particle->Init();
    go->SetActive(false);
    particle->setParticleManager_(this);
    particle->isListNum_(listNum);
    return particle;
}

void ParticleManager::BuildPools() {
    CreateParticleList_.clear();
    CreatePossibleList_.clear();
    templates_.clear();
    lost_.clear();
    for (const ParticleListBase& entry : _SetParticleList) {
        // The template's type is known once a copy exists; that copy becomes index 0.
        ParticleBase* first = BuildInstance(entry._Particle, 0);
        if (!first) continue;
        const ePARTICLE_TYPE type = first->getParticleType_();
        // Reached for a repeated type or a count of zero or less; the copy served only to learn
        // the type. A first entry with count 0 still registers the type with empty lists, so a
        // later entry of that type with count 5 is ignored and the pool stays empty.
        if (CreateParticleList_.count(type) || entry._CreateVal <= 0) {
            if (!CreateParticleList_.count(type)) {
                CreateParticleList_[type];
                CreatePossibleList_[type];
                templates_[type] = entry._Particle;
            }
            // Detached before it is destroyed, since its index 0 may be that of a live instance in
            // the pool.
            first->setParticleManager_(nullptr);
            eng::Destroy(first->gameObject());
            continue;
        }
        auto& instances = CreateParticleList_[type];
        auto& possible = CreatePossibleList_[type];
        templates_[type] = entry._Particle;
        instances.emplace_back(first);
        possible.push_back(0);
        for (int i = 1; i < entry._CreateVal; ++i) {
            ParticleBase* particle = BuildInstance(entry._Particle, i);
            // Stopping here keeps index and list position equal. Skipping just one failed copy
            // would give the next one an index higher than its slot.
            if (!particle) break;
            instances.emplace_back(particle);
            possible.push_back(i);
        }
    }
    InitFlag_ = true;
}

int ParticleManager::CreateParticle(ePARTICLE_TYPE ParticleType, eng::Transform* Parent,
                                    std::optional<eng::Vector3> SetWorldPosition, int OrderInLayer,
                                    std::string_view SettingLayer) {
    auto possible = CreatePossibleList_.find(ParticleType);
    if (possible == CreatePossibleList_.end()) return -1;
    // The lookup cannot add an entry, because BuildPools gives both maps the same keys.
    const auto& instances = CreateParticleList_[ParticleType];
    std::deque<int>& free = possible->second;
    // An index whose instance is gone waits for its rebuild.
    while (!free.empty() && (free.front() < 0 || free.front() >= static_cast<int>(instances.size()) ||
                             !instances[static_cast<size_t>(free.front())])) {
        free.pop_front();
    }
    if (free.empty()) return -1;

    const int listNum = free.front();
    ParticleBase* particle = instances[static_cast<size_t>(listNum)].Get();
    eng::Transform* t = particle->transform();
    // The parent comes before the position: the template position is local and so counts from the
    // new parent.
    t->SetParent(Parent ? Parent : transform(), false);
    if (SetWorldPosition) {
        t->SetPosition(*SetWorldPosition);
    } else {
        t->SetLocalPosition(particle->getDefaultPosition_());
    }
    if (!SettingLayer.empty()) {
        const int layer = eng::LayerMask::NameToLayer(SettingLayer);
        // An unknown layer name does not stop the effect; it starts on the layer it already has.
        if (layer >= 0) {
            particle->SettingLayer(layer);
        } else {
            eng::Log::Warning("レイヤーがありません。 " + std::string(SettingLayer));
        }
    }
    // Layer and drawing order are set before the activation below, which starts the effect.
    particle->SetSortingOrder(OrderInLayer);
    particle->isListNum_(listNum);
    particle->gameObject()->SetActive(true);
    free.pop_front();
    return listNum;
}

int ParticleManager::CreateParticleForUIPosition(ePARTICLE_TYPE ParticleType,
                                                 const eng::Vector3& SetScreenPosition,
                                                 const eng::Camera* camera, int OrderInLayer,
                                                 eng::Transform* /*Parent*/,
                                                 std::string_view /*SettingLayer*/) {
    if (!camera) {
        eng::Log::Error("カメラがありません。");
        return -1;
    }
    // The point goes to the screen and back into the world at a fixed depth, so its own distance
    // from the camera is dropped and only its place on the screen counts.
    const eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(camera, SetScreenPosition);
    const eng::Vector3 world = camera->ScreenToWorldPoint(eng::Vector3(screen, cSCREEN_POZITION_Z));
    return CreateParticle(ParticleType, nullptr, world, OrderInLayer, "Particle2D");
}

ParticleBase* ParticleManager::GetParticle(ePARTICLE_TYPE ParticleType, int ListNum) const {
    auto it = CreateParticleList_.find(ParticleType);
    if (it == CreateParticleList_.end()) return nullptr;
    if (ListNum < 0 || ListNum >= static_cast<int>(it->second.size())) return nullptr;
    // Also null while the slot exists but its instance is gone and not yet rebuilt.
    return it->second[static_cast<size_t>(ListNum)].Get();
}

void ParticleManager::NotActiveParticle(ePARTICLE_TYPE ParticleType, int ListNum) {
    if (ParticleBase* particle = GetParticle(ParticleType, ListNum)) particle->ParticleNotActive();
}

// The free queue is built aside and replaces the old one at the end, so whatever the stopped
// instances hand back meanwhile leaves no duplicates. Three instances give 0, 1, 2 again, whatever
// the order was before.
void ParticleManager::ParticleReset() {
    for (auto& [type, instances] : CreateParticleList_) {
        std::deque<int> possible;
        for (size_t i = 0; i < instances.size(); ++i) {
            if (ParticleBase* particle = instances[i].Get()) {
                particle->ParticleNotActive();
                // Brought home to the manager, as an instance left under a scene object would go
                // down with it.
                particle->transform()->SetParent(transform(), false);
            }
            // The index of an empty slot is listed too; CreateParticle drops it if it comes up,
            // and RebuildLost adds it again once the slot is filled.
            possible.push_back(static_cast<int>(i));
        }
        CreatePossibleList_[type] = std::move(possible);
    }
}

bool ParticleManager::ReturnListNum(ePARTICLE_TYPE type, int listNum) {
    auto it = CreatePossibleList_.find(type);
    if (it == CreatePossibleList_.end()) return false;
    if (std::find(it->second.begin(), it->second.end(), listNum) == it->second.end()) {
        // Added at the back while CreateParticle takes from the front, so instances take turns:
        // from 0, 1, 2, using and returning 0 leaves 1, 2, 0.
        it->second.push_back(listNum);
    }
    return true;
}

void ParticleManager::OnParticleLost(ePARTICLE_TYPE type, int listNum) { lost_.emplace_back(type, listNum); }

void ParticleManager::RebuildLost() {
    // The queue is moved out first, so entries added in the loop wait for the next Update instead
    // of changing the list being walked.
    const auto lost = std::move(lost_);
    lost_.clear();
    for (const auto& [type, listNum] : lost) {
        auto list = CreateParticleList_.find(type);
        auto prefab = templates_.find(type);
        if (list == CreateParticleList_.end() || prefab == templates_.end()) continue;
        if (listNum < 0 || listNum >= static_cast<int>(list->second.size())) continue;
        if (ParticleBase* still = list->second[static_cast<size_t>(listNum)].Get()) {
            // The old object is still on its way out, so the slot is tried again next frame. An
            // instance that is simply alive needs no rebuild and its entry is dropped.
            if (still->gameObject()->IsDestroyPending()) lost_.emplace_back(type, listNum);
            continue;
        }
        ParticleBase* particle = BuildInstance(prefab->second, listNum);
        if (!particle) continue;
        list->second[static_cast<size_t>(listNum)] = particle;
        // Freed only after the slot is filled, otherwise CreateParticle would meet an empty slot
        // and discard the index.
        ReturnListNum(type, listNum);
        eng::Log::Warning("パーティクルを作り直しました。 " + ParticleTypeName(type) +
                          " ListNum:" + std::to_string(listNum));
    }
}
