#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "game/presentation/character_motion.h"

enum class HairStyle : std::uint8_t { Short, Long, Ponytail, Bun, Curly };

std::optional<HairStyle> HairStyleFromName(std::string_view name);

// How a character looks: the few parameters its model is made from.
struct CharacterLook {
  engine::Color skin;
  engine::Color hair;
  engine::Color outfit;
  engine::Color trim;
  engine::Color legs;
  engine::Color shoes;
  engine::Color eyes;
  engine::Color mouth;
  engine::Color cheeks;
  HairStyle hairStyle = HairStyle::Short;
  // The brows' height and the upper lashes' thickness (0: none), shares of the head's size.
  float browThickness = 0.06f;
  float lashes = 0.0f;
  float jaw = 0.0f;    // the width of a squared jaw, a share of the head's (0: a round chin)
  float scale = 1.0f;  // of the whole figure, about the seat
};

// Builds the template of a seated character, facing +z (towards the table), its seat at the
// origin: legs, a torso, a head with a face (eyes that blink, brows and a mouth that show the
// mood) and hair, and two arms of an upper arm, a forearm and a hand. The joints are the
// children "Hips", "Head", "LeftShoulder", "LeftElbow", "LeftHand" and the same on the right.
// On the root: an Animator with `motion`'s clips (the idle loop first, then the reactions
// "happy0".."happy3" and "angry0".."angry3"), a CharacterPose playing them, a Rig reaching the
// right hand for the child "RightHandTarget" (which rests where the hand does), the limbs' and
// face's painters, and a Character that ties them together. `motion` must outlive the template
// and its copies (it is the content store's).
engine::SceneObject& BuildCharacterTemplate(std::string name, const CharacterLook& look,
                                            const CharacterFigure& figure,
                                            const CharacterMotion& motion);
