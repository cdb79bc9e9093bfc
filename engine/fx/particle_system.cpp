#include "engine/fx/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A cycle of no length would never end; a looping one would spin forever.
constexpr float kShortestCycle = 1e-3f;

float Draw(RandomGenerator& random, MinMax range) {
  return random.Range(range.min, range.max);
}

}  // namespace

ParticleAxes QuadAxes(const Particle& p, Vector3 right, Vector3 up, Vector3 forward) {
  const float angle = p.rotation * kDegToRad;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vector3 across = right * c - up * s;
  const Vector3 upward = right * s + up * c;
  const float t = p.tumble * kDegToRad;
  const float ct = std::cos(t);
  const float st = std::sin(t);
  // Turning about `across` swings the face's up towards the camera's forward.
  return {across * p.size, (upward * ct + forward * st) * p.size, forward * ct - upward * st};
}

template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  // Walks the tree by hand rather than collecting into a list, so a spawn allocates nothing.
  auto walk = [&fn](auto& self, const Transform& parent) -> void {
    for (Transform* child : parent.children()) {
      const SceneObject& object = child->sceneObject();
      for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* system = dynamic_cast<ParticleSystem*>(&object.GetComponentAt(i))) fn(*system);
      }
      self(self, *child);
    }
  };
  walk(walk, transform());
}

void ParticleSystem::Awake() {
  Reserve();
  if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  if (state_ != State::Playing) return;
  Step(Time::deltaTime());
  if (state_ == State::Playing) Application::RequestFrame();
}

void ParticleSystem::OnEnable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Add(world.particleSystems_, *this);
  // Switched back on late in a frame, after the Update that would have asked.
  if (state_ == State::Playing) Application::RequestFrame();
}

void ParticleSystem::OnDisable() {
  RenderWorld& world = RenderWorld::Of(Engine::current());
  RenderWorld::Remove(world.particleSystems_, *this);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    system.Reserve();
    if (system.state_ == State::Paused) {
      system.state_ = State::Playing;
    } else if (system.state_ != State::Playing || !system.emitting_) {
      system.Restart();
      system.state_ = State::Playing;
    }
  });
  // Started after this frame's Update, it first moves in the next frame.
  Application::RequestFrame();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  ForEachSystem(withChildren, [stopBehavior](ParticleSystem& system) {
    system.emitting_ = false;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      system.particles_.clear();
    }
    // A paused system resumes, or its particles would never finish.
    system.state_ = system.particles_.empty() ? State::Stopped : State::Playing;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    system.particles_.clear();
    if (system.state_ == State::Playing && !system.emitting_) system.state_ = State::Stopped;
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  ForEachSystem(withChildren, [=](ParticleSystem& system) {
    system.Reserve();
    if (restart) system.particles_.clear();
    if (restart || system.state_ == State::Stopped) system.Restart();
    system.state_ = State::Playing;
    if (t > 0.0f) {
      if (fixedTimeStep) {
        const float step = Time::fixedDeltaTime();
        // The small allowance keeps 0.2 / 0.02 at ten steps despite rounding.
        const int steps = static_cast<int>(t / step + 1e-3f);
        for (int i = 0; i < steps; ++i) system.Step(step);
        const float rest = t - static_cast<float>(steps) * step;
        if (rest > 1e-5f) system.Step(rest);
      } else {
        system.Step(t);
      }
    }
    if (system.state_ == State::Playing) system.state_ = State::Paused;
  });
}

void ParticleSystem::Restart() {
  time_ = 0.0f;
  rateDebt_ = 0.0f;
  emitting_ = true;
  const auto seed = useAutoRandomSeed ? static_cast<std::uint64_t>(Random::Range(0, INT_MAX))
                                      : std::uint64_t{randomSeed};
  random_.Seed(seed);
}

void ParticleSystem::Reserve() {
  const auto wanted = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < wanted) particles_.reserve(wanted);
}

void ParticleSystem::Step(float dt) {
  if (emitting_) {
    const float cycle = std::max(duration, kShortestCycle);
    float end = time_ + dt;
    if (looping) {
      while (end >= cycle) {
        EmitBetween(time_, cycle);
        end -= cycle;
        time_ = 0.0f;
      }
      EmitBetween(time_, end);
      time_ = end;
    } else {
      EmitBetween(time_, std::min(end, cycle));
      time_ = std::min(end, cycle);
      if (end >= cycle) emitting_ = false;
    }
  }

  // Particles born this step move through all of it, so a burst at 0 is dt old after one step.
  const Vector3 acceleration = Physics::gravity * gravityModifier;
  const float swing = kTwoPi * flutterFrequency;
  // The same for every particle of the step, so worked out once.
  const bool dragged = drag > 0.0f;
  const float keep = dragged ? std::exp(-drag * dt) : 0.0f;
  const Vector3 terminal = dragged ? acceleration / drag : Vector3{0.0f};
  const Vector3 terminalStep = terminal * dt;
  const float dragReach = dragged ? (1.0f - keep) / drag : 0.0f;
  const Vector3 fallStep = acceleration * (0.5f * dt * dt);
  const Vector3 speedStep = acceleration * dt;
  for (Particle& p : particles_) {
    p.age += dt;
    if (dragged) {
      // Exact for drag towards the falling speed it settles at: v -> terminal + (v - terminal)
      // e^(-drag t), so the path does not depend on the frame rate.
      p.position += terminalStep + (p.velocity - terminal) * dragReach;
      p.velocity = terminal + (p.velocity - terminal) * keep;
    } else {
      // Exact for constant acceleration, so the path does not depend on the frame rate.
      p.position += p.velocity * dt + fallStep;
      p.velocity += speedStep;
    }
    if (flutterAmplitude != 0.0f) {
      // The sway's own displacement, A sin(phase), moved on by its change over the step.
      const float before = std::sin(p.flutterPhase);
      p.flutterPhase += swing * dt;
      const float sway = flutterAmplitude * (std::sin(p.flutterPhase) - before);
      const float heading = p.flutterPhase * 0.5f;  // the sway's line turns slowly too
      p.position += Vector3{std::cos(heading), 0.0f, std::sin(heading)} * sway;
    }
    p.rotation += p.angularVelocity * dt;
    p.tumble += p.tumbleVelocity * dt;
    const float life = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
    switch (colorOverLifetime) {
      case ColorOverLifetime::Constant:
        p.color = p.startColor;
        break;
      case ColorOverLifetime::ToEndColor:
        p.color = LerpUnclamped(p.startColor, endColor, life);
        break;
      case ColorOverLifetime::FadeAlpha:
        p.color = p.startColor;
        p.color.a = p.startColor.a * (1.0f - life);
        break;
    }
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::EmitBetween(float from, float to) {
  for (const ParticleBurst& burst : bursts) {
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
  rateDebt_ += std::max(rateOverTime, 0.0f) * (to - from);
  const float whole = std::floor(rateDebt_);
  rateDebt_ -= whole;
  Emit(static_cast<int>(whole));
}

void ParticleSystem::Emit(int count) {
  const std::size_t capacity =
      std::min(particles_.capacity(), static_cast<std::size_t>(std::max(maxParticles, 0)));
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  for (int i = 0; i < count && particles_.size() < capacity; ++i) {
    Vector3 offset{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (shape == EmitterShape::Cone) {
      // Particles from the rim of the disc lean out by the full angle, those from the centre
      // go straight ahead, so the spray fans out evenly.
      const float azimuth = random_.Range(0.0f, kTwoPi);
      const float reach = std::sqrt(random_.Value());
      const float tilt = shapeAngle * reach * kDegToRad;
      offset = Vector3{std::cos(azimuth), std::sin(azimuth), 0.0f} * (shapeRadius * reach);
      direction = {std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth),
                   std::cos(tilt)};
    } else {
      const float z = random_.Range(-1.0f, 1.0f);
      const float azimuth = random_.Range(0.0f, kTwoPi);
      const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {ring * std::cos(azimuth), ring * std::sin(azimuth), z};
      offset = direction * (shapeRadius * std::cbrt(random_.Value()));
    }

    Particle p;
    p.position = origin + rotation * offset;
    p.velocity = rotation * direction * Draw(random_, startSpeed);
    p.lifetime = Draw(random_, startLifetime);
    p.size = Draw(random_, startSize);
    p.rotation = Draw(random_, startRotation);
    p.angularVelocity = Draw(random_, angularVelocity);
    // Only paper that turns over starts turned; the draw is taken either way, so a system's
    // other draws do not move with its tumble setting.
    const float tumble = random_.Range(0.0f, 360.0f);
    p.tumble = tumbleSpeed.min != 0.0f || tumbleSpeed.max != 0.0f ? tumble : 0.0f;
    p.tumbleVelocity = Draw(random_, tumbleSpeed);
    p.flutterPhase = random_.Range(0.0f, kTwoPi);
    p.startColor = startColor;
    if (!startColors.empty()) {
      const auto pick =
          static_cast<std::size_t>(random_.Range(0, static_cast<int>(startColors.size())));
      p.startColor = startColors[std::min(pick, startColors.size() - 1)];
    } else if (randomStartColor) {
      p.startColor = {random_.Range(startColor.r, startColorMax.r),
                      random_.Range(startColor.g, startColorMax.g),
                      random_.Range(startColor.b, startColorMax.b),
                      random_.Range(startColor.a, startColorMax.a)};
    }
    p.color = p.startColor;
    particles_.push_back(p);
  }
}

}  // namespace engine
