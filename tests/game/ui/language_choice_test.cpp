/*
 * Checks that a locale string is turned into an index into a language list, and that the language
 * codes give distinct, non-negative marks.
 */
#include "game/ui/language_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// English sits at index 0; no names are filled in, as the checks read codes alone.
std::vector<Language> Languages() {
  std::vector<Language> languages;
  for (const char* code : {"en", "de", "es", "fr", "pt-BR"}) languages.push_back({code, {}});
  return languages;
}

TEST(LanguageOfLocale, FindsTheLanguageOfEachWayALocaleIsWritten) {
  // Region, encoding and letter case do not matter where the language has one entry: "FR_fr" gives
  // "fr", and "pt_PT.UTF-8" gives "pt-BR". Unlisted or malformed locales give "en".
  const struct {
    const char* locale;
    const char* spoken;
  } cases[] = {
      {"de_DE.UTF-8", "de"},
      {"de_AT", "de"},
      {"de", "de"},
      {"de-CH", "de"},
      {"de_DE@euro", "de"},
      {"fr_CA.utf8", "fr"},
      {"FR_fr", "fr"},
      {"es_MX.UTF-8", "es"},
      {"es-419", "es"},
      {"pt_BR.UTF-8", "pt-BR"},
      {"pt-BR", "pt-BR"},
      {"pt", "pt-BR"},
      {"pt_PT.UTF-8", "pt-BR"},
      {"en_US.UTF-8", "en"},
      {"C", "en"},
      {"C.UTF-8", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"ja_JP.UTF-8", "en"},
      {"d", "en"},
      {"_", "en"},
      {".", "en"},
  };
  const std::vector<Language> languages = Languages();
  for (const auto& c : cases) {
    EXPECT_EQ(languages[LanguageOfLocale(languages, c.locale)].code, c.spoken)
        << "locale \"" << c.locale << "\"";
  }
}

TEST(LanguageOfLocale, IsEnglishWithoutLanguages) {
  // Here 0 is no valid index, so a caller with an empty list must not look it up.
  EXPECT_EQ(LanguageOfLocale({}, "de_DE"), 0u);
}

TEST(LanguageMark, TellsTheLanguagesApartAndIsNeverNegative) {
  std::vector<std::int32_t> marks;
  for (const Language& l : Languages()) {
    marks.push_back(LanguageMark(l.code));
    EXPECT_GE(marks.back(), 0);
  }
  // Sorting brings equal marks together, so one pass over neighbours finds any duplicate.
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(std::adjacent_find(marks.begin(), marks.end()), marks.end());
}

}  // namespace
