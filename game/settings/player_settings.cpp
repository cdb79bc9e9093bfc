/*
 * Reads and writes the player's choices straight through engine::Prefs, holding no copy of them
 * here.
 */
#include "game/settings/player_settings.h"

#include "engine/core/prefs.h"

namespace player_settings {

bool Sound() {
  return engine::Prefs::GetInt(kSoundKey, 1) == 1;
}

void SetSound(bool on) {
  engine::Prefs::SetInt(kSoundKey, on ? 1 : 0);
}

bool Vibration() {
  return engine::Prefs::GetInt(kVibrationKey, 1) == 1;
}

void SetVibration(bool on) {
  engine::Prefs::SetInt(kVibrationKey, on ? 1 : 0);
}

int TextSize() {
  const int stored = engine::Prefs::GetInt(kTextSizeKey, 0);
  return stored >= 0 && stored <= 2 ? stored : 0;
}

bool SetTextSize(int size) {
  // Compares the raw stored value, not TextSize(): a stored 7 reads as 0, yet setting 0 still
  // writes.
  if (engine::Prefs::GetInt(kTextSizeKey, 0) == size) return false;
  engine::Prefs::SetInt(kTextSizeKey, size);
  return true;
}

std::optional<int> Language() {
  if (!engine::Prefs::HasKey(kLanguageKey)) return std::nullopt;
  return engine::Prefs::GetInt(kLanguageKey);
}

bool SetLanguage(int mark) {
  // With nothing stored the optional is empty and equals no mark, so even a first choice of 0 is
  // written.
  if (Language() == mark) return false;
  engine::Prefs::SetInt(kLanguageKey, mark);
  return true;
}

}  // namespace player_settings
