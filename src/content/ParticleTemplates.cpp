/*
 * Builds the game's particle effects in code, as prefabs that are found by path. Each effect is a
 * root object with a ParticleBase and a flat list of particle systems on child objects; its
 * builder sets timing, shape, colour and size and hands back the root. One table ties an effect
 * type to its builder and pool size, and it feeds both the prefab registry and the
 * ParticleManager's list. Figures come in three scales that must not be mixed: world units for the
 * 3D field, canvas pixels for UI nodes, and design pixels for the coin bursts, whose root is
 * scaled to world units.
 */
#include "src/content/ParticleTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "src/media/ParticleAttractor.h"
#include "src/media/ParticleBase.h"

namespace {

using PS = eng::ParticleSystem;
using Type = ParticleManager::ePARTICLE_TYPE;
using eng::Vector3;
using eng::Vector4;

// The name is turned into a std::string first because a string literal and a string_view cannot be
// joined with +.
std::shared_ptr<eng::Texture> ParticleSprite(std::string_view name) {
    return eng::SpriteLibrary::LoadTexture("Image/Particles/" + std::string(name));
}

// A working handle for the builders, passed by value; the pointers refer to the scene objects and
// own nothing. Take it from NewEffect, since Add uses both pointers without a null check.
struct Effect {
    eng::GameObject* root = nullptr;
    ParticleBase* base = nullptr;

    // A system on a new child object (of the root unless a parent is given), added to the
    // effect's list. The effect plays its systems itself when it is activated.
    PS* Add(const char* name, std::string_view sprite, eng::BlendMode blend,
            eng::Transform* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name, parent ? parent : root->transform());
        auto* ps = go->AddComponent<PS>();
        // Every system starts silent and still: no loop, no speed, no shape, no steady emission. A
        // builder that then sets neither a burst nor a rate gets a system that emits nothing by
        // itself, which the Twinkle of the coin bursts relies on.
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.startSpeed = 0.0f;
        ps->shape.enabled = false;
        ps->emission.rateOverTime = 0.0f;
        ps->blend = blend;
        if (!sprite.empty()) {
            // A name with a slash is taken as a full sprite path, such as "Image/Icons/coin"; a
            // bare one such as "soft" is looked up among the particle sprites. An empty name
            // leaves the texture as it was.
            ps->texture = sprite.find('/') == std::string_view::npos
                              ? ParticleSprite(sprite)
                              : eng::SpriteLibrary::LoadTexture(sprite);
        }
        // Systems under another parent go into the same list, so a trail hanging from a coin is
        // reached just like a direct child of the root.
        base->_ParticleSystemList.emplace_back(ps);
        return ps;
    }
};

// The end time is given by hand and not worked out from the systems, so it has to follow when a
// duration or lifetime is changed. Apart from the coin bursts, the one-shot effects keep it at
// least as long as their longest emission time plus particle life.
Effect NewEffect(Type type, bool loop, float endTime) {
    Effect e;
    e.root = eng::GameObject::Create(ParticleManager::ParticleTypeName(type));
    e.base = e.root->AddComponent<ParticleBase>();
    e.base->_ParticleType = type;
    e.base->_LoopFlag = loop;
    e.base->EndTime_ = endTime;
    return e;
}

// Replaces the bursts already set with a single one at time zero and overwrites the duration, so a
// caller that wants another duration must pass it or set it afterwards. The steady rate is left
// alone.
void Burst(PS* ps, int count, float duration = 0.1f) {
    ps->main.duration = duration;
    ps->emission.bursts = {PS::Burst{0.0f, count, 1, 0.01f}};
}

// Key times are fractions of a particle's life, from 0 to 1 in rising order, not seconds. A second
// call replaces the earlier keys.
void Fade(PS* ps, std::vector<std::pair<float, Vector4>> keys) {
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = std::move(keys);
}

// The keys are white, so only the opacity changes over the life and the hue stays with startColor.
void FadeOut(PS* ps) { Fade(ps, {{0.0f, Vector4(1, 1, 1, 1)}, {1.0f, Vector4(1, 1, 1, 0)}}); }

// The peak comes at 30% of the life: a glow living 1.2 seconds is brightest after 0.36 seconds.
// Starting and ending at zero opacity lets particles of a steady stream come and go without
// popping.
void FadeInOut(PS* ps, float peak = 1.0f) {
    Fade(ps, {{0.0f, Vector4(1, 1, 1, 0)}, {0.3f, Vector4(1, 1, 1, peak)}, {1.0f, Vector4(1, 1, 1, 0)}});
}

void Grow(PS* ps, std::vector<std::pair<float, float>> keys) {
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = std::move(keys);
}

// Sets only where particles start and which way they head. Add leaves the speed at zero, so
// without a startSpeed they stay where they appear.
void Sphere(PS* ps, float radius, float thickness = 1.0f) {
    ps->shape.enabled = true;
    ps->shape.shapeType = PS::ShapeType::Sphere;
    ps->shape.radius = radius;
    ps->shape.radiusThickness = thickness;
}

// Emits in the object's x/y plane: the screen plane of a UI node.
void Circle(PS* ps, float radius, float thickness = 1.0f) {
    ps->shape.enabled = true;
    ps->shape.shapeType = PS::ShapeType::Circle;
    ps->shape.radius = radius;
    ps->shape.radiusThickness = thickness;
}

// ---- effects in the 3D field (world units) -----------------------------------------

// Billboards started on the ground would be half hidden by it in the quarter view.
constexpr float kLift = 1.5f;

// Where a line starts or ends at an anchor, and where a field item is picked up.
eng::GameObject* BuildFlash03() {
    // The end time of 0.55 seconds is the 0.1 second burst duration plus the longest spark life of
    // 0.45.
    Effect e = NewEffect(Type::FLASH_03, false, 0.55f);
    PS* flash = e.Add("Flash", "soft", eng::BlendMode::Alpha);
    flash->transform()->SetLocalPosition(Vector3(0, kLift, 0));
    // Both particles sit on the same spot, as there is no shape or speed, and so strengthen each
    // other: where the sprite is half opaque, two alpha-blended layers cover 0.75.
    Burst(flash, 2);
    flash->main.startLifetime = 0.25f;
    flash->main.startSize = 6.5f;
    flash->main.startColor = Vector4(1.0f, 1.0f, 0.9f, 1.0f);
    Grow(flash, {{0.0f, 0.5f}, {0.3f, 1.2f}, {1.0f, 1.3f}});
    FadeOut(flash);

    PS* ring = e.Add("Ring", "ring", eng::BlendMode::Alpha);
    ring->transform()->SetLocalPosition(Vector3(0, kLift, 0));
    Burst(ring, 1);
    ring->main.startLifetime = 0.4f;
    ring->main.startSize = 7.5f;
    ring->main.startColor = Vector4(1.0f, 0.9f, 0.35f, 1.0f);
    Grow(ring, {{0.0f, 0.2f}, {1.0f, 1.0f}});
    Fade(ring, {{0.0f, Vector4(1, 1, 1, 1)}, {0.6f, Vector4(1, 1, 1, 0.7f)}, {1.0f, Vector4(1, 1, 1, 0)}});

    PS* sparks = e.Add("Sparks", "spark", eng::BlendMode::Alpha);
    sparks->transform()->SetLocalPosition(Vector3(0, kLift, 0));
    Burst(sparks, 10);
    Sphere(sparks, 0.3f);
    sparks->main.startLifetime = {0.3f, 0.45f};
    // The fastest, longest-lived spark flies 10 * 0.45 = 4.5 units, which with the start radius of
    // 0.3 stays within half of a 10-unit board tile.
    sparks->main.startSpeed = {6.0f, 10.0f};
    sparks->main.startSize = {1.0f, 1.6f};
    sparks->main.startRotation = {0.0f, 45.0f};
    sparks->main.startColor = {Vector4(1, 1, 1, 1), Vector4(1.0f, 0.85f, 0.3f, 1)};
    Grow(sparks, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    return e.root;
}

// The glow under the finger while a line is drawn; the caller moves it along.
eng::GameObject* BuildEffLight() {
    // A looping effect has no natural end, hence the end time of zero.
    Effect e = NewEffect(Type::eff_light, true, 0.0f);
    PS* glow = e.Add("Glow", "soft", eng::BlendMode::Alpha);
    glow->main.loop = true;
    glow->main.duration = 1.0f;
    // At 14 per second and lives of 0.35 to 0.5 seconds, about five to seven glows overlap at a
    // time, which hides the fading of the single ones and reads as a steady light.
    glow->emission.rateOverTime = 14.0f;
    glow->main.startLifetime = {0.35f, 0.5f};
    glow->main.startSize = {4.6f, 5.6f};
    glow->main.startColor = Vector4(1.0f, 0.88f, 0.4f, 0.6f);
    FadeInOut(glow);

    PS* core = e.Add("Core", "soft", eng::BlendMode::Alpha);
    core->main.loop = true;
    core->main.duration = 1.0f;
    core->emission.rateOverTime = 12.0f;
    core->emission.bursts = {PS::Burst{0.0f, 2, 1, 0.01f}};
    core->main.startLifetime = 0.3f;
    core->main.startSize = {1.8f, 2.4f};
    core->main.startColor = Vector4(1, 1, 1, 0.9f);
    FadeInOut(core);

    // Left behind in the world, so the moving finger draws a short trail.
    PS* dust = e.Add("Dust", "spark", eng::BlendMode::Alpha);
    dust->main.loop = true;
    dust->main.duration = 1.0f;
    dust->main.simulationSpace = PS::SimulationSpace::World;
    dust->emission.rateOverTime = 26.0f;
    Sphere(dust, 0.7f);
    dust->main.startLifetime = {0.4f, 0.7f};
    dust->main.startSpeed = {0.4f, 1.2f};
    dust->main.startSize = {0.7f, 1.2f};
    dust->main.startRotation = {0.0f, 45.0f};
    dust->main.startColor = {Vector4(1.0f, 1.0f, 0.8f, 1), Vector4(1.0f, 0.8f, 0.25f, 1)};
    Grow(dust, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    return e.root;
}

// A train has reached its goal.
eng::GameObject* BuildEffShiny() {
    // The end time of 2.2 seconds is set by the Rise system: one second of emission plus a longest
    // life of 1.2.
    Effect e = NewEffect(Type::eff_shiny, false, 2.2f);
    PS* glow = e.Add("Glow", "soft", eng::BlendMode::Alpha);
    glow->transform()->SetLocalPosition(Vector3(0, 2.0f * kLift, 0));
    Burst(glow, 2);
    glow->main.startLifetime = 0.7f;
    glow->main.startSize = 9.0f;
    glow->main.startColor = Vector4(1.0f, 0.92f, 0.5f, 0.85f);
    Grow(glow, {{0.0f, 0.4f}, {0.25f, 1.0f}, {1.0f, 1.1f}});
    FadeOut(glow);

    PS* ring = e.Add("Ring", "ring", eng::BlendMode::Alpha);
    ring->transform()->SetLocalPosition(Vector3(0, 2.0f * kLift, 0));
    Burst(ring, 1);
    ring->main.startLifetime = 0.6f;
    ring->main.startSize = 12.0f;
    ring->main.startColor = Vector4(1.0f, 0.85f, 0.25f, 1.0f);
    // The ring spreads from 12 * 0.15 = 1.8 units to 12 over its life, ending a little wider than
    // a 10-unit tile.
    Grow(ring, {{0.0f, 0.15f}, {1.0f, 1.0f}});
    FadeOut(ring);

    PS* twinkles = e.Add("Twinkles", "spark", eng::BlendMode::Alpha);
    twinkles->transform()->SetLocalPosition(Vector3(0, 2.0f * kLift, 0));
    twinkles->main.duration = 1.0f;
    twinkles->emission.rateOverTime = 24.0f;
    twinkles->emission.bursts = {PS::Burst{0.0f, 8, 1, 0.01f}};
    Sphere(twinkles, 3.8f, 0.6f);
    twinkles->main.startLifetime = {0.5f, 0.9f};
    twinkles->main.startSpeed = {0.2f, 0.8f};
    twinkles->main.startSize = {1.3f, 2.4f};
    twinkles->main.startRotation = {0.0f, 45.0f};
    twinkles->main.startColor = {Vector4(1, 1, 1, 1), Vector4(1.0f, 0.8f, 0.2f, 1)};
    // Each star swells from nothing and shrinks back, so it twinkles without needing a change of
    // opacity.
    Grow(twinkles, {{0.0f, 0.0f}, {0.35f, 1.0f}, {1.0f, 0.0f}});

    PS* rise = e.Add("Rise", "soft", eng::BlendMode::Alpha);
    rise->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // the cone points up
    rise->main.duration = 1.0f;
    rise->emission.rateOverTime = 18.0f;
    rise->shape.enabled = true;
    rise->shape.shapeType = PS::ShapeType::Cone;
    rise->shape.radius = 2.5f;
    rise->shape.angle = 10.0f;
    rise->main.startLifetime = {0.8f, 1.2f};
    rise->main.startSpeed = {2.0f, 4.0f};
    rise->main.startSize = {0.35f, 0.7f};
    rise->main.startColor = Vector4(1.0f, 0.9f, 0.4f, 1.0f);
    FadeOut(rise);
    return e.root;
}

// Trains crash: a hot flash, sparks thrown up and falling, a puff of dust.
eng::GameObject* BuildEffCmnSpark01() {
    // The end time is that of the smoke: the 0.1 second burst duration plus a longest life of 1.2
    // seconds.
    Effect e = NewEffect(Type::eff_cmn_spark_01, false, 1.3f);
    PS* flash = e.Add("Flash", "soft", eng::BlendMode::Alpha);
    flash->transform()->SetLocalPosition(Vector3(0, kLift, 0));
    Burst(flash, 2);
    flash->main.startLifetime = 0.22f;
    flash->main.startSize = 8.0f;
    flash->main.startColor = Vector4(1.0f, 0.85f, 0.5f, 1.0f);
    Grow(flash, {{0.0f, 0.6f}, {1.0f, 1.3f}});
    FadeOut(flash);

    // World space: the crashed car is knocked away while its sparks fly on.
    PS* sparks = e.Add("Sparks", "spark", eng::BlendMode::Alpha);
    sparks->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // hemisphere opens upwards
    Burst(sparks, 36);
    sparks->main.simulationSpace = PS::SimulationSpace::World;
    sparks->shape.enabled = true;
    sparks->shape.shapeType = PS::ShapeType::Hemisphere;
    sparks->shape.radius = 0.5f;
    sparks->main.startLifetime = {0.35f, 0.7f};
    sparks->main.startSpeed = {9.0f, 18.0f};
    sparks->main.startSize = {1.2f, 2.0f};
    sparks->main.startRotation = {0.0f, 45.0f};
    sparks->main.gravityModifier = 1.4f;
    Grow(sparks, {{0.0f, 1.0f}, {1.0f, 0.25f}});
    // Here the keys carry the hue as well, cooling from pale yellow through orange to a
    // transparent red, so no startColor is set; a tinted one would shift the whole run.
    Fade(sparks, {{0.0f, Vector4(1.0f, 1.0f, 0.8f, 1)},
                  {0.35f, Vector4(1.0f, 0.7f, 0.15f, 1)},
                  {1.0f, Vector4(0.9f, 0.2f, 0.05f, 0)}});

    PS* smoke = e.Add("Smoke", "soft", eng::BlendMode::Alpha);
    Burst(smoke, 7);
    smoke->main.simulationSpace = PS::SimulationSpace::World;
    Sphere(smoke, 0.8f);
    smoke->main.startLifetime = {0.8f, 1.2f};
    smoke->main.startSpeed = {1.0f, 2.5f};
    smoke->main.startSize = {3.0f, 4.5f};
    smoke->main.startColor = {Vector4(0.45f, 0.45f, 0.48f, 0.75f), Vector4(0.6f, 0.58f, 0.55f, 0.75f)};
    Grow(smoke, {{0.0f, 0.6f}, {1.0f, 1.6f}});
    FadeOut(smoke);
    return e.root;
}

// ---- effects on UI nodes (canvas pixels) --------------------------------------------

// Confetti over the results of a won stage: a burst thrown up from the node, then a
// slower shower from above the screen; every piece flips between its bright and its
// dark side as it falls.
eng::GameObject* BuildKamihubuki() {
    // Six seconds cover the last shower piece: 1.5 seconds of emission plus a life of 4.5.
    Effect e = NewEffect(Type::KAMIHUBUKI, false, 6.0f);
    const std::pair<Vector4, Vector4> colours[] = {
        {Vector4(1.0f, 0.27f, 0.33f, 1), Vector4(1.0f, 0.5f, 0.78f, 1)},   // red, pink
        {Vector4(1.0f, 0.86f, 0.2f, 1), Vector4(1.0f, 0.6f, 0.15f, 1)},    // yellow, orange
        {Vector4(0.25f, 0.55f, 1.0f, 1), Vector4(0.35f, 0.85f, 1.0f, 1)},  // blue, sky
        {Vector4(0.3f, 0.82f, 0.35f, 1), Vector4(0.7f, 0.95f, 0.3f, 1)},   // green, lime
    };
    std::vector<std::pair<float, float>> flip;
    std::vector<std::pair<float, Vector4>> shade;
    constexpr int kFlips = 16;
    for (int k = 0; k <= kFlips; ++k) {
        // Seventeen keys, k from 0 to 16, alternate between full size at full light and 0.3 of the
        // size at 0.72 of the light, which gives eight full flips. A piece living 4 seconds turns
        // from one side to the other in 0.25 seconds.
        const float t = static_cast<float>(k) / kFlips;
        const bool face = k % 2 == 0;
        // Opaque for the first 80% of the life, then a straight fade to zero: k = 12 (t = 0.75)
        // still gives 1, k = 14 (t = 0.875) gives 0.625 and k = 16 gives 0.
        const float alpha = t < 0.8f ? 1.0f : (1.0f - t) / 0.2f;
        const float light = face ? 1.0f : 0.72f;
        flip.emplace_back(t, face ? 1.0f : 0.3f);
        shade.emplace_back(t, Vector4(light, light, light, alpha));
    }
    // The look that bursts and showers share. It switches the shape on but leaves its type to the
    // caller. Grow and Fade take their keys by value, so each system gets its own copy of flip and
    // shade and the vectors can be used again.
    auto piece = [&](PS* ps, const Vector4& a, const Vector4& b) {
        ps->shape.enabled = true;
        ps->main.startSize = {24.0f, 38.0f};
        ps->main.startRotation = {0.0f, 360.0f};
        ps->main.startColor = {a, b};
        Grow(ps, flip);
        Fade(ps, shade);
    };
    int n = 0;
    for (const auto& [a, b] : colours) {
        ++n;
        PS* burst = e.Add(("Confetti" + std::to_string(n)).c_str(), "confetti", eng::BlendMode::Alpha);
        burst->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // the cone points up the screen
        // With four colour pairs this makes 104 pieces at once; the showers add about 10 * 1.5 =
        // 15 each, some 60 more.
        Burst(burst, 26);
        piece(burst, a, b);
        burst->shape.shapeType = PS::ShapeType::Cone;
        burst->shape.angle = 40.0f;
        burst->shape.radius = 40.0f;
        burst->main.startLifetime = {3.0f, 4.0f};
        // Against a pull of 50 * 9.81 = 490.5 pixels per second squared, a piece shot straight up
        // climbs v * v / 981: about 255 pixels at a speed of 500 and 920 at 950. Change speed and
        // gravity together to keep that height.
        burst->main.startSpeed = {500.0f, 950.0f};
        burst->main.gravityModifier = 50.0f;  // canvas pixels per second squared, over 9.81

        PS* shower = e.Add(("Shower" + std::to_string(n)).c_str(), "confetti", eng::BlendMode::Alpha);
        // On a node in the middle of a screen 1280 pixels high this is 80 pixels above the top
        // edge, so pieces come into view already falling.
        shower->transform()->SetLocalPosition(Vector3(0, 720, 0));
        shower->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));  // the box emits down the screen
        shower->main.duration = 1.5f;
        shower->emission.rateOverTime = 10.0f;
        piece(shower, a, b);
        shower->shape.shapeType = PS::ShapeType::Box;
        // The turn about x leaves the box's x axis alone, so its 900 pixels run across the screen
        // and reach past both sides of the 720-pixel design width; the 40 along z become its
        // height.
        shower->shape.boxSize = Vector3(900, 1, 40);
        shower->main.startLifetime = 4.5f;
        shower->main.startSpeed = {110.0f, 200.0f};
        shower->main.gravityModifier = 4.0f;
    }
    return e.root;
}

// The surprise box opens; a skin is changed.
eng::GameObject* BuildFlashSmall() {
    // The longest system, the sparks, takes 0.1 + 0.55 = 0.65 seconds, which the end time just
    // covers.
    Effect e = NewEffect(Type::FLASH_SMALL, false, 0.7f);
    PS* flash = e.Add("Flash", "soft", eng::BlendMode::Additive);
    Burst(flash, 1);
    flash->main.startLifetime = 0.35f;
    flash->main.startSize = 440.0f;
    flash->main.startColor = Vector4(1.0f, 1.0f, 0.85f, 1.0f);
    Grow(flash, {{0.0f, 0.4f}, {0.3f, 1.1f}, {1.0f, 1.2f}});
    FadeOut(flash);

    PS* ring = e.Add("Ring", "ring", eng::BlendMode::Additive);
    Burst(ring, 1);
    ring->main.startLifetime = 0.45f;
    ring->main.startSize = 540.0f;
    ring->main.startColor = Vector4(1.0f, 0.95f, 0.7f, 1.0f);
    Grow(ring, {{0.0f, 0.15f}, {1.0f, 1.0f}});
    FadeOut(ring);

    PS* sparks = e.Add("Sparks", "spark", eng::BlendMode::Additive);
    Burst(sparks, 14);
    Circle(sparks, 20.0f);
    sparks->main.startLifetime = {0.35f, 0.55f};
    sparks->main.startSpeed = {500.0f, 900.0f};
    sparks->main.startSize = {50.0f, 85.0f};
    sparks->main.startRotation = {0.0f, 45.0f};
    sparks->main.startColor = {Vector4(1, 1, 1, 1), Vector4(1.0f, 0.88f, 0.45f, 1)};
    Grow(sparks, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    return e.root;
}

// A soft radiant glow behind a scratch reward.
eng::GameObject* BuildKoubouSmall() {
    // The end time is that of the rays: two seconds of emission plus a life of 1.4.
    Effect e = NewEffect(Type::KOUBOU_SMALL, false, 3.4f);
    PS* glow = e.Add("Glow", "soft", eng::BlendMode::Additive);
    glow->main.duration = 2.0f;
    glow->emission.rateOverTime = 3.0f;
    // The steady rate of 3 per second leaves gaps of a third of a second, so a burst at time zero
    // makes the glow begin with the effect.
    glow->emission.bursts = {PS::Burst{0.0f, 1, 1, 0.01f}};
    glow->main.startLifetime = 1.2f;
    glow->main.startSize = {380.0f, 440.0f};
    glow->main.startColor = Vector4(1.0f, 0.78f, 0.3f, 0.5f);
    FadeInOut(glow);

    // Large four-pointed stars at random turns overlap into rays.
    PS* rays = e.Add("Rays", "spark", eng::BlendMode::Additive);
    rays->main.duration = 2.0f;
    rays->emission.rateOverTime = 3.0f;
    rays->emission.bursts = {PS::Burst{0.0f, 2, 1, 0.01f}};
    rays->main.startLifetime = 1.4f;
    rays->main.startSize = {520.0f, 640.0f};
    // A four-pointed star looks the same after a quarter turn, so 0 to 90 degrees already covers
    // every distinct angle.
    rays->main.startRotation = {0.0f, 90.0f};
    // The low opacity is meant for several layers: additive blending sums the overlapping stars,
    // so a stronger value soon burns out to white in the middle.
    rays->main.startColor = Vector4(1.0f, 0.88f, 0.45f, 0.3f);
    Grow(rays, {{0.0f, 0.85f}, {1.0f, 1.1f}});
    FadeInOut(rays);

    PS* glitter = e.Add("Glitter", "spark", eng::BlendMode::Additive);
    glitter->main.duration = 2.0f;
    glitter->emission.rateOverTime = 10.0f;
    Circle(glitter, 170.0f, 0.5f);
    glitter->main.startLifetime = 0.8f;
    glitter->main.startSpeed = {20.0f, 60.0f};
    glitter->main.startSize = {26.0f, 44.0f};
    glitter->main.startColor = Vector4(1.0f, 0.95f, 0.7f, 0.9f);
    Grow(glitter, {{0.0f, 0.0f}, {0.4f, 1.0f}, {1.0f, 0.0f}});
    return e.root;
}

// ---- effects at a screen point (design pixels) --------------------------------------

struct CoinBurst {
    // How many coins fly. Each one costs two particle systems, the coin and its trail, in every
    // pooled copy of the effect.
    int coins;
    float scatterRadius;
    float stagger;
    // In seconds. It is also how long the trails emit, and the coins' own life is derived from it.
    float endTime;
    Vector4 sparkle;
};

// Coins burst out and fly, one after another, to wherever the caller moves the
// attractor (the coin counter); each leaves a glittering trail and twinkles on arrival.
eng::GameObject* BuildCoinBurst(Type type, const CoinBurst& look) {
    // Each coin is one motionless particle on its own object, and it is the objects that travel:
    // the attractor holds their transforms, and the particle and trail go along with them.
    Effect e = NewEffect(type, false, look.endTime);
    // One local unit becomes one design pixel at the depth where screen effects are shown, so the
    // sizes, speeds and radii below can be written in pixels.
    e.root->transform()->SetLocalScale(Vector3(ParticleTemplates::ScreenUnit()));

    PS* flash = e.Add("Flash", "soft", eng::BlendMode::Additive);
    Burst(flash, 1);
    flash->main.startLifetime = 0.3f;
    flash->main.startSize = 240.0f;
    flash->main.startColor = Vector4(1.0f, 0.9f, 0.5f, 1.0f);
    Grow(flash, {{0.0f, 0.5f}, {1.0f, 1.2f}});
    FadeOut(flash);

    // A child of the root, so that the caller can move the target without moving the burst's
    // origin.
    eng::GameObject* attractorObject = eng::GameObject::Create("ParticleAttractor", e.root->transform());
    auto* attractor = attractorObject->AddComponent<ParticleAttractor>();
    attractor->_ScatterRadius = look.scatterRadius;
    attractor->_Stagger = look.stagger;

    for (int i = 0; i < look.coins; ++i) {
        PS* coin = e.Add(("Coin" + std::to_string(i)).c_str(), "Image/Icons/coin", eng::BlendMode::Alpha);
        Burst(coin, 1);
        // Outlives the effect by 0.2 seconds, so that a coin's only particle cannot expire while
        // the coin is still on its way.
        coin->main.startLifetime = look.endTime + 0.2f;
        coin->main.startSize = 58.0f;
        // The key times are fractions of endTime + 0.2. With 1.7 seconds, the coin pops up to 58 *
        // 1.15 = 66.7 pixels after about 0.1 seconds and settles at 58 after about 0.2.
        Grow(coin, {{0.0f, 0.2f}, {0.06f, 1.15f}, {0.12f, 1.0f}});
        attractor->_Coins.emplace_back(coin->transform());

        PS* trail = e.Add("Trail", "spark", eng::BlendMode::Additive, coin->transform());
        trail->main.duration = look.endTime;
        // World space leaves the sparks where they were emitted; in the coin's own space they
        // would travel with it and no trail would show.
        trail->main.simulationSpace = PS::SimulationSpace::World;
        trail->emission.rateOverTime = 36.0f;
        trail->main.startLifetime = {0.2f, 0.3f};
        trail->main.startSize = {18.0f, 30.0f};
        trail->main.startRotation = {0.0f, 45.0f};
        trail->main.startColor = look.sparkle;
        Grow(trail, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    }

    // Placed under the attractor so that the sparkle appears at the target. It has neither a burst
    // nor a rate and so emits nothing by itself: the attractor is given it as its arrival effect.
    // The duration spans the whole effect, as coins arrive at different times.
    PS* twinkle = e.Add("Twinkle", "spark", eng::BlendMode::Additive, attractorObject->transform());
    twinkle->main.duration = look.endTime;
    Sphere(twinkle, 12.0f);
    twinkle->main.startLifetime = {0.25f, 0.4f};
    twinkle->main.startSpeed = {80.0f, 180.0f};
    twinkle->main.startSize = {50.0f, 80.0f};
    twinkle->main.startRotation = {0.0f, 45.0f};
    twinkle->main.startColor = look.sparkle;
    Grow(twinkle, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    attractor->_ArrivalEffect = twinkle;
    return e.root;
}

// The values follow the field order of CoinBurst: coins, scatter radius, stagger, end time,
// sparkle colour.
eng::GameObject* BuildCoinGet() {
    return BuildCoinBurst(Type::COIN_GET, {8, 110.0f, 0.06f, 1.5f, Vector4(1.0f, 0.9f, 0.45f, 1.0f)});
}

// A smaller burst than COIN_GET, with fewer coins and a tighter scatter, as up to nine scratch
// panels can show one.
eng::GameObject* BuildCoinGetScratch() {
    return BuildCoinBurst(Type::COIN_GET_SCRATCH, {6, 90.0f, 0.07f, 1.45f, Vector4(1.0f, 0.95f, 0.7f, 1.0f)});
}

}  // namespace

float ParticleTemplates::ScreenUnit() {
    constexpr float kDesignHeight = 1280.0f;
    // Half of the 60 degrees that MainGameBuilder gives its camera. The two constants are
    // separate, so a change to one has to be made in the other, or the coin bursts come out at the
    // wrong size.
    constexpr float kHalfFov = 30.0f * 3.14159265358979f / 180.0f;
    return 2.0f * std::tan(kHalfFov) * ParticleManager::cSCREEN_POZITION_Z / kDesignHeight;
}

// The table is built on the first call and then shared, so the returned reference stays valid.
// Mind the cost of a pool size: one COIN_GET holds 18 particle systems (eight coins, eight trails,
// flash and twinkle), so its pool of 20 comes to 360.
const std::vector<ParticleTemplates::Entry>& ParticleTemplates::Entries() {
    // Pool sizes: how many of each can be on screen at once.
    static const std::vector<Entry> entries = {
        {Type::KAMIHUBUKI, 1, BuildKamihubuki},
        {Type::FLASH_SMALL, 2, BuildFlashSmall},
        {Type::FLASH_03, 8, BuildFlash03},                 // a line's two end anchors, item pick-ups
        {Type::COIN_GET, 20, BuildCoinGet},                // payments on the results and in the shop overlap
        {Type::COIN_GET_SCRATCH, 9, BuildCoinGetScratch},  // one per scratch panel
        {Type::KOUBOU_SMALL, 2, BuildKoubouSmall},
        {Type::eff_light, 2, BuildEffLight},              // one finger, and one fading out
        {Type::eff_shiny, 4, BuildEffShiny},              // one per train
        {Type::eff_cmn_spark_01, 8, BuildEffCmnSpark01},  // every car of four trains
    };
    return entries;
}

// The one place that forms an effect's path, used for the registry and the manager's list alike,
// so the two cannot drift apart. Its last part is also the name NewEffect gives the root.
std::string ParticleTemplates::PathOf(ParticleManager::ePARTICLE_TYPE type) {
    return "Prefabs/Particle/" + ParticleManager::ParticleTypeName(type);
}

void ParticleTemplates::Register(eng::PrefabRegistry& registry) {
    for (const Entry& entry : Entries()) registry.Register(PathOf(entry.type), entry.build);
    // The lambda is needed because BuildParticleManager takes a parent: a default argument is not
    // part of a function's type, so its bare address could not be called without one.
    registry.Register("Prefabs/System/ParticleManager", [] { return BuildParticleManager(); });
}

eng::GameObject* ParticleTemplates::BuildParticleManager(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create("ParticleManager", parent);
    auto* manager = go->AddComponent<ParticleManager>();
    for (const Entry& entry : Entries()) {
        // Each prefab carries its builder along with its path, and the entries keep the table's
        // order.
        manager->_SetParticleList.push_back({eng::Prefab{PathOf(entry.type), entry.build}, entry.createVal});
    }
    return go;
}
