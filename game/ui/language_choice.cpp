/*
 * Picks an index into the language list, first by the player's stored mark, then by the system's
 * locale. Locales and language codes pass through the same normalising, so their spellings compare
 * equal. Index 0 is the fallback, also for an empty list, so callers check the size before
 * indexing.
 */
#include "game/ui/language_choice.h"

#include <string>

#include "game/settings/player_settings.h"

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "de_DE.UTF-8@euro" as "de-de", "pt-BR" as "pt-br": the language and region, in small letters.
std::string TagOf(std::string_view locale) {
  // With neither mark present `end` is npos, and substr keeps the whole locale.
  const std::size_t end = locale.find_first_of(".@");
  std::string tag;
  for (char c : locale.substr(0, end)) tag += c == '_' ? '-' : Lower(c);
  return tag;
}

std::string LanguagePart(std::string_view tag) {
  return std::string(tag.substr(0, tag.find('-')));
}

}  // namespace

std::size_t LanguageOfLocale(const std::vector<Language>& languages, std::string_view locale) {
  const std::string tag = TagOf(locale);
  if (tag.empty() || tag == "c" || tag == "posix") return 0;
  // The exact pass covers the whole list first: "pt_BR" finds "pt-BR" even when "pt" stands before
  // it.
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (TagOf(languages[i].code) == tag) return i;
  }
  const std::string language = LanguagePart(tag);
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (LanguagePart(TagOf(languages[i].code)) == language) return i;
  }
  return 0;
}

std::int32_t LanguageMark(std::string_view code) {
  // FNV-1a, kept to 31 bits so the mark is never negative.
  std::uint32_t hash = 2166136261u;
  for (char c : code) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

std::size_t StartingLanguage(const std::vector<Language>& languages, std::string_view locale) {
  if (const auto chosen = player_settings::Language()) {
    for (std::size_t i = 0; i < languages.size(); ++i) {
      // Marks are hashes and can't be turned back into codes, so each code is hashed and compared.
      if (LanguageMark(languages[i].code) == *chosen) return i;
    }
  }
  return LanguageOfLocale(languages, locale);
}
