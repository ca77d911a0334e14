/*
 * Turns plain item layouts into playable ones, then keeps the lists through which a stage shows,
 * hides and turns its coins and tickets. The registered layout factory dresses the children of
 * both groups first, then puts the manager on the root with references to those groups. The lists
 * stay empty until InitSetting or Reset collects the children, so one of them must run before
 * ItemAngSetting has anything to turn. Both end by applying the ticket rule for the current stage.
 */
#include "src/trains/FieldItemManager.h"
#include "src/shell/DailyProgress.h"

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/FieldItemLayoutBuilder.h"
#include "src/common/ConstDefine.h"

namespace {

// Adds to the list without emptying it, so a caller that collects again must clear it first, as
// Reset does; otherwise items would be listed twice.
void AppendChildren(const eng::Ref<eng::Transform>& parent, const char* groupName,
                    std::vector<eng::Ref<eng::Transform>>& out) {
    eng::Transform* group = parent.Get();
    if (!group) {
        // A layout without its group has no items of that kind; the stage still plays.
        eng::Log::Error(std::string("アイテムのグループがありません: ") + groupName);
        return;
    }
    for (eng::Transform* child : group->children()) out.emplace_back(child);
}

void SetAllActive(const std::vector<eng::Ref<eng::Transform>>& items, bool active) {
    for (const auto& item : items) {
        if (item) item->gameObject()->SetActive(active);
    }
}

void TurnItems(const std::vector<eng::Ref<eng::Transform>>& items, GameItemData::eItemAng view) {
    for (const auto& item : items) {
        if (!item) continue;
        if (GameItemData* data = item->gameObject()->GetComponent<GameItemData>()) data->ItemAngSetting(view);
    }
}

// A ticket is a flat card, a coin a thin disc; both stand upright and spin.
void FinishItem(eng::Transform& item, GameItemData::eItemType type) {
    // These static locals are built on the first call and shared by all later items, so a change
    // to one material shows on the whole field.
    static const auto coinMesh = eng::MeshBuilder::Cylinder(1.6f, 0.4f, 16, eng::Vector4(1));
    static const auto ticketMesh = eng::MeshBuilder::Box(eng::Vector3(3.0f, 2.0f, 0.3f));
    static const auto coinMaterial = eng::Material::Create("FieldCoin", eng::Vector4(1.0f, 0.82f, 0.2f, 1));
    static const auto ticketMaterial =
        eng::Material::Create("FieldScratch", eng::Vector4(0.85f, 0.35f, 0.9f, 1));

    eng::GameObject* object = item.gameObject();
    eng::GameObject* model = eng::GameObject::Create("Model", &item);
    eng::GameObject* shape = eng::GameObject::Create("Shape", model->transform());
    if (type == GameItemData::eItemType::Coin) {
        // The thin cylinder is tipped by 90 degrees to stand on its rim. The turn sits on Shape,
        // which leaves the rotation of Model, the Animator's node, untouched.
        shape->transform()->SetLocalEulerAngles(eng::Vector3(90, 0, 0));
        eng::AddMesh(shape, coinMesh, coinMaterial);
    } else {
        eng::AddMesh(shape, ticketMesh, ticketMaterial);
    }
    auto* anim = model->AddComponent<eng::Animator>();
    anim->LoadController(FieldItemManager::AnimController);
    eng::GameObject* flash = eng::GameObject::Create("ParticleNode", &item);
    flash->transform()->SetLocalPosition(eng::Vector3(0, 1, 0));

    // The trigger and GameItemData must sit on the same object: CollisionTrainData looks the item
    // up on the game object of the collider it touched.
    auto* trigger = object->AddComponent<eng::BoxCollider>();
    trigger->SetSize(eng::Vector3(3, 4, 3));
    trigger->SetIsTrigger(true);

    auto* data = object->AddComponent<GameItemData>();
    data->_ItemType = type;
    data->_myAnim = anim;
    data->_ModelRoot = model->transform();
    data->_ItemParticleNode = flash->transform();
}

}  // namespace

void FieldItemManager::CollectItems() {
    AppendChildren(_ScratchParent, FieldItemLayoutBuilder::ScratchGroupName, _ScratchTransList);
    AppendChildren(_CoinParent, FieldItemLayoutBuilder::CoinGroupName, _CoinTransList);
}

void FieldItemManager::ScratchActiveSetting() {
    const int stage = DailyProgress::Playing() ? DailyProgress::StageNumber
                                               : eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM);
    const int countdown = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SHOWSCRATCHCNT);
    // Stages 2 to 4 show the tickets whatever the countdown says. Stage 1 hides them while the
    // countdown is at least 1; at 0 nothing changes, just as on stage 5.
    if (stage >= 2 && stage <= 4) {
        SetAllActive(_ScratchTransList, true);
    } else if (stage == 1 && countdown >= 1) {
        SetAllActive(_ScratchTransList, false);
    }
    // Any other stage keeps the layout's own choice.
}

void FieldItemManager::InitSetting() {
    CollectItems();
    // Walks the ticket list, so the list has to be filled beforehand.
    ScratchActiveSetting();
}

void FieldItemManager::Reset() {
    _ScratchTransList.clear();
    _CoinTransList.clear();
    CollectItems();
    ItemAngSetting(GameItemData::eItemAng::TopView);
    ScratchActiveSetting();
}

void FieldItemManager::ItemAngSetting(GameItemData::eItemAng setAngType) {
    TurnItems(_ScratchTransList, setAngType);
    TurnItems(_CoinTransList, setAngType);
}

void FieldItemManager::RegisterLayoutFactory() {
    FieldItemLayoutBuilder::SetLayoutFactory(
        [](eng::GameObject& root, eng::Transform& scratchParent, eng::Transform& coinParent) {
            for (eng::Transform* item : scratchParent.children())
                FinishItem(*item, GameItemData::eItemType::Scratch);
            for (eng::Transform* item : coinParent.children())
                FinishItem(*item, GameItemData::eItemType::Coin);
            auto* manager = root.AddComponent<FieldItemManager>();
            manager->_ScratchParent = &scratchParent;
            manager->_CoinParent = &coinParent;
        });
}
