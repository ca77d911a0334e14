#include "src/services/AppEventsManager.h"

AppEventsManager* AppEventsManager::Create(eng::Transform* parent) {
    return eng::GameObject::Create("AppEventsManager", parent)->AddComponent<AppEventsManager>();
}

eng::sdk::AppEvents* AppEventsManager::Sdk() {
    if (!m_cSdk) m_cSdk = eng::sdk::AppEvents::Instance();
    return m_cSdk.get();
}

void AppEventsManager::Awake() { ActivateOrInit(); }

void AppEventsManager::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) ActivateOrInit();
}

void AppEventsManager::ActivateOrInit() {
    eng::sdk::AppEvents* sdk = Sdk();
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    if (!m_InitCallback) {
        // The activation belongs to the SDK, not to this object: it is recorded even
        // when the object has gone by the time the initialisation finishes.
        std::weak_ptr<eng::sdk::AppEvents> weak = m_cSdk;
        m_InitCallback = [weak] {
            if (std::shared_ptr<eng::sdk::AppEvents> events = weak.lock()) events->ActivateApp();
        };
    }
    sdk->Init(m_InitCallback);
}
