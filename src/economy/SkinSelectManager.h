#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Core.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/sdk/AdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class CounterAnimController;
class DispNumberImage;
class MainGameManager;
class PriceData;
class ScrollRectControl;
class SkinPanel;
class TitleSceneFlowManager;

// The skin shop screen. It shows one tile per skin on a strip that pages sideways,
// sells a random unowned skin for the price of the number still unowned, pays that
// price for a watched rewarded ad, and puts the chosen skin on the trains of the board
// at once. The main game asks it for the train models of the selected skin
// ("SELECT_SKIN_NUM", skin 1 while the key is missing): the lead model of that number
// and the cargo model that the skin table's row names.
class SkinSelectManager : public eng::Component {
public:
    // Tiles stand in columns of two, this far apart on the strip.
    static constexpr float kColumnStep = 198.0f;
    // How far the strip moves per frame while it brings a new skin into view.
    static constexpr float kStripSpeed = 20.0f;
    static constexpr int kEffectOrder = 300;

    std::vector<eng::Ref<SkinPanel>> _SkinPanelArray;
    // Ids of the skins not owned yet, in id order.
    std::vector<int> GetSkinIndexList;
    int SkinSelectNum = 1;
    // Coins a watched ad pays: the current price.
    int GetCoin = 0;
    int PriceNum = 0;
    const PriceData* _PriceData = nullptr;
    bool IsRewarded = false;

    // ---- set by the screen's builder ----
    std::shared_ptr<eng::Sprite> ActiveButtonSprite;
    std::shared_ptr<eng::Sprite> NonActiveButtonSprite;
    std::shared_ptr<eng::Sprite> ActiveCoinTextSprite;
    std::shared_ptr<eng::Sprite> NonActiveCoinTextSprite;
    std::shared_ptr<eng::Sprite> ActiveSkinTextSprite;
    std::shared_ptr<eng::Sprite> NonActiveSkinTextSprite;
    eng::Ref<CounterAnimController> _CounterAnimController;
    eng::Ref<DispNumberImage> _ActiveGetCoinNumber;
    eng::Ref<DispNumberImage> _NonActiveGetCoinNumber;
    eng::Ref<DispNumberImage> _ActiveGetSkinNumber;
    eng::Ref<DispNumberImage> _NonActiveGetSkinNumber;
    // The strip; its width is its length.
    eng::Ref<eng::RectTransform> SkinPanelParent;
    std::optional<eng::Prefab> SkinPanelObj;
    eng::Ref<eng::Image> SelectSkinImage;
    eng::Ref<eng::GameObject> AllTouchBlockObj;
    eng::Ref<eng::Button> GetCoinButton;
    eng::Ref<eng::Image> GetCoinButtonImage;
    eng::Ref<eng::Image> GetCoinTextImage;
    eng::Ref<eng::Button> GetSkinButton;
    eng::Ref<eng::Image> GetSkinButtonImage;
    eng::Ref<eng::Image> GetSkinTextImage;
    eng::Ref<eng::Animator> SelectSkinAnimator;
    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    eng::Ref<eng::Camera> ParticleCamera;
    eng::Ref<eng::GameObject> CoinStartNode;
    eng::Ref<eng::GameObject> CoinEndNode;
    eng::Ref<eng::GameObject> SkinChangeNode;
    // The scroll view that carries the strip, when it pages; kept on the page the strip
    // is moved to.
    eng::Ref<ScrollRectControl> _ScrollRectControl;

    // Starts SelectSkinInitRoutine on this object.
    void SelectSkinInit();
    // Builds the tiles from the saved skins, sets the buttons and prices and plays the
    // screen in; touches stay blocked until it is over.
    eng::Routine SelectSkinInitRoutine();

    void OnPushGetSkin();
    void OnPushGetCoin();
    void OnPushChangeTitleScene();

    // The skin of `index` becomes the one in use, on the board too.
    void SkinChange(int index);

    // "Prefabs/MainGame/Models/Kisya/train_kisya_" + the skin in three digits; none
    // (logged) when that model does not exist.
    std::optional<eng::Prefab> SetTrainObject() const;
    // "Prefabs/MainGame/Models/Kamotu/kamotu_" + the RearNum of the skin's table row;
    // none when the table is missing or has no row for the skin.
    std::optional<eng::Prefab> SetRearObject() const;

    // Shows the price of the next skin on both buttons (0 with every skin owned).
    void SetPrice();
    void SetCoinNumber(int number);
    void SetSkinNumber(int number);
    void SetActiveStatusCoinButton(bool status);
    void SetActiveStatusSkinButton(bool status);

    // Rewarded ad handlers, installed when the screen opens.
    void ReceivedReward(const std::string& adUnitId, const eng::sdk::AdReward& reward);
    void Dismissed(const std::string& adUnitId);
    void RewardLoaded(const std::string& adUnitId);
    // The ad could not be loaded or shown: nothing is paid and the screen is free again.
    void RewardFailed(const std::string& adUnitId, int errorCode);

    eng::Routine GetSkinRoutine();
    eng::Routine GetCoinRoutine();
    eng::Routine ChangeTitleSceneRoutine();

    // Where the strip goes to show skin `id`: its column at the left edge, never past
    // -stripWidth nor, inside a scroll view, past where the view lets it go (`reach`,
    // negative or 0); exactly 0 becomes -1.
    static float StripTargetX(int id, float stripWidth, std::optional<float> reach = std::nullopt);
    // "Image/skin_chara_007" for 7.
    static std::string SkinPicturePath(int index);
    // The price row at `position`, which the affordability test reads; none (logged)
    // when the table has no such row.
    std::optional<int> PriceAtPosition(int position) const;
    // The price of the next skin: the row whose RemainingNum is the unowned count.
    std::optional<int> CurrentPrice() const;
    SkinPanel* Panel(int index) const;

private:
    void SetButtonLook(bool status, const eng::Ref<eng::Button>& button, const eng::Ref<eng::Image>& face,
                       const eng::Ref<eng::Image>& text, const std::shared_ptr<eng::Sprite>& textSprite,
                       const eng::Ref<DispNumberImage>& lit, const eng::Ref<DispNumberImage>& dim);
    void InstallAdHandlers();
    void DestroyTiles();
    void ShowTouchBlock(bool show);
    // Turns the skin button off when the coins do not reach the price of the next skin.
    void CheckSkinButtonPrice();
    bool IsRewardLoaded() const;
    void ShowConnectionError();
    // How far left the strip can go inside its scroll view; none outside one.
    std::optional<float> StripReach() const;
    void KeepScrollPage();
    eng::Routine PlayAndWait(eng::Ref<eng::Animator> animator, std::string state);
};
