#include "game/presentation/character_model.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "game/presentation/character.h"
#include "game/presentation/character_face.h"
#include "game/presentation/character_limbs.h"
#include "game/presentation/character_pose.h"

using engine::Color;
using engine::MeshShape;
using engine::SceneObject;
using engine::Vector3;

std::optional<HairStyle> HairStyleFromName(std::string_view name) {
  if (name == "short") return HairStyle::Short;
  if (name == "long") return HairStyle::Long;
  if (name == "ponytail") return HairStyle::Ponytail;
  if (name == "bun") return HairStyle::Bun;
  if (name == "curly") return HairStyle::Curly;
  return std::nullopt;
}

namespace {

SceneObject& Pivot(SceneObject& parent, const char* name, Vector3 position) {
  SceneObject& pivot = engine::CreateObject(name, &parent.transform());
  pivot.transform().SetLocalPosition(position);
  return pivot;
}

// A mesh part; `turn` is Euler degrees, as a key's.
SceneObject& Part(SceneObject& parent, const char* name, MeshShape shape, Color color,
                  Vector3 position, Vector3 scale, Vector3 turn = Vector3{0.0f}) {
  SceneObject& part = Pivot(parent, name, position);
  part.transform().SetLocalScale(scale);
  part.transform().SetLocalRotation(engine::Euler(turn));
  auto& renderer = part.AddComponent<engine::MeshRenderer>();
  renderer.shape = shape;
  renderer.color = color;
  if (shape == MeshShape::RoundedBox) renderer.roundness = 0.35f;
  return part;
}

// The skull is a little taller than it is wide, as an adult's is.
constexpr float kSkullTall = 1.1f;

// A point on the skull's front, `x` and `y` as fractions of its half width and half height, a
// little proud of it.
Vector3 OnFace(float radius, float x, float y, float proud = 0.0f) {
  const float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
  return Vector3{x * radius, y * radius * kSkullTall, z * radius + proud};
}

Color Darker(Color c, float by) {
  return {c.r * by, c.g * by, c.b * by, c.a};
}

void Hair(SceneObject& head, float h, const CharacterLook& look) {
  const Color hair = look.hair;
  const float tall = kSkullTall;
  // Every style has a cap over the crown and the back; the styles differ in what it adds.
  const bool full = look.hairStyle == HairStyle::Long;
  // A full head of hair sits higher at the front, so the brows show under it.
  Part(head, "HairCap", MeshShape::Sphere, hair, {0.0f, (full ? 0.15f : 0.1f) * h, -0.08f * h},
       full ? Vector3{1.22f * h, 1.0f * tall * h, 1.06f * h}
            : Vector3{1.06f * h, 0.98f * tall * h, 1.03f * h});
  switch (look.hairStyle) {
    case HairStyle::Short:
      Part(head, "Fringe", MeshShape::Capsule, hair, {0.0f, 0.4f * h, 0.27f * h},
           {0.26f * h, 0.7f * h, 0.22f * h}, {-20.0f, 0.0f, 90.0f});
      break;
    case HairStyle::Long:
      // Down the back to the shoulders, and a lock either side that frames the face: from the
      // front the hair shows beside the cheeks and falls past the chin.
      Part(head, "HairLong", MeshShape::Capsule, hair, {0.0f, -0.34f * h, -0.2f * h},
           {1.06f * h, 1.35f * h, 0.52f * h});
      for (float side : {-1.0f, 1.0f}) {
        Part(head, side > 0.0f ? "RightLock" : "LeftLock", MeshShape::Capsule, hair,
             {0.5f * h * side, -0.3f * h, 0.02f * h}, {0.28f * h, 1.25f * h, 0.42f * h},
             {0.0f, 0.0f, 4.0f * side});
      }
      break;
    case HairStyle::Ponytail:
      Part(head, "Ponytail", MeshShape::Capsule, hair, {0.0f, 0.05f * h, -0.62f * h},
           {0.32f * h, 0.85f * h, 0.32f * h}, {-35.0f, 0.0f, 0.0f});
      Part(head, "HairTie", MeshShape::Sphere, look.trim, {0.0f, 0.3f * h, -0.5f * h},
           Vector3{0.2f * h});
      break;
    case HairStyle::Bun:
      Part(head, "Bun", MeshShape::Sphere, hair, {0.0f, 0.6f * h, -0.2f * h}, Vector3{0.45f * h});
      break;
    case HairStyle::Curly:
      Part(head, "Curls", MeshShape::Sphere, hair, {0.0f, 0.16f * h, -0.08f * h},
           {1.28f * h, 1.02f * tall * h, 1.2f * h});
      break;
  }
}

// The eye's size, a share of the head's: almond, wider than tall, since round ones read as a
// child's.
constexpr Vector3 kEye{0.21f, 0.17f, 0.12f};
// Degrees the brows' outer ends dip: level brows over a face seen from aside read as a frown.
constexpr float kBrowArch = 6.0f;

struct Face {
  std::array<engine::Ref<engine::Transform>, CharacterFace::kPartCount> parts;
};

Face BuildFace(SceneObject& head, float h, const CharacterLook& look) {
  const float r = 0.5f * h;
  Face face;
  const Color white{0.97f, 0.97f, 0.97f, 1.0f};
  for (float side : {-1.0f, 1.0f}) {
    const bool right = side > 0.0f;
    SceneObject& eye = Part(head, right ? "RightEye" : "LeftEye", MeshShape::Sphere, white,
                            OnFace(r, 0.33f * side, 0.04f, -0.03f * h), kEye * h);
    Part(eye, "Pupil", MeshShape::Sphere, look.eyes, {0.0f, -0.04f, 0.32f}, {0.6f, 0.72f, 0.6f});
    if (look.lashes > 0.0f) {
      // A line along the eye's top, in the eye's own units so it closes with the blink; its
      // outer end dips a little, as the brows' do.
      Part(eye, "Lashes", MeshShape::Box, Darker(look.hair, 0.35f), {0.05f * side, 0.44f, 0.3f},
           {1.08f, look.lashes / kEye.y, 0.4f}, {0.0f, 0.0f, -6.0f * side});
    }
    face.parts[right ? CharacterFace::kRightEye : CharacterFace::kLeftEye] = eye.transform();
    SceneObject& brow =
        Part(head, right ? "RightBrow" : "LeftBrow", MeshShape::Box, Darker(look.hair, 0.8f),
             OnFace(r, 0.33f * side, 0.36f, 0.0f), {look.browThickness * h, 0.25f * h, 0.05f * h},
             {0.0f, 0.0f, 90.0f - kBrowArch * side});
    face.parts[right ? CharacterFace::kRightBrow : CharacterFace::kLeftBrow] = brow.transform();
    Part(head, right ? "RightCheek" : "LeftCheek", MeshShape::Sphere, look.cheeks,
         OnFace(r, 0.54f * side, -0.26f, -0.04f * h), {0.15f * h, 0.09f * h, 0.07f * h});
    Part(head, right ? "RightEar" : "LeftEar", MeshShape::Sphere, look.skin,
         {0.98f * r * side, 0.0f, 0.0f}, {0.12f * h, 0.21f * h, 0.14f * h});
    SceneObject& corner = Part(head, right ? "MouthRight" : "MouthLeft", MeshShape::Box, look.mouth,
                               OnFace(r, 0.15f * side, -0.5f, -0.01f * h),
                               {0.04f * h, 0.09f * h, 0.04f * h}, {0.0f, 0.0f, 90.0f});
    face.parts[right ? CharacterFace::kMouthRight : CharacterFace::kMouthLeft] = corner.transform();
  }
  SceneObject& mouth =
      Part(head, "Mouth", MeshShape::Capsule, look.mouth, OnFace(r, 0.0f, -0.53f, -0.01f * h),
           {0.05f * h, 0.15f * h, 0.04f * h}, {0.0f, 0.0f, 90.0f});
  face.parts[CharacterFace::kMouth] = mouth.transform();
  if (look.jaw > 0.0f) {
    // Broadens the lower face, as a round chin alone reads as a child's or a woman's; it sits
    // behind the face's front, so only the cheeks' outline and the chin's line change.
    Part(head, "Jaw", MeshShape::Sphere, look.skin, {0.0f, -0.28f * h, -0.05f * h},
         {look.jaw * h, 0.6f * h, 0.7f * h});
  }
  Part(head, "Nose", MeshShape::Sphere, Darker(look.skin, 0.95f),
       OnFace(r, 0.0f, -0.16f, -0.02f * h), {0.1f * h, 0.13f * h, 0.1f * h});
  return face;
}

struct Arm {
  SceneObject* shoulder;
  SceneObject* elbow;
  SceneObject* hand;
  CharacterLimbs::Bone upper, lower;
};

// A mitten of a hand on the wrist joint, going on down the forearm's -y: a flat palm with the
// fingers together, and the thumb out on the inner side, turned towards the palm.
void BuildHand(SceneObject& wrist, float side, float size, Color skin) {
  const float s = size;
  Part(wrist, "Palm", MeshShape::RoundedBox, skin, {0.0f, -0.45f * s, 0.0f},
       {0.95f * s, 1.0f * s, 0.5f * s});
  Part(wrist, "Fingers", MeshShape::Capsule, skin, {0.0f, -1.05f * s, 0.05f * s},
       {0.9f * s, 0.75f * s, 0.42f * s});
  Part(wrist, "Thumb", MeshShape::Capsule, skin, {-0.55f * s * side, -0.45f * s, 0.18f * s},
       {0.3f * s, 0.7f * s, 0.3f * s}, {25.0f, 0.0f, -35.0f * side});
}

// An arm hanging from its shoulder joint: both bones point down their joint's -y, and the rest
// turns fold it forward over the lap.
Arm BuildArm(SceneObject& hips, float side, const CharacterFigure& f, const CharacterLook& look) {
  const bool right = side > 0.0f;
  auto mirrored = [side](Vector3 turn) {
    return side > 0.0f ? turn : Vector3{turn.x, -turn.y, -turn.z};
  };
  Arm arm{};
  arm.shoulder = &Pivot(hips, right ? "RightShoulder" : "LeftShoulder",
                        {0.5f * f.shoulderWidth * side, f.torsoHeight - f.shoulderDrop, 0.0f});
  arm.shoulder->transform().SetLocalRotation(engine::Euler(mirrored(f.shoulderRest)));
  const Vector3 thick{f.armThickness};
  SceneObject& upper = Part(*arm.shoulder, "UpperArm", MeshShape::Capsule, look.outfit,
                            {0.0f, -0.5f * f.upperArm, 0.0f}, {thick.x, f.upperArm, thick.z});
  arm.elbow = &Pivot(*arm.shoulder, right ? "RightElbow" : "LeftElbow", {0.0f, -f.upperArm, 0.0f});
  arm.elbow->transform().SetLocalRotation(engine::Euler(mirrored(f.elbowRest)));
  SceneObject& lower =
      Part(*arm.elbow, "Forearm", MeshShape::Capsule, look.skin, {0.0f, -0.5f * f.forearm, 0.0f},
           {0.85f * thick.x, f.forearm, 0.85f * thick.z});
  Part(*arm.elbow, "Cuff", MeshShape::Cylinder, look.trim, {0.0f, -0.08f, 0.0f},
       {1.1f * thick.x, 0.12f, 1.1f * thick.z});
  arm.hand = &Pivot(*arm.elbow, right ? "RightHand" : "LeftHand", {0.0f, -f.forearm, 0.0f});
  BuildHand(*arm.hand, side, f.handSize, look.skin);
  arm.upper = {upper.transform(), arm.elbow->transform()};
  arm.lower = {lower.transform(), arm.hand->transform()};
  return arm;
}

// The belt sits on the lap, wherever the torso starts.
constexpr float kBeltAboveSeat = 0.35f;

void BuildLegs(SceneObject& figure, const CharacterFigure& f, const CharacterLook& look) {
  const float seat = 0.5f * f.legThickness;
  for (float side : {-1.0f, 1.0f}) {
    const bool right = side > 0.0f;
    const float x = 0.25f * f.torsoWidth * side;
    Part(figure, right ? "RightThigh" : "LeftThigh", MeshShape::Capsule, look.legs,
         {x, seat, 0.5f * f.thigh}, {f.legThickness, f.thigh + f.legThickness, f.legThickness},
         {90.0f, 0.0f, 0.0f});
    Part(figure, right ? "RightShin" : "LeftShin", MeshShape::Capsule, look.legs,
         {x, seat - 0.5f * f.shin, f.thigh},
         {0.9f * f.legThickness, f.shin, 0.9f * f.legThickness});
    Part(figure, right ? "RightShoe" : "LeftShoe", MeshShape::RoundedBox, look.shoes,
         {x, seat - f.shin, f.thigh + 0.08f},
         {1.1f * f.legThickness, 0.18f, 1.6f * f.legThickness});
  }
}

// Spreads the blink seeds of different characters: the same template blinks alike every run.
std::uint64_t SeedOf(const std::string& name) {
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The idle loop comes first: the animator starts on it and returns to it after each reaction.
engine::Animator& AddAnimator(SceneObject& root, const CharacterMotion& motion) {
  auto& animator = root.AddComponent<engine::Animator>();
  for (const PoseClip& clip : motion.clips) animator.clips.push_back({clip.name, clip.length});
  return animator;
}

}  // namespace

SceneObject& BuildCharacterTemplate(std::string name, const CharacterLook& look,
                                    const CharacterFigure& f, const CharacterMotion& motion) {
  const std::uint64_t seed = SeedOf(name);
  SceneObject& root = engine::CreateTemplate(std::move(name));
  SceneObject& figure = Pivot(root, "Figure", Vector3{0.0f});
  figure.transform().SetLocalScale(Vector3{look.scale});
  BuildLegs(figure, f, look);

  SceneObject& hips = Pivot(figure, "Hips", {0.0f, f.hipHeight, 0.0f});
  Part(hips, "Torso", MeshShape::RoundedBox, look.outfit, {0.0f, 0.5f * f.torsoHeight, 0.0f},
       {f.torsoWidth, f.torsoHeight, f.torsoDepth});
  Part(hips, "Belt", MeshShape::RoundedBox, look.trim, {0.0f, kBeltAboveSeat - f.hipHeight, 0.0f},
       {1.03f * f.torsoWidth, 0.12f, 1.03f * f.torsoDepth});
  Part(hips, "Collar", MeshShape::Cylinder, look.trim, {0.0f, f.torsoHeight, 0.0f},
       {0.5f * f.torsoWidth, 0.1f, 0.75f * f.torsoDepth});
  const float h = f.headSize;
  const float headY = f.torsoHeight + f.neckLength + 0.5f * h;
  // From inside the collar up into the head, so no gap shows as the head turns.
  const float neckBottom = f.torsoHeight - 0.05f;
  Part(hips, "Neck", MeshShape::Cylinder, look.skin, {0.0f, 0.5f * (neckBottom + headY), 0.0f},
       {0.42f * h, headY - neckBottom, 0.4f * h});
  SceneObject& head = Pivot(hips, "Head", {0.0f, headY, 0.0f});
  Part(head, "Skull", MeshShape::Sphere, look.skin, Vector3{0.0f}, {h, kSkullTall * h, h});
  const Face face = BuildFace(head, h, look);
  Hair(head, h, look);
  const Arm left = BuildArm(hips, -1.0f, f, look);
  const Arm right = BuildArm(hips, 1.0f, f, look);

  // The reach target waits where the hand rests, so a reach starts without a jump.
  SceneObject& reachTarget = Pivot(root, "RightHandTarget", Vector3{0.0f});
  reachTarget.transform().SetPosition(right.hand->transform().position());

  engine::Animator& animator = AddAnimator(root, motion);
  // The pose goes before the rig: the rig bends the arm from wherever the pose has put it.
  auto& pose = root.AddComponent<CharacterPose>();
  pose.anim = animator;
  pose.motion = &motion;
  auto joint = [&](PoseJoint j, SceneObject& o) {
    pose.joints[static_cast<std::size_t>(j)] = o.transform();
  };
  joint(PoseJoint::Body, hips);
  joint(PoseJoint::Head, head);
  joint(PoseJoint::LeftShoulder, *left.shoulder);
  joint(PoseJoint::LeftElbow, *left.elbow);
  joint(PoseJoint::RightShoulder, *right.shoulder);
  joint(PoseJoint::RightElbow, *right.elbow);
  auto& rig = root.AddComponent<engine::Rig>();
  rig.shoulder = right.shoulder->transform();
  rig.elbow = right.elbow->transform();
  rig.hand = right.hand->transform();
  rig.target = reachTarget.transform();
  rig.hintDirection = f.elbowHint;
  rig.maxStretch = motion.reachStretch;
  pose.rig = rig;
  auto& limbs = root.AddComponent<CharacterLimbs>();
  limbs.bones = {left.upper, left.lower, right.upper, right.lower};
  auto& faceParts = root.AddComponent<CharacterFace>();
  faceParts.anim = animator;
  faceParts.parts = face.parts;
  faceParts.motion = &motion;
  faceParts.blinkSeed = seed;
  faceParts.headSize = h;
  auto& character = root.AddComponent<Character>();
  character.anim = animator;
  character.rig = rig;
  character.ikTarget = reachTarget.transform();
  return root;
}
