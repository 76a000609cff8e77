#pragma once
// ParticleSystem: CPU particles drawn as quads, camera-facing (View) or laid in the world by
// their 3D rotation (World: a quad in the XY plane turned by the particle's rotation, so
// rotation (90, 0, a) lies flat on the ground). Simulated by the render system each frame with
// scaled time. Emission: a rate over time and bursts while playing; Emit() adds particles at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/registration_list.h"

namespace hideout {

class Material;
class RenderSystem;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleRenderAlignment { View, World };
enum class ParticleShape { None, Sphere, Cone };

struct ParticleBurst {
    float time = 0.0f;  // [s] into the cycle
    int count = 10;
};

// Overrides for one Emit call; unset fields take the system's settings.
struct EmitParams {
    std::optional<vec3> position;  // in the simulation space
    std::optional<vec3> rotation;  // 3D, Euler degrees (z alone turns a camera-facing quad)
    std::optional<vec3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
};

struct Particle {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    vec3 rotation{0.0f};  // Euler degrees
    Color color{1.0f};
    float size = 1.0f;
    float lifetime = 1.0f;
    float age = 0.0f;
};

class ParticleSystem : public Component {
public:
    // --- Main settings ---
    float duration = 5.0f;  // [s] one cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;  // [s]
    float startSpeed = 5.0f;     // [m/s] along the shape's direction
    float startSize = 1.0f;      // [m]
    Color startColor{1.0f};
    vec3 startRotation{0.0f};      // Euler degrees
    float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // --- Emission ---
    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    // --- Shape (in the system's local space, along +y for the cone) ---
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // [deg] cone half angle
    float shapeRadius = 0.5f;
    // --- Over lifetime ---
    float endSizeMultiplier = 1.0f;   // size at the end of life, times the start size
    float endAlphaMultiplier = 1.0f;  // alpha at the end of life, times the start alpha
    // --- Rendering ---
    ParticleRenderAlignment renderAlignment = ParticleRenderAlignment::View;
    std::shared_ptr<Material> material;  // empty = the built-in soft round "Particle" material

    void Play();
    // Stops emitting; with clear, also removes the living particles.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    void Emit(const EmitParams& params, int count = 1);
    // Playing or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && !stopped_; }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float Time() const { return time_; }
    // Every Play() call counts, including those on a system already playing (which restart
    // nothing, as in any engine): effects played twice in one frame show up here.
    int PlayRequests() const { return playRequests_; }

    // Advances by `dt` seconds (the render system calls it once per frame).
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    // playOnAwake is honoured at the first simulation after enabling, so a template can still
    // turn it off right after adding the component. Disabling stops and clears the particles.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    // Makes room for what the settings keep alive (a few dozen for systems that only Emit), so the
    // particle list does not grow by doubling while playing; done when the system wakes (default
    // settings) and again on its first frame (its own settings).
    void ReserveForSettings();
    void EmitOne(const EmitParams* params);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    std::vector<uint8_t> burstFired_;  // per burst, this cycle
    bool playing_ = false;
    bool stopped_ = false;
    bool autoPlayPending_ = false;
    int playRequests_ = 0;
    Random rng_;
    // Tells the render system it has something to simulate (playing, particles or a pending play).
    void MarkBusy();
    bool Busy() const { return playing_ || autoPlayPending_ || !particles_.empty(); }
    RegistrationSlot drawSlot_;  // the render system's list of the enabled and active
    RegistrationSlot busySlot_;  // and of those among them with something to simulate
    RenderSystem* renderSystem_ = nullptr;  // the world's, from Awake on
};

}  // namespace hideout
