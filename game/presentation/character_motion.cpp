#include "game/presentation/character_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

std::optional<Mood> MoodFromName(std::string_view name) {
  if (name == "neutral") return Mood::Neutral;
  if (name == "happy") return Mood::Happy;
  if (name == "sad") return Mood::Sad;
  if (name == "angry") return Mood::Angry;
  return std::nullopt;
}

engine::Quaternion PoseKey::Turn(PoseJoint joint) const {
  // As engine::Euler turns (about y, then x, then z in the turned axes), leaving out the axes it
  // does not turn about: most keys turn a joint about one axis, and every pose is worked out
  // each frame.
  const engine::Vector3 d = turn[static_cast<std::size_t>(joint)];
  const std::array<std::pair<float, engine::Vector3>, 3> parts = {
      {{d.y, engine::vec3::up}, {d.x, engine::vec3::right}, {d.z, engine::vec3::forward}}};
  std::optional<engine::Quaternion> q;
  for (const auto& [degrees, axis] : parts) {
    if (degrees == 0.0f) continue;
    const engine::Quaternion part = engine::AngleAxis(degrees, axis);
    q = q ? *q * part : part;
  }
  return q.value_or(engine::Identity());
}

PoseKey PoseClip::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const PoseKey& key) { return t < key.time; });
  const PoseKey& b = *next;
  const PoseKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  // Eased in and out, so every key is a moment of rest and the pose never jerks through one.
  const float s = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * u);
  PoseKey out;
  out.time = time;
  for (std::size_t j = 0; j < kPoseJointCount; ++j)
    out.turn[j] = a.turn[j] + (b.turn[j] - a.turn[j]) * s;
  out.lift = a.lift + (b.lift - a.lift) * s;
  return out;
}

const PoseClip* CharacterMotion::Find(std::string_view name) const {
  for (const PoseClip& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}
