/*
 * Spins the wheels and, where the model has rods, places them from one accumulated angle. Start
 * finds the parts by child name and stores the rods' rest positions; Update adds offsets to those
 * stored positions rather than to the current ones, so rounding errors do not build up in the
 * rods' positions.
 */
#include "src/presentation/locomotiveController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr float kCrank = 0.3f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void SetLocalXY(eng::GameObject* rod, float x, float y) {
    if (!rod) return;
    eng::Transform* t = rod->transform();
    t->SetLocalPosition(eng::Vector3(x, y, t->localPosition().z));
}

}  // namespace

eng::GameObject* locomotiveController::Child(const char* name) const {
    eng::Transform* child = transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

void locomotiveController::Start() {
    // The first left rod stands for the whole set: without it Update turns only the wheels.
    if (!Child("lodL1")) {
        useLod = false;
    } else if (useLod) {
        static constexpr const char* kLeft[] = {"lodL1", "lodL2", "lodL3"};
        static constexpr const char* kRight[] = {"lodR1", "lodR2", "lodR3"};
        for (size_t i = 0; i < 3; ++i) {
            lods_left[i] = Child(kLeft[i]);
            lods_right[i] = Child(kRight[i]);
            if (eng::GameObject* l = lods_left[i].Get()) ll[i] = l->transform()->localPosition();
            if (eng::GameObject* r = lods_right[i].Get()) rr[i] = r->transform()->localPosition();
        }
    }
    static constexpr const char* kWheels[] = {"wheelL1", "wheelL2", "wheelR1", "wheelR2"};
    for (size_t i = 0; i < wheels.size(); ++i) wheels[i] = Child(kWheels[i]);
}

void locomotiveController::Update() {
    const float s = speed * eng::Time::DeltaTime();
    // At the default speed a 0.02 s frame takes 10 degrees off.
    deg -= s;
    // The right wheels stand mirrored (their z points outwards), so the opposite sign
    // turns them the same way as the left ones.
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (eng::GameObject* wheel = wheels[i].Get()) {
            wheel->transform()->Rotate(eng::Vector3(0, 0, i < 2 ? -s : s));
        }
    }
    if (!useLod) return;

    const float c = std::cos(deg * kDegToRad);
    const float n = std::sin(deg * kDegToRad);
    // Equals kCrank * cos(deg), so the third rod slides in step with the other two but keeps its
    // height.
    const float slide = -kCrank * std::sin((deg - 90.0f) * kDegToRad);
    // The tilt swings 9 degrees either side of 353, from 344 to 362.
    const eng::Quaternion mainRod = eng::Euler(9.0f * n + 353.0f, 90.0f, 90.0f);
    auto swing = [&](const std::array<eng::Ref<eng::GameObject>, 3>& rods,
                     const std::array<eng::Vector3, 3>& rest) {
        // The extra kCrank puts the circle's centre above the rest point: at deg -90 the offset is
        // (0, 0), at deg 0 it is (0.3, 0.3).
        SetLocalXY(rods[0].Get(), rest[0].x + kCrank * c, rest[0].y + kCrank + kCrank * n);
        if (eng::GameObject* rod = rods[0].Get()) rod->transform()->SetLocalRotation(mainRod);
        SetLocalXY(rods[1].Get(), rest[1].x + kCrank * c, rest[1].y + kCrank + kCrank * n);
        SetLocalXY(rods[2].Get(), rest[2].x + slide, rest[2].y);
    };
    swing(lods_left, ll);
    swing(lods_right, rr);
}
