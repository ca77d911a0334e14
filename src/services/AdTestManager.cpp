/*
 * Builds a screen of buttons for trying the ads by hand and passes each press on to AdManager.
 * Create lays the buttons out on a canvas that also carries the manager component, and binds each
 * one to a Push method that makes a single AdManager call. No ad state is kept here: Update reads
 * it back from AdManager, so a press changes what can be pressed next only through a later Update.
 */
#include "src/services/AdTestManager.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace {

// An empty reference is skipped, and the setter is called only on a change, because Update comes
// through here for six buttons every frame.
void SetPressable(const eng::Ref<eng::Button>& button, bool pressable) {
    if (button && button->interactable() != pressable) button->SetInteractable(pressable);
}

eng::Button* MakeButton(eng::Transform* parent, const std::string& name, const std::string& label,
                        const eng::Vector2& size, const eng::Vector2& position,
                        std::function<void()> onClick) {
    eng::Button* button = eng::UiBuilder::CreateButton(name, parent, label, size);
    button->GetComponent<eng::RectTransform>()->SetAnchoredPosition(position);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace

AdTestManager* AdTestManager::Create(eng::Transform* parent) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas(
        "AdTestCanvas", eng::Canvas::RenderMode::ScreenSpaceOverlay, 0.0f, parent);
    AdTestManager* manager = canvas->gameObject()->AddComponent<AdTestManager>();
    eng::Ref<AdTestManager> self(manager);
    eng::Transform* root = canvas->transform();
    // Clicks reach the manager only while it is there.
    auto push = [self](void (AdTestManager::*method)()) {
        // Both captures are by value because the handler outlives Create; a reference to these
        // locals would dangle at the first click.
        return [self, method] {
            if (self) (self.Get()->*method)();
        };
    };

    eng::Text* title = eng::UiBuilder::CreateText("Title", root, "Ad test", 48, eng::Vector2(600, 80));
    title->rectTransform()->SetAnchoredPosition(eng::Vector2(0, 590));

    // Three rows of two: rows are 105 apart for a height of 90, which leaves 15 between them, and
    // columns are 320 apart for a width of 300, which leaves 20.
    const eng::Vector2 wide(300, 90);
    manager->m_cCreateBanner = MakeButton(root, "CreateBanner", "Banner on", wide, {-160, 490},
                                          push(&AdTestManager::PushCreateBanner));
    manager->m_cDeleteBanner = MakeButton(root, "DeleteBanner", "Banner off", wide, {160, 490},
                                          push(&AdTestManager::PushDeleteBanner));
    manager->m_cCreateMrec =
        MakeButton(root, "CreateMrec", "MREC on", wide, {-160, 385}, push(&AdTestManager::PushCreateMrec));
    manager->m_cDeleteMrec =
        MakeButton(root, "DeleteMrec", "MREC off", wide, {160, 385}, push(&AdTestManager::PushDeleteMrec));
    manager->m_cShowInterstitial = MakeButton(root, "ShowInterstitial", "Interstitial", wide, {-160, 280},
                                              push(&AdTestManager::PushShowInterstitial));
    manager->m_cShowRewarded = MakeButton(root, "ShowRewarded", "Rewarded", wide, {160, 280},
                                          push(&AdTestManager::PushShowRewarded));

    // The suffixes and both handler tables share one index, the numeric value of ADPOS, so index 5
    // is RC and CenterRight in all three. Reordering one table alone would put a label on a button
    // that moves the ad somewhere else.
    static constexpr const char* kSuffixes[9] = {"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"};
    using Push = void (AdTestManager::*)();
    static constexpr Push kBannerPush[9] = {
        &AdTestManager::PushUpdateBannerPosLT, &AdTestManager::PushUpdateBannerPosCT,
        &AdTestManager::PushUpdateBannerPosRT, &AdTestManager::PushUpdateBannerPosLC,
        &AdTestManager::PushUpdateBannerPosCC, &AdTestManager::PushUpdateBannerPosRC,
        &AdTestManager::PushUpdateBannerPosLB, &AdTestManager::PushUpdateBannerPosCB,
        &AdTestManager::PushUpdateBannerPosRB};
    static constexpr Push kMrecPush[9] = {
        &AdTestManager::PushUpdateMrecPosLT, &AdTestManager::PushUpdateMrecPosCT,
        &AdTestManager::PushUpdateMrecPosRT, &AdTestManager::PushUpdateMrecPosLC,
        &AdTestManager::PushUpdateMrecPosCC, &AdTestManager::PushUpdateMrecPosRC,
        &AdTestManager::PushUpdateMrecPosLB, &AdTestManager::PushUpdateMrecPosCB,
        &AdTestManager::PushUpdateMrecPosRB};
    const eng::Vector2 small(200, 76);
    for (int grid = 0; grid < 2; ++grid) {
        const float top = grid == 0 ? 180.0f : -150.0f;
        const std::string what = grid == 0 ? "Banner" : "Mrec";
        eng::Text* label = eng::UiBuilder::CreateText(what + "PosLabel", root,
                                                      grid == 0 ? "Banner position" : "MREC position", 32,
                                                      eng::Vector2(600, 50));
        label->rectTransform()->SetAnchoredPosition(eng::Vector2(0, top));
        for (int i = 0; i < 9; ++i) {
            // i % 3 is the column and i / 3 the row, divided as integers before the cast. For i =
            // 5 in the banner grid that is column 2, row 1: x = -220 + 440 = 220 and y = 180 - 70
            // - 88 = 22.
            const eng::Vector2 at(-220.0f + 220.0f * static_cast<float>(i % 3),
                                  top - 70.0f - 88.0f * static_cast<float>(i / 3));
            // The object name comes out the same as the method the button calls, for example
            // PushUpdateBannerPosLT.
            eng::Button* b = MakeButton(root, "PushUpdate" + what + "Pos" + kSuffixes[i], kSuffixes[i], small,
                                        at, push(grid == 0 ? kBannerPush[i] : kMrecPush[i]));
            (grid == 0 ? manager->m_cBannerPosButtons : manager->m_cMrecPosButtons)[i] = b;
        }
    }
    return manager;
}

// Without an AdManager all six buttons go off. Otherwise the on and off buttons of a pair are
// opposites: while the banner is enabled, only "Banner off" can be pressed. The position buttons
// are not touched here.
void AdTestManager::Update() {
    AdManager* ads = AdManager::Instance();
    const bool banner = ads && ads->IsEnableBanner();
    const bool mrec = ads && ads->IsEnableMrec();
    SetPressable(m_cCreateBanner, ads && !banner);
    SetPressable(m_cDeleteBanner, banner);
    SetPressable(m_cCreateMrec, ads && !mrec);
    SetPressable(m_cDeleteMrec, mrec);
    // Polling readiness leaves AdManager's callback slots alone; each slot holds one callback, so
    // filling it here would displace another screen's.
    SetPressable(m_cShowInterstitial, ads && ads->IsLoadInterstitial());
    SetPressable(m_cShowRewarded, ads && ads->IsLoadRewarded());
}

namespace {

// The instance is looked up at each press and not stored, so a press with no AdManager does
// nothing.
template <class Fn>
void WithAds(Fn fn) {
    if (AdManager* ads = AdManager::Instance()) fn(*ads);
}

}  // namespace

void AdTestManager::PushCreateBanner() {
    WithAds([](AdManager& a) { a.EnableBanner(); });
}
void AdTestManager::PushDeleteBanner() {
    WithAds([](AdManager& a) { a.DisableBanner(); });
}
void AdTestManager::PushCreateMrec() {
    WithAds([](AdManager& a) { a.EnableMRec(); });
}
void AdTestManager::PushDeleteMrec() {
    WithAds([](AdManager& a) { a.DisableMRec(); });
}
// Readiness is not checked here; the button state set in Update is the gate, and a direct call
// goes straight to AdManager.
void AdTestManager::PushShowInterstitial() {
    WithAds([](AdManager& a) { a.ShowInterstitial(); });
}
void AdTestManager::PushShowRewarded() {
    WithAds([](AdManager& a) { a.ShowRewarded(); });
}

// Defines the banner and the MREC method for one position. `suffix` is pasted into both method
// names, which the class must declare, and `value` is the ADPOS entry they pass on.
#define AD_TEST_POS(suffix, value)                                                 \
    void AdTestManager::PushUpdateBannerPos##suffix() {                            \
        WithAds([](AdManager& a) { a.UpdateBannerPos(AdManager::ADPOS::value); }); \
    }                                                                              \
    void AdTestManager::PushUpdateMrecPos##suffix() {                              \
        WithAds([](AdManager& a) { a.UpdateMRecPos(AdManager::ADPOS::value); });   \
    }
// The first letter is the column (L, C, R) and the second the row (T, C, B), so CT is top centre
// while LC is centre left.
AD_TEST_POS(LT, TopLeft)
AD_TEST_POS(CT, TopCenter)
AD_TEST_POS(RT, TopRight)
AD_TEST_POS(LC, CenterLeft)
AD_TEST_POS(CC, Center)
AD_TEST_POS(RC, CenterRight)
AD_TEST_POS(LB, BottomLeft)
AD_TEST_POS(CB, BottomCenter)
AD_TEST_POS(RB, BottomRight)
#undef AD_TEST_POS
