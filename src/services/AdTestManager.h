#pragma once

#include <array>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "src/services/AdManager.h"

// A test screen that drives every ad operation by hand: banner and MREC on and off,
// both full-screen ads, and all nine positions of the banner and of the MREC. Each
// button is pressable only when its operation can do something.
class AdTestManager : public eng::Component {
public:
    // The screen on a canvas of its own (under `parent`, or at the scene root), with
    // every button wired.
    static AdTestManager* Create(eng::Transform* parent = nullptr);

    eng::Ref<eng::Button> m_cCreateBanner;
    eng::Ref<eng::Button> m_cDeleteBanner;
    eng::Ref<eng::Button> m_cCreateMrec;
    eng::Ref<eng::Button> m_cDeleteMrec;
    eng::Ref<eng::Button> m_cShowInterstitial;
    eng::Ref<eng::Button> m_cShowRewarded;
    // In ADPOS order: top left .. bottom right.
    std::array<eng::Ref<eng::Button>, 9> m_cBannerPosButtons;
    std::array<eng::Ref<eng::Button>, 9> m_cMrecPosButtons;

    void Update() override;

    void PushCreateBanner();
    void PushDeleteBanner();
    void PushCreateMrec();
    void PushDeleteMrec();
    void PushShowInterstitial();
    void PushShowRewarded();
    void PushUpdateBannerPosLT();
    void PushUpdateBannerPosCT();
    void PushUpdateBannerPosRT();
    void PushUpdateBannerPosLC();
    void PushUpdateBannerPosCC();
    void PushUpdateBannerPosRC();
    void PushUpdateBannerPosLB();
    void PushUpdateBannerPosCB();
    void PushUpdateBannerPosRB();
    void PushUpdateMrecPosLT();
    void PushUpdateMrecPosCT();
    void PushUpdateMrecPosRT();
    void PushUpdateMrecPosLC();
    void PushUpdateMrecPosCC();
    void PushUpdateMrecPosRC();
    void PushUpdateMrecPosLB();
    void PushUpdateMrecPosCB();
    void PushUpdateMrecPosRB();
};
