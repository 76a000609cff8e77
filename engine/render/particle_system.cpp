/*
 * Emits particles, moves them and removes them when their lifetime is over. Play and Stop only set
 * state; Simulate, once per frame, ages the living particles and then emits from the rate and the
 * bursts. All emission ends in EmitOne, which applies the particle limit. Starting or emitting
 * also reports the system as busy to the render system, whose pointer is null until Awake.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace hideout {

void ParticleSystem::Awake() {
    rng_.Seed(0x9E3779B97F4A7C15ull ^ InstanceId());
    renderSystem_ = &RenderSystem::Get(GetWorld());
    renderSystem_->Register(this);
    ReserveForSettings();
}

void ParticleSystem::Start() { ReserveForSettings(); }

void ParticleSystem::ReserveForSettings() {
    // Estimates the peak number alive: a rate of 100 for 5 s plus a burst of 20 gives 521. The
    // result is kept between 64 and 4096 but never above maxParticles, and capacity only grows.
    float alive = rateOverTime * startLifetime + 1.0f;
    for (const ParticleBurst& b : bursts) alive += float(std::max(0, b.count));
    const float room = std::min(float(std::max(0, maxParticles)), std::clamp(alive, 64.0f, 4096.0f));
    if (room > float(particles_.capacity())) particles_.reserve(size_t(room));
    burstFired_.reserve(std::max<size_t>(bursts.size(), 4));
}

void ParticleSystem::OnEnable() {
    autoPlayPending_ = true;
    if (renderSystem_) renderSystem_->SetDrawing(this, true);
}

void ParticleSystem::OnDisable() {
    autoPlayPending_ = false;
    Stop(true);
    if (renderSystem_) renderSystem_->SetDrawing(this, false);
}

void ParticleSystem::OnDestroy() {
    if (renderSystem_) renderSystem_->Unregister(this);
}

void ParticleSystem::MarkBusy() {
    if (renderSystem_) renderSystem_->ParticlesBusy(this);
}

// Counts the request, then returns if the system is still emitting. After a stop it starts a new
// cycle with every burst ready to fire; particles still alive stay.
void ParticleSystem::Play() {
    autoPlayPending_ = false;
    ++playRequests_;
    if (playing_ && !stopped_) return;
    playing_ = true;
    stopped_ = false;
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    std::fill(burstFired_.begin(), burstFired_.end(), uint8_t(0));
    MarkBusy();
}

// Ends playing_ at once, unlike the end of a non-looping cycle, which sets only stopped_ and lets
// playing_ last until the final particle is gone.
void ParticleSystem::Stop(bool clear) {
    autoPlayPending_ = false;
    playing_ = false;
    stopped_ = true;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
    if (count > 0) MarkBusy();
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i) EmitOne(&params);
    if (count > 0) MarkBusy();
}

void ParticleSystem::EmitOne(const EmitParams* params) {
    // At the limit new particles are dropped; older ones are not replaced.
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    if (particles_.capacity() == 0) ReserveForSettings();
    Particle p;
    vec3 dir = kUp;
    vec3 pos(0.0f);
    switch (shape) {
        case ParticleShape::None:
            break;
        case ParticleShape::Sphere:
            dir = rng_.OnUnitSphere();
            // Scaling by an even random value makes positions denser towards the centre.
            pos = dir * shapeRadius * rng_.Value();
            break;
        case ParticleShape::Cone: {
            const vec2 disc = rng_.InsideUnitCircle();
            // The same disc point sets position and tilt, so particles fan outwards. At 25 degrees
            // the spread is about 0.466: a point on the rim leaves 25 degrees off +y, the centre
            // straight up. The clamp to 89 keeps the tangent finite.
            const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            pos = vec3(disc.x, 0.0f, disc.y) * shapeRadius;
            dir = glm::normalize(vec3(disc.x * spread, 1.0f, disc.y * spread));
            break;
        }
    }
    vec3 vel = dir * startSpeed;
    // World-space particles are placed once, here, so later movement of the emitter does not carry
    // them along.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        pos = t.TransformPoint(pos);
        vel = t.TransformDirection(vel);
    }
    p.position = pos;
    p.velocity = vel;
    p.rotation = startRotation;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    // Applied after the transform, so an override is used as given, in simulation space.
    if (params) {
        if (params->position) p.position = *params->position;
        if (params->velocity) p.velocity = *params->velocity;
        if (params->rotation) p.rotation = *params->rotation;
        if (params->startColor) p.color = *params->startColor;
        if (params->startSize) p.size = *params->startSize;
        if (params->startLifetime) p.lifetime = *params->startLifetime;
    }
    // A lifetime of 0 would count as expired at age 0.
    p.lifetime = std::max(1e-4f, p.lifetime);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play();
    }
    dt = std::max(0.0f, dt);
    // Age first so particles emitted this frame are seen at age 0.
    const vec3 gravity = vec3(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so this frame's gravity already affects the move.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());

    if (playing_ && !stopped_) {
        // A positive cycle length guarantees that each pass through the loop makes progress, even
        // with a duration of 0.
        const float cycle = std::max(1e-3f, duration);
        float remaining = dt;
        // Walks the frame through cycle ends so a looping burst fires once per cycle.
        while (remaining > 0.0f || time_ == 0.0f) {
            const float step = std::min(remaining, cycle - time_);
            time_ += step;
            remaining -= step;
            emitAccumulator_ += rateOverTime * step;
            // Whole particles are emitted and the fraction carried over: 10 per second at 0.016 s
            // adds 0.16 a frame, so the seventh frame reaches 1.12, emits one and keeps 0.12.
            const int n = int(emitAccumulator_);
            emitAccumulator_ -= float(n);
            Emit(n);
            // When the number of bursts has changed, all flags are reset, so bursts whose time has
            // already passed fire again in this cycle.
            if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), 0);
            for (size_t i = 0; i < bursts.size(); ++i)
                if (!burstFired_[i] && bursts[i].time <= time_) {
                    Emit(bursts[i].count);
                    burstFired_[i] = 1;
                }
            if (time_ >= cycle - 1e-6f) {
                if (!looping) {
                    stopped_ = true;
                    break;
                }
                time_ = 0.0f;
                std::fill(burstFired_.begin(), burstFired_.end(), uint8_t(0));
                // Without this break, time_ == 0 would keep the loop running after the frame's
                // time is used up.
                if (remaining <= 0.0f) break;
            } else if (remaining <= 0.0f) {
                break;
            }
        }
    }
    // After a non-looping cycle the system counts as playing until its last particle has died.
    if (stopped_ && particles_.empty()) playing_ = false;
}

}  // namespace hideout
