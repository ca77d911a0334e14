#include "engine/sdk/SdkDriver.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace eng::sdk {

namespace {

struct Slot {
    Engine* engine = nullptr;
    Ref<SdkDriver> driver;
};

Slot& CurrentSlot() {
    static Slot slot;
    return slot;
}

}  // namespace

SdkDriver* SdkDriver::Current() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    Slot& slot = CurrentSlot();
    // A driver of an engine that has gone reads as null through its Ref.
    if (slot.driver && slot.engine == engine) return slot.driver.Get();
    GameObject* go = GameObject::Create("SdkDriver");
    DontDestroyOnLoad(go);
    slot.engine = engine;
    slot.driver = go->AddComponent<SdkDriver>();
    return slot.driver.Get();
}

int SdkDriver::Add(Tick tick) {
    if (!tick) return -1;
    const int id = nextId_++;
    ticks_.push_back({id, std::move(tick)});
    return id;
}

void SdkDriver::Remove(int id) {
    std::erase_if(ticks_, [id](const Entry& e) { return e.id == id; });
}

void SdkDriver::Update() {
    const float dt = Time::UnscaledDeltaTime();
    // A tick may add or remove ticks; the ones seen here run this frame.
    const std::vector<Entry> snapshot = ticks_;
    std::vector<int> finished;
    for (const Entry& e : snapshot) {
        if (!e.tick(dt)) finished.push_back(e.id);
    }
    for (int id : finished) Remove(id);
}

}  // namespace eng::sdk
