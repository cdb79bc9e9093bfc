#pragma once

// The player's settings, kept in the preferences: the sound and the vibration, read by what plays
// them, and the text size, read by the interface. Below every other part of the game, so that
// what reads a setting needs nothing of the screens that change it.
#include <optional>

namespace player_settings {

inline constexpr const char* kSoundKey = "Sound";
inline constexpr const char* kVibrationKey = "Vibration";
inline constexpr const char* kTextSizeKey = "TextSize";
inline constexpr const char* kLanguageKey = "Language";

// Both on until the player turns them off.
bool Sound();
void SetSound(bool on);
bool Vibration();
void SetVibration(bool on);

// The stored text size, 0 normal, 1 large, 2 larger; anything else reads as normal.
int TextSize();
// Stored only when it changes: true when it did (the caller saves).
bool SetTextSize(int size);

// The language the player chose, as its mark (LanguageMark); nothing until one is chosen, and
// the system's language is spoken.
std::optional<int> Language();
// Stored only when it changes: true when it did (the caller saves).
bool SetLanguage(int mark);

}  // namespace player_settings
