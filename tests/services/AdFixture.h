#pragma once

#include <memory>
#include <string>

#include "engine/sdk/AdSettings.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "src/services/AdManager.h"
#include "tests/support/EngineFixture.h"

namespace services_test {

// A headless engine with an AdManager on a root object, talking to a scripted SDK.
class AdTest : public test::EngineTest {
protected:
    static eng::sdk::AdSettings Settings() {
        eng::sdk::AdSettings s;
        s.sdkKey = std::string(43, 'k') + "-" + std::string(42, 'q');
        s.bannerUnitId = "b000000000000001";
        s.mrecUnitId = "c000000000000002";
        s.interstitialUnitId = "d000000000000003";
        s.rewardedUnitId = "e000000000000004";
        return s;
    }
    static std::string Banner() { return Settings().bannerUnitId; }
    static std::string Mrec() { return Settings().mrecUnitId; }
    static std::string Inter() { return Settings().interstitialUnitId; }
    static std::string Reward() { return Settings().rewardedUnitId; }

    AdManager* MakeManager(std::shared_ptr<eng::sdk::AdSdk> with, eng::Transform* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create("AdManager", parent);
        AdManager* m = go->AddComponent<AdManager>();
        m->SetSdk(std::move(with));
        m->SetSettings(Settings());
        return m;
    }
    // Started on its first frame, and the SDK's start reported.
    AdManager* ReadyManager() {
        AdManager* m = MakeManager(sdk);
        Step();
        sdk->FireSdkInitialized();
        sdk->ClearCalls();
        return m;
    }

    // Game seconds until the manager next asks the SDK to load `format`; -1 within 40 s.
    double SecondsUntilLoad(eng::sdk::AdFormat format) {
        const std::string prefix = std::string("LoadAd ") + eng::sdk::AdSdk::FormatName(format);
        const int before = sdk->CountCalls(prefix);
        const double start = eng::Time::TimeSinceStart();
        for (int i = 0; i < 60 * 40; ++i) {
            Step();
            if (sdk->CountCalls(prefix) > before) return eng::Time::TimeSinceStart() - start;
        }
        return -1;
    }

    std::shared_ptr<eng::sdk::ScriptedAdSdk> sdk = std::make_shared<eng::sdk::ScriptedAdSdk>();
};

}  // namespace services_test
