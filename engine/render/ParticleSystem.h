#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

// A small CPU particle system: emission over time and in bursts from a shape, gravity,
// colour and size over the particles' lives, drawn as camera-facing quads. It advances
// in the engine's animation phase on game time (headless too) and draws its random
// numbers from a generator of its own seeded from the engine's seed, so a run repeats
// exactly and the game's own random sequence is left alone.
class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Sphere, Hemisphere, Cone, Circle, Box };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // A value picked uniformly between min and max for each particle.
    struct MinMax {
        float min = 0, max = 0;
        MinMax(float v = 0) : min(v), max(v) {}
        MinMax(float lo, float hi) : min(lo), max(hi) {}
        float Pick(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
        float Max() const { return std::max(min, max); }
    };
    struct MinMaxColor {
        Vector4 min{1, 1, 1, 1}, max{1, 1, 1, 1};
        MinMaxColor() = default;
        MinMaxColor(const Vector4& c) : min(c), max(c) {}
        MinMaxColor(const Vector4& a, const Vector4& b) : min(a), max(b) {}
    };
    // Piecewise linear over normalised life; empty: white / 1.
    struct Gradient {
        std::vector<std::pair<float, Vector4>> keys;
        Vector4 Evaluate(float t) const;
    };
    struct Curve {
        std::vector<std::pair<float, float>> keys;
        float Evaluate(float t) const;
    };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMax startDelay{0};
        MinMax startLifetime{5};
        MinMax startSpeed{5};
        MinMax startSize{1};
        MinMax startRotation{0};  // degrees about the view axis
        MinMaxColor startColor;
        float gravityModifier = 0.0f;  // times 9.81 downwards
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0;
        int count = 10;
        int cycles = 1;  // 0: every `interval` for the whole duration
        float interval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    // Emitters in the object's space; cones and boxes emit along +z.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0: from the surface only, 1: the whole volume
        float angle = 25.0f;           // cone half angle, degrees
        Vector3 boxSize{1, 1, 1};
        bool randomDirection = false;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        Curve size;
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        Vector4 startColor;
        float startSize;
        float rotation;  // degrees
        float age;
        float lifetime;
    };

    ParticleSystem() : Renderer(Kind::Particles) {}

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    std::shared_ptr<Texture> texture;  // null: the material's texture, else a soft dot
    BlendMode blend = BlendMode::Alpha;
    bool autoRandomSeed = true;
    uint32_t randomSeed = 0;  // used on every Play from stopped when autoRandomSeed is off

    // Starts (from time 0 when stopped) or resumes; a playing system is left alone.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives unless cleared.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, whatever the state.
    void Emit(int count);
    // Advances by `seconds` of its clock (the system phase calls this every frame).
    void Simulate(float seconds);

    // Still emitting, or particles still alive (here or, if asked, in child systems).
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // World position, size and colour of a particle now.
    Vector3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Vector4 CurrentColor(const Particle& p) const;

    Bounds bounds() const override;
    // Camera-facing quads in world space; back to front for blended systems.
    void AppendBillboards(const Vector3& cameraPosition, const Vector3& cameraRight, const Vector3& cameraUp,
                          std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class Fn>
    void ForChildren(Fn&& fn) const;
    void Spawn(int count);
    void RunEmission(float seconds);
    void FireBursts(float from, float to);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float delay_ = 0;
    float emitAccumulator_ = 0;
    std::vector<Particle> particles_;
    RandomGenerator rng_{1};
};

}  // namespace eng
