/*
 * Turns a stage's background data into a tree of game objects in two steps: FromJson checks the
 * JSON and fills a Background, then Build creates the objects from it. Register gives both steps
 * to the prefab registry for names under Folder, next to the goal marker, which needs no data. A
 * parse failure travels up as nullopt with the place put in front of the error text, whereas an
 * item far off the board costs only a warning and that item. Meshes of repeated parts are
 * function-local statics, built on first use and shared by later objects.
 */
#include "src/board/StageBackgroundBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/JsonRead.h"
#include "src/board/DataFileTemplate.h"
#include "src/board/JsonVector.h"
#include "src/board/TileLooks.h"

namespace {

// The array may be absent: list then stays null, the loop does not run and out is left as it was.
// On failure out keeps the entries read before the bad one, so the caller has to discard it, as
// FromJson does.
bool ReadItems(const nlohmann::json& json, const char* key, const char* nameKey,
               std::vector<StageBackgroundBuilder::Item>& out, std::string& error) {
    const nlohmann::json* list = nullptr;
    if (!eng::ReadArray(json, key, list, error, eng::JsonField::Optional)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
        StageBackgroundBuilder::Item item;
        if (!eng::ReadString((*list)[i], nameKey, item.name, error) ||
            !ReadVector3((*list)[i], "position", item.position, error)) {
            // Puts the place in front of the reader's message, counting from 0: a fault in the
            // third goal starts with "goals[2]: ".
            error = std::string(key) + "[" + std::to_string(i) + "]: " + error;
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

// Returns the child so that a caller can still scale or turn it, as the rock and the marker's
// sides need.
eng::GameObject* MeshChild(const std::string& name, eng::Transform* parent, const eng::Vector3& position,
                           const std::shared_ptr<eng::Mesh>& mesh, std::shared_ptr<eng::Material> material) {
    eng::GameObject* child = eng::GameObject::Create(name, parent);
    child->transform()->SetLocalPosition(position);
    eng::AddMesh(child, mesh, std::move(material));
    return child;
}

// Low-poly scenery by kind; unknown kinds stand as empty markers.
void AddScenery(eng::GameObject* object, const std::string& kind) {
    using eng::MeshBuilder;
    using eng::Vector3;
    using eng::Vector4;
    // The y offsets below fit meshes centred on their own origin: walls 3 high at 1.5 reach from 0
    // to 3, and the roof, 1 high at 3.5, begins right there.
    static const auto trunk = MeshBuilder::Cylinder(0.45f, 2.0f, 6, Vector4(0.50f, 0.36f, 0.24f, 1));
    static const auto crown = MeshBuilder::Sphere(2.2f, 7, 5, Vector4(0.36f, 0.66f, 0.33f, 1));
    static const auto house = MeshBuilder::Box(Vector3(4.0f, 3.0f, 4.5f), Vector4(0.95f, 0.88f, 0.75f, 1));
    static const auto roof = MeshBuilder::Box(Vector3(4.6f, 1.0f, 5.1f), Vector4(0.78f, 0.33f, 0.28f, 1));
    static const auto rock = MeshBuilder::Sphere(1.6f, 6, 4, Vector4(0.58f, 0.58f, 0.56f, 1));
    const auto material = TileLooks::SceneryMaterial();
    eng::Transform* t = object->transform();
    if (kind == "Tree") {
        MeshChild("Trunk", t, Vector3(0, 1.0f, 0), trunk, material);
        MeshChild("Crown", t, Vector3(0, 3.4f, 0), crown, material);
    } else if (kind == "House") {
        MeshChild("Walls", t, Vector3(0, 1.5f, 0), house, material);
        MeshChild("Roof", t, Vector3(0, 3.5f, 0), roof, material);
    } else if (kind == "Rock") {
        MeshChild("Stone", t, Vector3(0, 0.5f, 0), rock, material)
            ->transform()
            ->SetLocalScale(Vector3(1, 0.6f, 1));
    }
}

// The train number on a goal ("goal_002" carries 2): a large white digit on a dark badge
// in the middle of the goal tile, inside the frame, so it reads on every tile colour.
void AddGoalNumber(eng::GameObject* goal) {
    const std::string& name = goal->name();
    // Only the last character counts, so "goal_010" gets no number. An empty name falls back to
    // '0' and leaves by the same return.
    const char digit = name.empty() ? '0' : name.back();
    if (digit < '1' || digit > '9') return;
    std::shared_ptr<eng::Sprite> sprite = eng::SpriteLibrary::Load(std::string("Image/Digits/") + digit);
    // Checked before anything is created, so a goal without a digit image gets no bare badge
    // either.
    if (!sprite) return;
    static const auto badge = eng::MeshBuilder::Cylinder(StageBackgroundBuilder::GoalBadgeRadius, 0.1f, 24);
    static const auto badgeMaterial =
        eng::Material::Create("GoalBadge", eng::Vector4(0.12f, 0.14f, 0.19f, 1), true);
    MeshChild("NumberBadge", goal->transform(), eng::Vector3(0, 0.3f, 0), badge, badgeMaterial);
    eng::GameObject* number = eng::GameObject::Create("Number", goal->transform());
    // The badge is 0.1 thick around y 0.3 and so ends at 0.35; the digit lies just above it, clear
    // of its surface.
    number->transform()->SetLocalPosition(eng::Vector3(0, 0.4f, 0));
    number->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
    // Pixels divided by pixels per unit give the unscaled height: 200 pixels at 100 per unit are 2
    // units, so the scale becomes 2 to reach GoalNumberHeight. A sprite of zero height keeps scale
    // 1 instead of dividing by zero.
    const float height = sprite->rect.w / sprite->pixelsPerUnit;
    const float scale = height > 0 ? StageBackgroundBuilder::GoalNumberHeight / height : 1.0f;
    number->transform()->SetLocalScale(eng::Vector3(scale, scale, scale));
    number->AddComponent<eng::SpriteRenderer>(sprite);
}

}  // namespace

// Goals, scenery and ground are each optional, so an empty object is valid and Build makes a bare
// root from it.
std::optional<StageBackgroundBuilder::Background> StageBackgroundBuilder::FromJson(const nlohmann::json& json,
                                                                                   std::string& error) {
    if (!json.is_object()) {
        error = std::string("expected an object, got ") + json.type_name();
        return std::nullopt;
    }
    Background background;
    if (!ReadItems(json, "goals", "name", background.goals, error) ||
        !ReadItems(json, "scenery", "kind", background.scenery, error)) {
        return std::nullopt;
    }
    const nlohmann::json* ground = nullptr;
    if (!eng::ReadObject(json, "ground", ground, error, eng::JsonField::Optional)) return std::nullopt;
    if (ground) {
        eng::Vector3 centre;
        if (!ReadVector3(*ground, "position", centre, error) ||
            !ReadVector3(*ground, "size", background.groundSize, error)) {
            error = "ground: " + error;
            return std::nullopt;
        }
        // Set only after position and size have both been read, because Build takes a filled
        // groundCentre as the sign that there is a ground.
        background.groundCentre = centre;
    }
    return background;
}

eng::GameObject* StageBackgroundBuilder::Build(const std::string& name, const Background& background) {
    // Logs and returns true when the item must be skipped. The index is the entry's place in the
    // data file, so the warning leads straight to it.
    auto farOff = [&name](const Item& item, const char* what, size_t index) {
        if (!IsFarOffTheBoard(item.position)) return false;
        eng::Log::Warning(std::string(Folder) + name + ": " + what + "[" + std::to_string(index) + "] \"" +
                          item.name + "\" at " + PositionText(item.position) +
                          " lies far off the board; it is left out");
        return true;
    };
    eng::GameObject* root = eng::GameObject::Create(name);
    for (size_t i = 0; i < background.goals.size(); ++i) {
        const Item& goal = background.goals[i];
        if (farOff(goal, "goals", i)) continue;
        eng::GameObject* object = eng::GameObject::Create(goal.name, root->transform());
        object->transform()->SetLocalPosition(goal.position);
        // Created without a mesh, as a mounting point at GoalUIHeight above the goal.
        eng::GameObject* uiRoot = eng::GameObject::Create("GoalUIRoot", object->transform());
        uiRoot->transform()->SetLocalPosition(eng::Vector3(0, GoalUIHeight, 0));
        AddGoalNumber(object);
    }
    if (background.groundCentre) {
        const eng::Vector3 size = background.groundSize;
        // Built anew for each background, unlike the shared meshes, because its size comes from
        // the data; size.y has no effect.
        const auto plane =
            eng::MeshBuilder::Plane(size.x, size.z, 1, 1, eng::Vector4(0.55f, 0.78f, 0.45f, 1));
        MeshChild("Ground", root->transform(), *background.groundCentre, plane, TileLooks::SceneryMaterial());
    }
    for (size_t i = 0; i < background.scenery.size(); ++i) {
        const Item& item = background.scenery[i];
        if (farOff(item, "scenery", i)) continue;
        // The item's name is its kind and may repeat, so the index keeps siblings apart: a tree in
        // third place becomes "Tree_2". Skipped items leave gaps in the numbering.
        eng::GameObject* object =
            eng::GameObject::Create(item.name + "_" + std::to_string(i), root->transform());
        object->transform()->SetLocalPosition(item.position);
        AddScenery(object, item.name);
    }
    return root;
}

eng::GameObject* StageBackgroundBuilder::BuildGoalMarker() {
    // A square frame in the marker's x-y plane; the board lays it flat over the goal and
    // colours the frame in its train's colour. A dark band under it keeps every colour
    // apart from every tile.
    static const auto side = eng::MeshBuilder::Box(eng::Vector3(7.4f, 0.9f, 0.3f));
    // Around the centre line at 3.35 a side covers 2.9 to 3.8 and a band 2.2 to 4.5, so 0.7 of
    // dark shows both inside and outside the frame.
    static const auto band = eng::MeshBuilder::Box(eng::Vector3(8.8f, 2.3f, 0.2f));
    static const auto material =
        eng::Material::Create("GoalMarker", eng::Vector4(1.0f, 0.95f, 0.55f, 1), true);
    static const auto bandMaterial =
        eng::Material::Create("GoalMarkerBand", eng::Vector4(0.10f, 0.12f, 0.16f, 1), true);
    eng::GameObject* root = eng::GameObject::Create("GoalMarker");
    eng::GameObject* outline = eng::GameObject::Create("Outline", root->transform());
    // The sides reach from z -0.15 to 0.15 and the bands from 0.1 to 0.3, so +z is the marker's
    // underside.
    outline->transform()->SetLocalPosition(eng::Vector3(0, 0, 0.2f));
    eng::GameObject* frame = eng::GameObject::Create("Marker", root->transform());
    const eng::Vector3 offsets[] = {{0, 3.35f, 0}, {0, -3.35f, 0}, {3.35f, 0, 0}, {-3.35f, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* under = MeshChild("Band", outline->transform(), offsets[i], band, bandMaterial);
        eng::GameObject* bar = MeshChild("Side", frame->transform(), offsets[i], side, material);
        // Both meshes are long in x, which suits the first two offsets (above and below); the last
        // two are the left and right sides and need a quarter turn.
        if (i >= 2) {
            bar->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 90));
            under->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 90));
        }
    }
    root->AddComponent<eng::Animator>()->LoadController(GoalMarkerController);
    return root;
}

void StageBackgroundBuilder::Register(eng::PrefabRegistry& registry) {
    registry.Register(GoalMarkerPath, BuildGoalMarker);
    registry.RegisterProvider(DataFileTemplate::Provider<Background>(Folder, FromJson, Build));
}
