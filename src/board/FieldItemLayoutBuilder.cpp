/*
 * Turns the JSON for one stage's scratch and coin items into a small object tree. Register hands
 * FromJson and Build to the data-file provider: FromJson reads both lists into a Layout or gives a
 * reason in `error`, and Build makes the root, the two groups and their items. The factory set
 * through SetLayoutFactory is shared by all layouts and must be in place before Build runs, since
 * Build looks it up once at its end.
 */
#include "src/board/FieldItemLayoutBuilder.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"
#include "src/board/DataFileTemplate.h"
#include "src/board/JsonVector.h"

namespace {

FieldItemLayoutBuilder::LayoutFactory& Factory() {
    // A function-local static is constructed on first use, so SetLayoutFactory may be called at
    // any point of start-up.
    static FieldItemLayoutBuilder::LayoutFactory factory;
    return factory;
}

bool ReadItems(const nlohmann::json& json, const char* key, std::vector<FieldItemLayoutBuilder::Item>& out,
               std::string& error) {
    const nlohmann::json* list = nullptr;
    if (!eng::ReadArray(json, key, list, error, eng::JsonField::Optional)) return false;
    // An absent optional list leaves `list` null: the loop is passed over and the layout has no
    // items of that kind.
    for (size_t i = 0; list && i < list->size(); ++i) {
        FieldItemLayoutBuilder::Item item;
        if (!ReadVector3((*list)[i], "position", item.position, error) ||
            !eng::ReadBool((*list)[i], "active", item.active, error, eng::JsonField::Optional)) {
            // Puts the place in front of the reader's reason, for example "coins[3]: ...".
            error = std::string(key) + "[" + std::to_string(i) + "]: " + error;
            return false;
        }
        out.push_back(item);
    }
    return true;
}

eng::Transform* Group(eng::GameObject* root, const char* name, const char* itemName,
                      const std::vector<FieldItemLayoutBuilder::Item>& items) {
    eng::GameObject* group = eng::GameObject::Create(name, root->transform());
    for (size_t i = 0; i < items.size(); ++i) {
        std::string itemObjectName(itemName);
        // Pads to two digits: item 7 of "Coin" becomes "Coin_07", item 12 "Coin_12".
        itemObjectName += i < 10 ? "_0" : "_";
        itemObjectName += std::to_string(i);
        eng::GameObject* item = eng::GameObject::Create(itemObjectName, group->transform());
        item->SetTag("Item");
        item->transform()->SetLocalPosition(items[i].position);
        item->SetActive(items[i].active);
    }
    return group->transform();
}

}  // namespace

void FieldItemLayoutBuilder::SetLayoutFactory(LayoutFactory factory) { Factory() = std::move(factory); }

std::optional<FieldItemLayoutBuilder::Layout> FieldItemLayoutBuilder::FromJson(const nlohmann::json& json,
                                                                               std::string& error) {
    if (!json.is_object()) {
        error = std::string("expected an object, got ") + json.type_name();
        return std::nullopt;
    }
    Layout layout;
    if (!ReadItems(json, "scratch", layout.scratch, error) ||
        !ReadItems(json, "coins", layout.coins, error)) {
        return std::nullopt;
    }
    return layout;
}

eng::GameObject* FieldItemLayoutBuilder::Build(const std::string& name, const Layout& layout) {
    // An item no train can ever reach would only count against the stage: leave it out, say so.
    auto onTheBoard = [&name](const std::vector<Item>& items, const char* key) {
        std::vector<Item> kept;
        for (size_t i = 0; i < items.size(); ++i) {
            // Dropped items close the gap: if entry 1 of three is left out, entry 2 is built as
            // "Coin_01", while the warning still gives the index in the data file.
            if (IsFarOffTheBoard(items[i].position)) {
                eng::Log::Warning(std::string(Folder) + name + ": " + key + "[" + std::to_string(i) +
                                  "] at " + PositionText(items[i].position) +
                                  " lies far off the board; it is left out");
            } else {
                kept.push_back(items[i]);
            }
        }
        return kept;
    };
    eng::GameObject* root = eng::GameObject::Create(name);
    eng::Transform* scratch = Group(root, ScratchGroupName, "Scratch", onTheBoard(layout.scratch, "scratch"));
    eng::Transform* coins = Group(root, CoinGroupName, "Coin", onTheBoard(layout.coins, "coins"));
    // Runs last, so the factory finds both groups filled; with none set the plain tree is
    // returned.
    if (Factory()) Factory()(*root, *scratch, *coins);
    return root;
}

void FieldItemLayoutBuilder::Register(eng::PrefabRegistry& registry) {
    registry.RegisterProvider(DataFileTemplate::Provider<Layout>(Folder, FromJson, Build));
}
