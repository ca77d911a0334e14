/*
 * Turns stage background data into scene objects. FromJson checks the JSON and fills a Background
 * without creating any object; Build then makes the goals, the ground and the scenery from it, and
 * Register ties the two together for paths under Folder. Prop shapes come from one catalogue,
 * built on first use and kept for the life of the program, so props of one kind share their
 * meshes. Bad data stops FromJson with a message, while an item far off the board costs only
 * itself and a warning in Build.
 */
#include "src/board/StageBackgroundBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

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
#include "src/board/StagePackData.h"
#include "src/board/TileLooks.h"
#include "src/shell/ScreenBandManager.h"

namespace {

// Appends the entries of an optional list to out; a missing list succeeds and adds nothing.
// Entries read before a bad one stay in out, so the caller must drop the whole result on false, as
// FromJson does.
bool ReadItems(const nlohmann::json& json, const char* key, const char* nameKey,
               std::vector<StageBackgroundBuilder::Item>& out, std::string& error) {
    const nlohmann::json* list = nullptr;
    if (!eng::ReadArray(json, key, list, error, eng::JsonField::Optional)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
        StageBackgroundBuilder::Item item;
        if (!eng::ReadString((*list)[i], nameKey, item.name, error) ||
            !ReadVector3((*list)[i], "position", item.position, error)) {
            error = std::string(key) + "[" + std::to_string(i) + "]: " + error;
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

eng::GameObject* MeshChild(const std::string& name, eng::Transform* parent, const eng::Vector3& position,
                           const std::shared_ptr<eng::Mesh>& mesh, std::shared_ptr<eng::Material> material) {
    eng::GameObject* child = eng::GameObject::Create(name, parent);
    child->transform()->SetLocalPosition(position);
    eng::AddMesh(child, mesh, std::move(material));
    return child;
}

// One primitive of a prop, placed relative to the prop's origin at ground level. The position is
// that of the mesh's middle: the 2.0 tall trunk sits at y 1.0 to bring its foot to 0. The braced
// lists below fill the fields in this order, and omitted ones keep their defaults.
struct SceneryPart {
    const char* name;
    std::shared_ptr<eng::Mesh> mesh;
    eng::Vector3 position;
    eng::Vector3 euler{0, 0, 0};
    eng::Vector3 scale{1, 1, 1};
};
using SceneryParts = std::vector<SceneryPart>;

// Each kind is a handful of flat-shaded primitives in its own vertex colours; one tile
// is 10 units, so most props stand a third to two thirds of a tile tall.
const std::map<std::string, SceneryParts, std::less<>>& SceneryCatalogue() {
    using eng::MeshBuilder;
    using eng::Vector3;
    using eng::Vector4;
    // The lambda runs once, at the first call, and the language guards that against concurrent
    // callers. std::less<> lets a string_view be looked up without making a string first.
    static const std::map<std::string, SceneryParts, std::less<>> kinds = [] {
        const Vector4 bark(0.50f, 0.36f, 0.24f, 1), leaf(0.36f, 0.66f, 0.33f, 1),
            needle(0.18f, 0.46f, 0.30f, 1);
        const Vector4 snow(0.93f, 0.96f, 0.98f, 1), stone(0.58f, 0.58f, 0.56f, 1),
            cream(0.95f, 0.88f, 0.75f, 1);
        const Vector4 roofRed(0.78f, 0.33f, 0.28f, 1), wood(0.62f, 0.45f, 0.30f, 1),
            water(0.32f, 0.60f, 0.86f, 1);
        const Vector4 dark(0.22f, 0.22f, 0.26f, 1), lamp(1.0f, 0.86f, 0.42f, 1),
            straw(0.93f, 0.78f, 0.36f, 1);
        const Vector4 cactus(0.33f, 0.62f, 0.36f, 1), clay(0.80f, 0.45f, 0.30f, 1),
            sand(0.92f, 0.74f, 0.52f, 1);
        const Vector4 rust(0.62f, 0.32f, 0.24f, 1), carrot(0.96f, 0.52f, 0.16f, 1),
            blue(0.30f, 0.42f, 0.70f, 1);
        const auto trunk = MeshBuilder::Cylinder(0.45f, 2.0f, 6, bark);
        std::map<std::string, SceneryParts, std::less<>> k;
        k["Tree"] = {{"Trunk", trunk, {0, 1.0f, 0}},
                     {"Crown", MeshBuilder::Sphere(2.2f, 7, 5, leaf), {0, 3.4f, 0}}};
        k["House"] = {{"Walls", MeshBuilder::Box(Vector3(4.0f, 3.0f, 4.5f), cream), {0, 1.5f, 0}},
                      {"Roof", MeshBuilder::Box(Vector3(4.6f, 1.0f, 5.1f), roofRed), {0, 3.5f, 0}}};
        // Radius 1.6 flattened by 0.6 gives a half height of 0.96; with its centre at 0.5 the
        // stone sinks 0.46 into the ground and shows 1.46 above it.
        k["Rock"] = {
            {"Stone", MeshBuilder::Sphere(1.6f, 6, 4, stone), {0, 0.5f, 0}, {0, 0, 0}, {1, 0.6f, 1}}};
        const auto pine = [&](const Vector4& top) {
            return SceneryParts{{"Trunk", trunk, {0, 1.0f, 0}},
                                {"Lower", MeshBuilder::Cone(2.3f, 3.0f, 7, needle), {0, 3.0f, 0}},
                                {"Middle", MeshBuilder::Cone(1.8f, 2.6f, 7, needle), {0, 4.6f, 0}},
                                {"Top", MeshBuilder::Cone(1.2f, 2.2f, 7, top), {0, 6.0f, 0}}};
        };
        k["Pine"] = pine(needle);
        k["SnowPine"] = pine(snow);
        k["Windmill"] = {{"Tower", MeshBuilder::Cone(2.4f, 8.0f, 8, cream), {0, 4.0f, 0}},
                         {"Cap", MeshBuilder::Box(Vector3(2.0f, 1.6f, 2.4f), roofRed), {0, 7.2f, 0}},
                         {"Hub", MeshBuilder::Cylinder(0.4f, 0.6f, 6, dark), {0, 7.2f, -1.4f}, {90, 0, 0}}};
        const auto blade = MeshBuilder::Box(Vector3(0.7f, 5.0f, 0.15f), wood);
        // Each blade's middle lies 2.5, half its length, from the hub, so its inner end meets the
        // hub. Position and euler angle must use the same angle for the blade to point outwards:
        // for i = 0 that is 20 degrees, with the middle at x -0.86, y 9.55. The z of -1.7 is the
        // hub's outer end.
        for (int i = 0; i < 4; ++i) {
            const float a = glm::radians(20.0f + 90.0f * static_cast<float>(i));
            k["Windmill"].push_back({"Blade",
                                     blade,
                                     {2.5f * -std::sin(a), 7.2f + 2.5f * std::cos(a), -1.7f},
                                     {0, 0, 20.0f + 90.0f * static_cast<float>(i)}});
        }
        k["Haystack"] = {{"Stack", MeshBuilder::Cylinder(1.7f, 1.8f, 8, straw), {0, 0.9f, 0}},
                         {"Top", MeshBuilder::Cone(1.7f, 1.4f, 8, straw), {0, 2.5f, 0}}};
        const auto arm = MeshBuilder::Cylinder(0.38f, 1.6f, 6, cactus);
        k["Cactus"] = {{"Stem", MeshBuilder::Cylinder(0.6f, 4.6f, 6, cactus), {0, 2.3f, 0}},
                       {"ArmL", arm, {-0.9f, 2.4f, 0}, {0, 0, 90}},
                       {"ArmLUp", arm, {-1.6f, 3.0f, 0}},
                       {"ArmR", arm, {0.9f, 1.8f, 0}, {0, 0, 90}},
                       {"ArmRUp", arm, {1.6f, 2.4f, 0}}};
        k["Mesa"] = {{"Base", MeshBuilder::Cylinder(3.4f, 2.4f, 7, clay), {0, 1.2f, 0}},
                     {"Band", MeshBuilder::Cylinder(3.0f, 0.8f, 7, sand), {0, 2.8f, 0}},
                     {"Top", MeshBuilder::Cylinder(2.7f, 1.2f, 7, clay), {0, 3.8f, 0}}};
        const auto leg = MeshBuilder::Box(Vector3(0.35f, 5.0f, 0.35f), wood);
        k["WaterTower"] = {{"Tank", MeshBuilder::Cylinder(2.0f, 2.6f, 8, rust), {0, 6.3f, 0}},
                           {"Roof", MeshBuilder::Cone(2.3f, 1.4f, 8, dark), {0, 8.3f, 0}}};
        // One leg per corner, added after the assignment above because assigning replaces the
        // whole list. The legs end at y 5.0, where the tank (6.3 minus half of 2.6) begins.
        for (const float x : {-1.3f, 1.3f}) {
            for (const float z : {-1.3f, 1.3f}) k["WaterTower"].push_back({"Leg", leg, {x, 2.5f, z}});
        }
        k["Lantern"] = {{"Post", MeshBuilder::Cylinder(0.18f, 4.4f, 6, dark), {0, 2.2f, 0}},
                        {"Lamp", MeshBuilder::Box(Vector3(1.0f, 1.2f, 1.0f), lamp), {0, 4.9f, 0}},
                        {"Hood", MeshBuilder::Cone(0.9f, 0.7f, 6, dark), {0, 5.85f, 0}}};
        const auto pillar = MeshBuilder::Box(Vector3(0.35f, 3.0f, 0.35f), cream);
        k["Station"] = {
            {"Platform", MeshBuilder::Box(Vector3(7.0f, 0.6f, 3.2f), stone), {0, 0.3f, 0}},
            {"Canopy", MeshBuilder::Box(Vector3(7.4f, 0.3f, 3.6f), roofRed), {0, 3.8f, 0}},
            {"PillarW", pillar, {-3.0f, 2.1f, 0}},
            {"PillarE", pillar, {3.0f, 2.1f, 0}},
            {"Office", MeshBuilder::Box(Vector3(3.0f, 2.4f, 1.6f), cream), {0, 1.8f, 0.6f}},
            {"Clock", MeshBuilder::Cylinder(0.5f, 0.15f, 10, snow), {0, 3.1f, -0.25f}, {90, 0, 0}}};
        const auto pier = MeshBuilder::Box(Vector3(0.8f, 1.6f, 2.2f), stone);
        const auto rail = MeshBuilder::Box(Vector3(8.0f, 0.5f, 0.2f), wood);
        k["Bridge"] = {{"Water", MeshBuilder::Box(Vector3(3.4f, 0.1f, 9.0f), water), {0, 0.05f, 0}},
                       {"Deck", MeshBuilder::Box(Vector3(8.0f, 0.5f, 2.6f), wood), {0, 1.8f, 0}},
                       {"PierW", pier, {-2.2f, 0.8f, 0}},
                       {"PierE", pier, {2.2f, 0.8f, 0}},
                       {"RailN", rail, {0, 2.4f, 1.2f}},
                       {"RailS", rail, {0, 2.4f, -1.2f}}};
        k["Snowman"] = {{"Base", MeshBuilder::Sphere(1.5f, 8, 5, snow), {0, 1.3f, 0}},
                        {"Body", MeshBuilder::Sphere(1.1f, 8, 5, snow), {0, 3.1f, 0}},
                        {"Head", MeshBuilder::Sphere(0.8f, 8, 5, snow), {0, 4.5f, 0}},
                        {"Nose", MeshBuilder::Cone(0.18f, 0.9f, 5, carrot), {0, 4.5f, -1.0f}, {-90, 0, 0}},
                        {"Hat", MeshBuilder::Cylinder(0.6f, 0.8f, 8, dark), {0, 5.5f, 0}}};
        const auto stripe = MeshBuilder::Cylinder(1.3f, 1.6f, 8, snow);
        const auto band = MeshBuilder::Cylinder(1.32f, 1.6f, 8, roofRed);
        k["Lighthouse"] = {
            {"Rock", MeshBuilder::Sphere(2.4f, 7, 4, stone), {0, 0.2f, 0}, {0, 0, 0}, {1, 0.5f, 1}}};
        // Sections are 1.6 tall and 1.6 apart, so they meet without a gap: middles at y 1.6, 3.2,
        // 4.8 and 6.4, red on odd i. The last ends at 7.2, where the lamp starts; a change of
        // count or height means moving the lamp and roof as well.
        for (int i = 0; i < 4; ++i) {
            k["Lighthouse"].push_back(
                {"Stripe", i % 2 ? band : stripe, {0, 1.6f + 1.6f * static_cast<float>(i), 0}});
        }
        k["Lighthouse"].push_back({"Lamp", MeshBuilder::Cylinder(0.9f, 1.0f, 8, lamp), {0, 7.7f, 0}});
        k["Lighthouse"].push_back({"Roof", MeshBuilder::Cone(1.3f, 1.2f, 8, roofRed), {0, 8.8f, 0}});
        k["Boat"] = {{"Water", MeshBuilder::Cylinder(3.6f, 0.1f, 10, water), {0, 0.05f, 0}},
                     {"Hull", MeshBuilder::Box(Vector3(1.8f, 1.0f, 4.4f), blue), {0, 0.7f, 0}},
                     {"Mast", MeshBuilder::Cylinder(0.12f, 4.0f, 5, wood), {0, 3.1f, 0}},
                     {"Sail", MeshBuilder::Box(Vector3(0.1f, 2.8f, 2.0f), snow), {0, 3.0f, -1.0f}}};
        return k;
    }();
    return kinds;
}

// Low-poly scenery by kind; unknown kinds stand as empty markers.
void AddScenery(eng::GameObject* object, const std::string& kind) {
    const auto& kinds = SceneryCatalogue();
    const auto found = kinds.find(kind);
    if (found == kinds.end()) return;
    // One material serves all parts, since the colours are in the meshes.
    const auto material = TileLooks::SceneryMaterial();
    for (const SceneryPart& part : found->second) {
        eng::GameObject* child =
            MeshChild(part.name, object->transform(), part.position, part.mesh, material);
        child->transform()->SetLocalEulerAngles(part.euler);
        child->transform()->SetLocalScale(part.scale);
    }
}

// The digit's light core alone: the dark badge stands in for the sprite's own outline,
// which at the size of a goal number would be as wide as the strokes and blur them.
std::shared_ptr<eng::Sprite> DigitCore(char digit) {
    // One slot per digit, filled on the first successful load and reused by later goals; a failed
    // load leaves it empty, so the next call tries again. The digit must be '0' to '9', as it
    // indexes the array directly; AddGoalNumber passes only '1' to '9'.
    static std::array<std::shared_ptr<eng::Sprite>, 10> cores;
    std::shared_ptr<eng::Sprite>& core = cores[static_cast<size_t>(digit - '0')];
    if (core) return core;
    const std::shared_ptr<eng::Sprite> sprite =
        eng::SpriteLibrary::Load(std::string("Image/Digits/") + digit);
    if (!sprite || !sprite->texture) return nullptr;
    const eng::Texture& source = *sprite->texture;
    auto texture =
        std::make_shared<eng::Texture>(source.width(), source.height(), "GoalDigit" + std::string(1, digit));
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const eng::Vector4 p = source.GetPixel(x, y);
            // Brightness becomes opacity, on top of the source's own alpha. A mean of 0.4 or less
            // vanishes, 0.6 keeps half the alpha, and 0.8 or more keeps all of it; the colour is
            // always white, so soft edges get no dark fringe.
            const float light = (p.r + p.g + p.b) / 3.0f;
            texture->SetPixel(x, y,
                              eng::Vector4(1, 1, 1, p.a * std::clamp((light - 0.4f) / 0.4f, 0.0f, 1.0f)));
        }
    }
    texture->MarkChanged();
    // The sprite is copied before its texture is exchanged, so the loaded one keeps its outline.
    // The new texture has the source's size, which keeps the copied rect valid.
    core = std::make_shared<eng::Sprite>(*sprite);
    core->texture = std::move(texture);
    return core;
}

// The train number on a goal ("goal_002" carries 2): a white digit on a dark badge in
// the middle of the goal tile, inside the frame, so it reads on every tile colour.
void AddGoalNumber(eng::GameObject* goal) {
    const std::string& name = goal->name();
    // Only the last character counts. An empty name stands in as '0', which the range test turns
    // away together with letters and a real 0; such a goal gets neither badge nor number.
    const char digit = name.empty() ? '0' : name.back();
    if (digit < '1' || digit > '9') return;
    std::shared_ptr<eng::Sprite> sprite = DigitCore(digit);
    // Checked before anything is created, so that a digit that cannot be loaded leaves no blank
    // badge behind.
    if (!sprite) return;
    static const auto badge = eng::MeshBuilder::Cylinder(StageBackgroundBuilder::GoalBadgeRadius, 0.1f, 24);
    static const auto badgeMaterial =
        eng::Material::Create("GoalBadge", eng::Vector4(0.12f, 0.14f, 0.19f, 1), true);
    // The badge is 0.1 thick around y 0.3 and so ends at 0.35, leaving the digit at 0.4 just above
    // its face.
    MeshChild("NumberBadge", goal->transform(), eng::Vector3(0, 0.3f, 0), badge, badgeMaterial);
    eng::GameObject* number = eng::GameObject::Create("Number", goal->transform());
    number->transform()->SetLocalPosition(eng::Vector3(0, 0.4f, 0));
    number->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
    // Scales the digit to GoalNumberHeight whatever the image's resolution. An image 100 pixels
    // high at 100 pixels per unit is 1 unit high and gets a scale of 2.3; a zero height keeps
    // scale 1 rather than dividing by zero.
    const float height = sprite->rect.w / sprite->pixelsPerUnit;
    const float scale = height > 0 ? StageBackgroundBuilder::GoalNumberHeight / height : 1.0f;
    number->transform()->SetLocalScale(eng::Vector3(scale, scale, scale));
    number->AddComponent<eng::SpriteRenderer>(sprite);
}

}  // namespace

// Every part is optional: an empty object gives a background with no goals, scenery or ground. The
// first error ends the read, and the partly filled background is thrown away with it.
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
        // Read into a local because groundCentre doubles as the sign that there is a ground: it is
        // set only once position and size have both been read, and Build tests it alone.
        eng::Vector3 centre;
        if (!ReadVector3(*ground, "position", centre, error) ||
            !ReadVector3(*ground, "size", background.groundSize, error)) {
            error = "ground: " + error;
            return std::nullopt;
        }
        background.groundCentre = centre;
    }
    return background;
}

eng::GameObject* StageBackgroundBuilder::Build(const std::string& name, const Background& background) {
    // Warns about an item and tells the loop to skip it before any object is created. The index is
    // that of the data's list, so it leads straight to the entry in the file.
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
        // The object takes the data's name unchanged, since AddGoalNumber reads the train number
        // from its last character.
        eng::GameObject* object = eng::GameObject::Create(goal.name, root->transform());
        object->transform()->SetLocalPosition(goal.position);
        eng::GameObject* uiRoot = eng::GameObject::Create("GoalUIRoot", object->transform());
        uiRoot->transform()->SetLocalPosition(eng::Vector3(0, GoalUIHeight, 0));
        AddGoalNumber(object);
    }
    if (background.groundCentre) {
        const eng::Vector3 size = background.groundSize;
        // The ground takes its pack's colour.
        const std::optional<int> number = StagePackData::NumberOf(name);
        // Both steps may come up empty: a name without a number, or a number without a pack. The
        // ground then takes the default green.
        const StagePackData::Param* pack = number ? StagePackData::Of(*number) : nullptr;
        const eng::Vector4 colour = pack ? pack->GroundColor : eng::Vector4(0.55f, 0.78f, 0.45f, 1);
        const auto plane = eng::MeshBuilder::Plane(size.x, size.z, 1, 1, colour);
        eng::GameObject* ground = MeshChild("Ground", root->transform(), *background.groundCentre, plane,
                                            TileLooks::SceneryMaterial());
        // Without a manager the ground simply stays as built.
        if (ScreenBandManager* bands = ScreenBandManager::Instance())
            bands->SetGround(ground, colour, eng::Vector2(size.x, size.z));
    }
    for (size_t i = 0; i < background.scenery.size(); ++i) {
        const Item& item = background.scenery[i];
        if (farOff(item, "scenery", i)) continue;
        // The list index keeps props of the same kind apart by name. Items left out still use up
        // their number, so Tree_0 may be followed by Tree_2.
        eng::GameObject* object =
            eng::GameObject::Create(item.name + "_" + std::to_string(i), root->transform());
        object->transform()->SetLocalPosition(item.position);
        AddScenery(object, item.name);
    }
    return root;
}

bool StageBackgroundBuilder::IsSceneryKind(std::string_view kind) {
    return SceneryCatalogue().find(kind) != SceneryCatalogue().end();
}

std::vector<std::string> StageBackgroundBuilder::SceneryKinds() {
    std::vector<std::string> kinds;
    // The map is ordered by key, so the kinds come out sorted by name.
    for (const auto& entry : SceneryCatalogue()) kinds.push_back(entry.first);
    return kinds;
}

eng::GameObject* StageBackgroundBuilder::BuildGoalMarker() {
    // A square frame in the marker's x-y plane; the board lays it flat over the goal and
    // colours the frame in its train's colour. A dark band under it keeps every colour
    // apart from every tile.
    // It stays well inside its tile, so that an anchor on the tile's edge stays in view
    // even as the frame pulses (8 % at most).
    static const auto side = eng::MeshBuilder::Box(eng::Vector3(4.8f, 0.4f, 0.3f));
    static const auto band = eng::MeshBuilder::Box(eng::Vector3(6.1f, 1.7f, 0.2f));
    static const auto material =
        eng::Material::Create("GoalMarker", eng::Vector4(1.0f, 0.95f, 0.55f, 1), true);
    static const auto bandMaterial =
        eng::Material::Create("GoalMarkerBand", eng::Vector4(0.10f, 0.12f, 0.16f, 1), true);
    eng::GameObject* root = eng::GameObject::Create("GoalMarker");
    eng::GameObject* outline = eng::GameObject::Create("Outline", root->transform());
    // The bands span z 0.1 to 0.3 and the bars -0.15 to 0.15, so seen from the -z side the bars
    // stand in front and no faces coincide.
    outline->transform()->SetLocalPosition(eng::Vector3(0, 0, 0.2f));
    eng::GameObject* frame = eng::GameObject::Create("Marker", root->transform());
    const eng::Vector3 offsets[] = {{0, 2.2f, 0}, {0, -2.2f, 0}, {2.2f, 0, 0}, {-2.2f, 0, 0}};
    // The last two offsets are the upright sides, which use the same meshes turned by 90 degrees,
    // so the order of offsets must match the i >= 2 test.
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* under = MeshChild("Band", outline->transform(), offsets[i], band, bandMaterial);
        eng::GameObject* bar = MeshChild("Side", frame->transform(), offsets[i], side, material);
        if (i >= 2) {
            bar->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 90));
            under->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 90));
        }
    }
    root->AddComponent<eng::Animator>()->LoadController(GoalMarkerController);
    return root;
}

void StageBackgroundBuilder::Register(eng::PrefabRegistry& registry) {
    // The marker has one fixed path and is built by code alone; backgrounds go through a provider
    // that is given FromJson to read the data and Build to make the object.
    registry.Register(GoalMarkerPath, BuildGoalMarker);
    registry.RegisterProvider(DataFileTemplate::Provider<Background>(Folder, FromJson, Build));
}
