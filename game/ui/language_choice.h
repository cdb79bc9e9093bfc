#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ui/interface_style.h"

// Which of the game's languages to speak. The platform tells the system's language as a locale:
// "de_DE.UTF-8" or "fr_CA" on a desktop, "pt-BR" or "es" from a browser; empty, "C" and "POSIX"
// say none.

// The language of `locale` among `languages`: the one of its language and region, else the one of
// its language alone ("pt_PT" finds "pt-BR"), else the first (English).
std::size_t LanguageOfLocale(const std::vector<Language>& languages, std::string_view locale);

// How the player's choice is kept in the preferences, which hold numbers: a number made of the
// language's code, so a choice still names its language when languages are added or reordered.
std::int32_t LanguageMark(std::string_view code);

// The language to start in: the one the player chose, when the preferences hold a mark of one of
// `languages`; else the locale's. A mark of no language (a file edited by hand, a language
// taken out) falls back to the locale.
std::size_t StartingLanguage(const std::vector<Language>& languages, std::string_view locale);
