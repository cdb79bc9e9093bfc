#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// A value drawn uniformly between min and max for each particle; a plain number means both.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;

  constexpr MinMax() = default;
  constexpr MinMax(float value) : min(value), max(value) {}  // NOLINT: reads like a number
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at once when the system's playing time reaches `time` (once per cycle).
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

enum class EmitterShape : std::uint8_t {
  // From a disc of `shapeRadius` across the system's x-y plane, heading along its forward (+z)
  // within `shapeAngle` degrees of it.
  Cone,
  // From inside a ball of `shapeRadius`, heading straight out from its centre.
  Sphere,
};

enum class ColorOverLifetime : std::uint8_t {
  Constant,
  // From the start colour to `endColor` as the particle ages.
  ToEndColor,
  // The start colour with its alpha running down to 0.
  FadeAlpha,
};

enum class ParticleSystemStopBehavior : std::uint8_t { StopEmittingAndClear, StopEmitting };

// One live particle, in world space.
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float size = 1.0f;
  // Degrees about the axis towards the camera, as a sprite turns.
  float rotation = 0.0f;
  float angularVelocity = 0.0f;
  // Degrees the quad has turned about its own across axis (the one `rotation` leaves it), so it
  // shows edge-on at 90: paper turning over as it falls.
  float tumble = 0.0f;
  float tumbleVelocity = 0.0f;
  // Where the sideways sway of flutter is in its swing, radians.
  float flutterPhase = 0.0f;
  Color startColor;
  Color color;
  float age = 0.0f;
  float lifetime = 1.0f;
};

// The three axes of a particle's quad as drawn, each its full length: across and up its face and
// the normal out of it. The quad faces the camera (`right`, `up`, `forward` of the camera's
// view; `forward` points from the camera into the scene), turned clockwise as seen by
// `rotation`, then turned over about its across axis by `tumble`, so it narrows to an edge and
// shows its back. `size` across; the normal is one unit long.
struct ParticleAxes {
  Vector3 across{1.0f, 0.0f, 0.0f};
  Vector3 upward{0.0f, 1.0f, 0.0f};
  Vector3 normal{0.0f, 0.0f, 1.0f};
};
ParticleAxes QuadAxes(const Particle& p, Vector3 right, Vector3 up, Vector3 forward);

// Emits and moves particles on the CPU; the renderer draws particles() as `renderShape`s. The
// particles live in world space: moving the system afterwards leaves them where they are. Sizes
// are world units; the transform's scale does not change them.
//
// A playing system advances itself in its Update by Time::deltaTime, so it keeps pace with the
// frame it is drawn in and stops with its object's activity. While it plays it asks for the next
// frame (Application::RequestFrame), so the app keeps drawing it. The particles are held in an
// array sized to maxParticles when the system wakes or starts playing, so a steady frame allocates
// nothing; emission beyond that capacity is dropped.
//
// Random draws come from the system's own generator, not the engine's, so an effect's look does
// not depend on what else drew numbers that frame. It is reseeded whenever the system starts from
// the beginning: from `randomSeed`, or, with useAutoRandomSeed, from a draw of engine::Random
// (itself fixed by the engine's seed, so runs repeat).
class ParticleSystem : public Component {
 public:
  // Seconds of one cycle: emission runs for this long (and starts again when looping).
  float duration = 5.0f;
  bool looping = true;
  // Starts playing as soon as it wakes.
  bool playOnAwake = true;

  MinMax startLifetime{5.0f};
  // Along the emission direction, world units per second.
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  MinMax startRotation{0.0f};
  // Degrees per second.
  MinMax angularVelocity{0.0f};
  Color startColor;
  // With randomStartColor each channel is drawn between startColor and startColorMax.
  bool randomStartColor = false;
  Color startColorMax;
  ColorOverLifetime colorOverLifetime = ColorOverLifetime::Constant;
  Color endColor;
  // When not empty, each particle takes one of these at random instead (randomStartColor is
  // then unused): a palette, as confetti has.
  std::vector<Color> startColors;
  // Multiplies Physics::gravity.
  float gravityModifier = 0.0f;
  // The share of its speed a particle loses each second to the air (0: none); with gravity it
  // falls at a steady speed, as paper does.
  float drag = 0.0f;
  // Turning over about the quad's own across axis, degrees per second (see Particle::tumble).
  MinMax tumbleSpeed{0.0f};
  // A side-to-side sway across the world's x-z plane while it falls: up to flutterAmplitude
  // world units each way, flutterFrequency swings a second, each particle from its own phase.
  float flutterAmplitude = 0.0f;
  float flutterFrequency = 1.0f;

  // Particles a second while emitting.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;

  EmitterShape shape = EmitterShape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;

  int maxParticles = 1000;
  std::uint32_t randomSeed = 0;
  bool useAutoRandomSeed = true;

  MeshShape renderShape = MeshShape::Quad;

  // Starts playing. A system already playing and emitting goes on as it was; a paused one
  // resumes; a stopped (or stopping) one starts its cycle again, keeping any live particles.
  void Play(bool withChildren = true);
  // Ends emission. StopEmitting lets the live particles run out their lives (the system counts
  // as playing until the last one dies); StopEmittingAndClear removes them too.
  void Stop(bool withChildren = true, ParticleSystemStopBehavior stopBehavior =
                                          ParticleSystemStopBehavior::StopEmittingAndClear);
  // Removes every particle; the play state is left as it is.
  void Clear(bool withChildren = true);
  // Advances by `t` seconds at once, emitting as if playing, and leaves the system paused there
  // (Play resumes it). With restart it first goes back to the start of its cycle, without
  // particles and with a fresh seed. With fixedTimeStep the time is cut into steps of
  // Time::fixedDeltaTime and a last shorter step for what remains, so the outcome does not
  // depend on how `t` was chosen; otherwise it is one step.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

  // Advancing every frame: emitting, or letting its particles finish after Stop(StopEmitting).
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

 protected:
  void Awake() override;
  // The renderer draws the systems that are on (see RenderWorld).
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State : std::uint8_t { Stopped, Playing, Paused };

  // This system, then those on every object below it, depth first.
  template <class Fn>
  void ForEachSystem(bool withChildren, Fn fn);

  void Restart();
  void Reserve();
  void Step(float dt);
  // Emission for the part [from, to) of the cycle.
  void EmitBetween(float from, float to);
  void Emit(int count);

  std::vector<Particle> particles_;
  RandomGenerator random_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0.0f;
  // Particles owed by rateOverTime, carried between steps.
  float rateDebt_ = 0.0f;
};

}  // namespace engine
