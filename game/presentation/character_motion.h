#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

// The joints a keyed pose turns, in the order the content names them.
enum class PoseJoint : std::uint8_t {
  Body,
  Head,
  LeftShoulder,
  LeftElbow,
  RightShoulder,
  RightElbow,
};
inline constexpr std::size_t kPoseJointCount = 6;
inline constexpr std::array<std::string_view, kPoseJointCount> kPoseJointNames = {
    "body", "head", "leftShoulder", "leftElbow", "rightShoulder", "rightElbow"};

// What the face shows while a clip plays.
enum class Mood : std::uint8_t { Neutral, Happy, Sad, Angry };
std::optional<Mood> MoodFromName(std::string_view name);

// One keyed pose: each joint's turn from its rest, in degrees about its parent's x, y and z axes
// (about z first, then x, then y, as engine::Euler turns), and how far the body is raised.
struct PoseKey {
  float time = 0.0f;  // seconds from the clip's start
  std::array<engine::Vector3, kPoseJointCount> turn{};
  float lift = 0.0f;

  engine::Quaternion Turn(PoseJoint joint) const;
};

// A clip of keyed poses, eased in and out between keys. The first and last keys sit at 0 and at
// the clip's length.
struct PoseClip {
  std::string name;
  float length = 1.0f;
  Mood mood = Mood::Neutral;
  std::vector<PoseKey> keys;

  // The pose at `time`, held at the ends.
  PoseKey Sample(float time) const;
};

// How the seated figure is built, in units at a scale of 1.
struct CharacterFigure {
  float hipHeight = 0.25f;  // the torso's bottom above the seat
  float torsoWidth = 0.95f, torsoHeight = 1.0f, torsoDepth = 0.6f;
  float headSize = 1.0f;  // across
  float neckLength = 0.1f;
  float shoulderWidth = 1.0f;  // from one shoulder joint to the other
  float shoulderDrop = 0.12f;  // below the torso's top
  float upperArm = 0.7f, forearm = 0.65f, armThickness = 0.26f, handSize = 0.3f;
  float thigh = 0.7f, shin = 0.65f, legThickness = 0.34f;
  // The arms' resting turns, degrees as a key's, given for the right arm (the left mirrors it).
  engine::Vector3 shoulderRest{-30.0f, 0.0f, 8.0f};
  engine::Vector3 elbowRest{-50.0f, 0.0f, 0.0f};
  // Where the reaching elbow points, in the body's axes, for the right arm.
  engine::Vector3 elbowHint{1.0f, -1.0f, -0.3f};
};

// The clips every character plays and the small motions between them.
struct CharacterMotion {
  // The first is the idle loop; the others are the reactions, named by their triggers.
  std::vector<PoseClip> clips;
  float blinkEveryMin = 2.0f, blinkEveryMax = 5.0f;  // seconds between blinks
  float blinkLength = 0.15f;
  float glanceSpeed = 120.0f;  // degrees a second the head turns to look at a board
  float glanceTurn = 30.0f;    // the most it turns aside
  float glanceDown = 20.0f;    // the most it bows to look at a board
  float reachLean = 15.0f;     // degrees the body leans in on a full reach
  float reachStretch = 1.15f;  // how far the reaching arm may lengthen, as a factor

  const PoseClip* Find(std::string_view name) const;
};
