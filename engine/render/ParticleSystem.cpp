/*
 * Simulates particles on the CPU and turns them into quads. Simulate moves and retires live
 * particles, uses up the start delay, then lets RunEmission walk the emission clock and pass
 * counts to Spawn, which samples the shape and start values. state_ and emitting_ are separate
 * because a non-looping system stays Playing after its emission ends, until the last particle
 * dies. Positions stay in the simulation space and are converted for bounds and drawing. Random
 * draws share rng_, so their order affects the result for a given seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;

// Keys must be in ascending order of time; outside their range the first or last value holds. With
// keys (0, 1) and (0.5, 3), t = 0.25 gives f = 0.5 and the value 2.
template <class V>
V EvaluateKeys(const std::vector<std::pair<float, V>>& keys, float t, V none) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const float span = keys[i].first - keys[i - 1].first;
            // Keys closer than 1e-6 count as a step to the later value, which avoids dividing by a
            // near-zero span.
            const float f = span > 1e-6f ? (t - keys[i - 1].first) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
        }
    }
    return keys.back().second;
}

Vector3 RandomUnitVector(RandomGenerator& rng) {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    const float z = rng.Range(-1.0f, 1.0f);
    const float a = rng.Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
}

float RadiusSample(RandomGenerator& rng, float radius, float thickness, float power) {
    // Between (1 - thickness) and 1 of the radius, uniform over the volume or area.
    const float inner = std::clamp(1.0f - thickness, 0.0f, 1.0f);
    // `power` is the dimension: 3 for a volume, 2 for an area. The root undoes the crowding at the
    // centre: for a full disc u = 0.25 gives half the radius, which encloses a quarter of the
    // area. Thickness 0 makes lo 1, so the result is the radius itself.
    const float lo = std::pow(inner, power), u = rng.Range(lo, 1.0f);
    return radius * std::pow(u, 1.0f / power);
}

}  // namespace

Vector4 ParticleSystem::Gradient::Evaluate(float t) const { return EvaluateKeys(keys, t, Vector4(1)); }
float ParticleSystem::Curve::Evaluate(float t) const { return EvaluateKeys(keys, t, 1.0f); }

// Callbacks pass withChildren = false on, since the search here already goes down the hierarchy;
// true would reach deeper systems more than once.
template <class Fn>
void ParticleSystem::ForChildren(Fn&& fn) const {
    const Transform* t = transform();
    if (!t) return;
    for (Transform* child : t->children()) {
        for (ParticleSystem* ps : child->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
    }
}

void ParticleSystem::Awake() {
    if (autoRandomSeed) {
        rng_.Seed(Engine::Current().GetSystem<RenderSystem>().NextParticleSeed());
    } else {
        rng_.Seed(randomSeed);
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Ending in Stopped with no particles makes the next Play begin again from time 0.
    Stop(false, StopBehavior::StopEmittingAndClear);
    Renderer::OnDisable();
}

void ParticleSystem::Play(bool withChildren) {
    // Only a stopped system rewinds. A paused one keeps its clock, remaining delay and fractional
    // particle, and particles left over from a plain Stop live on beside the new ones.
    if (state_ == State::Stopped) {
        time_ = 0;
        emitAccumulator_ = 0;
        // Reseeding comes before the delay is picked, so the delay repeats as well.
        if (!autoRandomSeed) rng_.Seed(randomSeed);
        delay_ = std::max(0.0f, main.startDelay.Pick(rng_));
        emitting_ = true;
    }
    state_ = State::Playing;
    if (withChildren) ForChildren([](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    emitting_ = false;
    state_ = State::Stopped;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    if (withChildren) ForChildren([behavior](ParticleSystem& ps) { ps.Stop(false, behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    // A stopped system must not become Paused, or the next Play would resume it without the reset
    // above.
    if (state_ == State::Playing) state_ = State::Paused;
    if (withChildren) ForChildren([](ParticleSystem& ps) { ps.Pause(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) ForChildren([](ParticleSystem& ps) { ps.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isEmitting() || !particles_.empty()) return true;
    bool alive = false;
    if (withChildren) ForChildren([&alive](const ParticleSystem& ps) { alive = alive || ps.IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float seconds) {
    // Pausing freezes live particles too, while a stopped system still moves its own until they
    // expire.
    if (state_ == State::Paused) return;
    const float dt = seconds * main.simulationSpeed;
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;

    // Existing particles first; the ones born in this step start moving next step.
    Vector3 gravity(0, -kGravity * main.gravityModifier, 0);
    // Local velocities are turned by the object's rotation when drawn, so world down is first
    // brought into that space to keep particles falling straight.
    if (main.simulationSpace == SimulationSpace::Local && transform()) {
        gravity = glm::inverse(transform()->rotation()) * gravity;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (state_ != State::Playing) return;
    float left = dt;
    if (delay_ > 0) {
        // Only the rest of the step emits: a delay of 0.3 and a step of 0.5 leave 0.2.
        const float used = std::min(delay_, left);
        delay_ -= used;
        left -= used;
    }
    if (emitting_ && left > 0) RunEmission(left);
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::RunEmission(float seconds) {
    // The lower limit keeps a looping system with zero duration from spinning below without using
    // up any time.
    const float duration = std::max(main.duration, 0.05f);
    while (seconds > 0 && emitting_) {
        // A step is cut at the end of the cycle: with duration 1, time_ 0.9 and 0.3 to run, 0.1
        // finishes this cycle and 0.2 goes into the next.
        const float step = std::min(seconds, duration - time_);
        if (emission.enabled) {
            // Fractions carry over between steps. At rate 10 and steps of 0.016 each adds 0.16, so
            // the seventh reaches 1.12, spawns one and keeps 0.12.
            emitAccumulator_ += std::max(emission.rateOverTime, 0.0f) * step;
            const int n = static_cast<int>(std::floor(emitAccumulator_));
            emitAccumulator_ -= static_cast<float>(n);
            if (n > 0) Spawn(n);
            FireBursts(time_, time_ + step);
        }
        time_ += step;
        seconds -= step;
        // The tolerance catches a time_ that rounding left just short of the end.
        if (time_ >= duration - 1e-6f) {
            if (main.loop) {
                time_ = 0;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
}

// The window includes `from` but not `to`, so a burst on the border of two steps fires once, and
// one at time 0 fires in the first step.
void ParticleSystem::FireBursts(float from, float to) {
    const float duration = std::max(main.duration, 0.05f);
    for (const Burst& b : emission.bursts) {
        const float interval = std::max(b.interval, 1e-3f);
        // For cycles = 0 this is an upper limit that the break below cuts short: duration 5 and
        // interval 1 allow 6, but from time 0 only 0 to 4 fire.
        const int cycles = b.cycles > 0 ? b.cycles : static_cast<int>(std::ceil(duration / interval)) + 1;
        for (int c = 0; c < cycles; ++c) {
            const float at = b.time + static_cast<float>(c) * interval;
            if (at >= duration || at >= to) break;
            if (at >= from) Spawn(b.count);
        }
    }
}

void ParticleSystem::Spawn(int count) {
    // Requests are trimmed to the free places: 995 live of 1000 turns 10 into 5. A negative result
    // simply skips the loop.
    const int room = std::max(main.maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    const Transform* t = transform();
    for (int i = 0; i < count; ++i) {
        Vector3 pos(0), dir(0, 0, 1);
        if (shape.enabled) {
            switch (shape.shapeType) {
                case ShapeType::Sphere:
                case ShapeType::Hemisphere: {
                    dir = RandomUnitVector(rng_);
                    // Folding the lower half up keeps the directions uniform.
                    if (shape.shapeType == ShapeType::Hemisphere) dir.z = std::abs(dir.z);
                    pos = dir * RadiusSample(rng_, shape.radius, shape.radiusThickness, 3.0f);
                    break;
                }
                case ShapeType::Cone: {
                    const float a = rng_.Range(0.0f, 2.0f * kPi);
                    const float r = RadiusSample(rng_, 1.0f, shape.radiusThickness, 2.0f);
                    // The tilt grows with the distance from the axis, so particles fan out: at
                    // angle 25 one halfway to the rim leaves at 12.5 degrees. With no radius they
                    // share one start point, so the tilt is drawn separately.
                    const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) *
                                       (shape.radius > 0 ? r : rng_.Range(0.0f, 1.0f));
                    pos = Vector3(std::cos(a), std::sin(a), 0) * (r * shape.radius);
                    dir = Vector3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
                    break;
                }
                case ShapeType::Circle: {
                    const float a = rng_.Range(0.0f, 2.0f * kPi);
                    dir = Vector3(std::cos(a), std::sin(a), 0);
                    pos = dir * RadiusSample(rng_, shape.radius, shape.radiusThickness, 2.0f);
                    break;
                }
                case ShapeType::Box: {
                    pos = Vector3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) *
                          shape.boxSize;
                    break;
                }
            }
            if (shape.randomDirection) dir = RandomUnitVector(rng_);
        }
        Particle p;
        p.lifetime = std::max(main.startLifetime.Pick(rng_), 1e-3f);
        const float speed = main.startSpeed.Pick(rng_);
        p.startSize = main.startSize.Pick(rng_);
        p.rotation = main.startRotation.Pick(rng_);
        // One mix serves all four channels, which keeps the colour on the line between min and
        // max. Equal colours use up no random number.
        const float mix = main.startColor.min == main.startColor.max ? 0.0f : rng_.Range(0.0f, 1.0f);
        p.startColor = main.startColor.min + (main.startColor.max - main.startColor.min) * mix;
        p.age = 0;
        // World particles take the object's pose at birth and no longer follow it; local ones move
        // with it. Speed is rotated but not scaled by the transform.
        if (main.simulationSpace == SimulationSpace::World && t) {
            p.position = t->TransformPoint(pos);
            p.velocity = t->rotation() * dir * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    const Transform* t = transform();
    if (main.simulationSpace == SimulationSpace::World || !t) return p.position;
    return t->TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(life) : 1.0f);
}

Vector4 ParticleSystem::CurrentColor(const Particle& p) const {
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    Vector4 c = p.startColor;
    if (colorOverLifetime.enabled) c *= colorOverLifetime.color.Evaluate(life);
    if (const auto m = sharedMaterial()) c *= m->color;
    return c;
}

Bounds ParticleSystem::bounds() const {
    const Transform* t = transform();
    if (particles_.empty()) return Bounds(t ? t->position() : Vector3(0), Vector3(0));
    Bounds b(WorldPosition(particles_[0]), Vector3(0));
    float largest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        // The padding uses the largest absolute size because the box above encloses only particle
        // centres.
        largest = std::max(largest, std::abs(CurrentSize(p)));
    }
    b.Expand(largest);
    return b;
}

void ParticleSystem::AppendBillboards(const Vector3& cameraPosition, const Vector3& cameraRight,
                                      const Vector3& cameraUp, std::vector<DrawVertex>& vertices,
                                      std::vector<uint32_t>& indices) const {
    if (particles_.empty()) return;
    std::vector<uint32_t> order(particles_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<Vector3> world(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) world[i] = WorldPosition(particles_[i]);
    // Alpha blending depends on draw order, so the farthest go first. The stable sort keeps
    // equally distant particles in array order; other blend modes skip the sorting.
    if (blend == BlendMode::Alpha) {
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return glm::length(world[a] - cameraPosition) > glm::length(world[b] - cameraPosition);
        });
    }
    // With right +x and up +y this gives -z, back towards a camera looking along +z.
    const Vector3 normal = glm::normalize(glm::cross(cameraUp, cameraRight));
    for (uint32_t i : order) {
        const Particle& p = particles_[i];
        const float half = CurrentSize(p) * 0.5f;
        const float rad = glm::radians(p.rotation);
        const float c = std::cos(rad), s = std::sin(rad);
        // Both axes turn together in the view plane; at 90 degrees r points along the camera's up
        // and u along its left.
        const Vector3 r = (cameraRight * c + cameraUp * s) * half;
        const Vector3 u = (cameraUp * c - cameraRight * s) * half;
        const uint32_t packed = PackColor(CurrentColor(p));
        // The vertex array may already hold other geometry, so indices start from its current
        // size.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        const Vector3& at = world[i];
        vertices.push_back(DrawVertex{at - r - u, normal, {0, 0}, packed});
        vertices.push_back(DrawVertex{at + r - u, normal, {1, 0}, packed});
        vertices.push_back(DrawVertex{at + r + u, normal, {1, 1}, packed});
        vertices.push_back(DrawVertex{at - r + u, normal, {0, 1}, packed});
        // Both triangles run clockwise as the camera sees them.
        indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
}

}  // namespace eng
