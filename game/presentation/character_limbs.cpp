#include "game/presentation/character_limbs.h"

#include "engine/math/vector.h"

void CharacterLimbs::LateUpdate() {
  for (const Bone& bone : bones) {
    engine::Transform* mesh = bone.mesh.get();
    const engine::Transform* next = bone.next.get();
    if (!mesh || !next) continue;
    const engine::Vector3 span = next->localPosition();
    mesh->SetLocalPosition(span * 0.5f);
    const engine::Vector3 size = mesh->localScale();
    mesh->SetLocalScale({size.x, engine::Magnitude(span), size.z});
  }
}
