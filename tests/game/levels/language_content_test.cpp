// The language files: each checked against the English, and every letter they use in the font.
#include "game/levels/language_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/atlas/raster_face.h"
#include "engine/ui/font.h"
#include "game/levels/content_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped content is read in place; the test that breaks a file works on a copy in a temporary
// folder.
const fs::path kShipped = TILETABLE_CONTENT_DIR;

// Every line ends in a newline, the last one too, so a test can compare the whole list of errors
// with one string and a failure prints them all.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// A small English to check against: each label says its key, the turn names the computer.
InterfaceStyle::Labels SmallEnglish() {
  // The keys serve as texts without placeholders. The turn's text is set after the loop, which
  // would otherwise overwrite it, and is the one label here with a placeholder to check.
  InterfaceStyle::Labels english;
  for (const auto member : kLabelWordings) (english.*member).text = (english.*member).key;
  english.theirTurn.text = "{name}'s turn";
  return english;
}

// These two ids are the ones a language file's items must match: leaving one out or adding another
// is an error in the cases below.
const ItemWordings kItems = {{"a", {"Apple", "You got an apple!"}},
                             {"b", {"Book", "Read all about it!"}}};

// Holds a sound German file as JSON in memory. A test changes `german` if it wants to, then calls
// Read, which writes it to disk and checks it against the small English, leaving any complaints in
// `errors`.
class LanguageFileTest : public ::testing::Test {
 protected:
  LanguageFileTest() {
    // The labels are built from the English keys, so the file stays complete when a label is
    // added. These texts have no placeholder, so theirTurn then gets one that has {name}, as its
    // English does.
    json labels;
    for (const auto member : kLabelWordings) {
      labels[(english.*member).key] = std::string("de ") + (english.*member).key;
    }
    labels["theirTurn"] = "{name} ist dran";
    german = {{"language", "de"},
              {"labels", labels},
              {"items",
               {{"a", {{"tileName", "Apfel"}, {"tileUnlockStatement", "Ein Apfel!"}}},
                {"b", {{"tileName", "Buch"}, {"tileUnlockStatement", "Lies alles!"}}}}}};
  }

  // Puts `german` on disk under the given name and reads the languages folder back. A second call
  // with the same name replaces the file, but a file written under another name stays in the
  // folder.
  std::vector<LanguageContent> Read(const std::string& file = "de.json") {
    fs::create_directories(temp.path() / "languages");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before ReadLanguages opens it.
    std::ofstream(temp.path() / "languages" / file, std::ios::binary) << german.dump(2);
    // Cleared so that `errors` holds the messages of this call alone, however often a test reads.
    errors.clear();
    // The 12 is the longest tile name allowed, in characters: 'Apfelbäumchen' has 13 and is
    // refused below.
    return ReadLanguages(temp.path(), english, kItems, 12, errors);
  }

  support::TempFolder temp;
  // Set by its initializer, so it is filled before the constructor's body takes the label keys
  // from it.
  InterfaceStyle::Labels english = SmallEnglish();
  json german;
  std::vector<std::string> errors;
};

TEST_F(LanguageFileTest, ASoundFileGivesEveryLabelAndItem) {
  const auto languages = Read();
  // Checked first, so that a refused file shows its messages and not just a wrong number of
  // languages.
  ASSERT_EQ(Joined(errors), "");
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].code, "de");
  EXPECT_EQ(languages[0].labels.play.text, "de play");
  EXPECT_EQ(languages[0].labels.theirTurn.text, "{name} ist dran");
  EXPECT_EQ(languages[0].items.at("b").tileName, "Buch");
}

TEST_F(LanguageFileTest, EachProblemIsRefusedNamingFileRecordAndField) {
  // One change to the sound file, and the text that must appear among the errors it causes.
  struct Case {
    const char* expected;
    std::function<void(json&)> breakIt;
  };
  const Case cases[] = {
      {"languages/de.json: labels: play is missing", [](json& j) { j["labels"].erase("play"); }},
      {"languages/de.json: labels: unknown field 'plays'",
       [](json& j) { j["labels"]["plays"] = "Spielt"; }},
      {"languages/de.json: labels: retry is empty", [](json& j) { j["labels"]["retry"] = ""; }},
      {"languages/de.json: labels: theirTurn has placeholders none, the English {name}",
       [](json& j) { j["labels"]["theirTurn"] = "Mia ist dran"; }},
      {"languages/de.json: labels: play has placeholders {name}, the English none",
       [](json& j) { j["labels"]["play"] = "{name} spielt"; }},
      {"languages/de.json: labels: theirTurn has placeholders {nom}, the English {name}",
       [](json& j) { j["labels"]["theirTurn"] = "Au tour de {nom}"; }},
      {"languages/de.json: items: b is missing", [](json& j) { j["items"].erase("b"); }},
      {"languages/de.json: items: unknown field 'z'",
       [](json& j) { j["items"]["z"] = j["items"]["a"]; }},
      {"languages/de.json: items.a: tileUnlockStatement is missing",
       [](json& j) { j["items"]["a"].erase("tileUnlockStatement"); }},
      {"languages/de.json: items.a: unknown field 'colour'",
       [](json& j) { j["items"]["a"]["colour"] = "red"; }},
      {"languages/de.json: items.a: tileName 'Apfelbäumchen' is longer than 12 characters",
       [](json& j) { j["items"]["a"]["tileName"] = "Apfelbäumchen"; }},
      {"languages/de.json: language 'fr' is not 'de', the file's name",
       [](json& j) { j["language"] = "fr"; }},
      {"languages/de.json: labels is missing", [](json& j) { j.erase("labels"); }},
      {"languages/de.json: unknown field 'region'", [](json& j) { j["region"] = "AT"; }},
  };
  // Each case starts again from this copy. Without it the changes would add up, and a later case
  // could be refused for an earlier one's fault.
  const json sound = german;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    german = sound;
    c.breakIt(german);
    // Read has to run before the next line, as it is what fills `errors`. One bad field is enough
    // to lose the whole language.
    EXPECT_TRUE(Read().empty());
    EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors);
  }
}

// A name of twelve letters is twelve characters however many bytes its letters take.
TEST_F(LanguageFileTest, ANamesLengthCountsLettersNotBytes) {
  // A limit counted in bytes would refuse this name, 14 being over 12, so the file loads only if
  // the two-byte letters count as one each.
  german["items"]["a"]["tileName"] = "Äpfelbäumeü";  // 11 letters, 14 bytes
  EXPECT_EQ(Read().size(), 1u) << Joined(errors);
}

TEST_F(LanguageFileTest, TheFileNameMustBeALanguageCodeAndNotTheContentsOwn) {
  // The field is changed together with the file's name, so that a mismatch between the two is not
  // what gets the file refused.
  german["language"] = "en";
  EXPECT_TRUE(Read("en.json").empty());
  EXPECT_NE(Joined(errors).find("languages/en.json: 'en' is the language of the content's own"),
            std::string::npos)
      << Joined(errors);
  // Read would leave this file in the folder, and the next result could then not be put down to
  // german.json alone.
  fs::remove(temp.path() / "languages" / "en.json");
  german["language"] = "german";
  EXPECT_TRUE(Read("german.json").empty());
  EXPECT_NE(Joined(errors).find("languages/german.json: the name 'german' is no language code"),
            std::string::npos)
      << Joined(errors);
}

TEST_F(LanguageFileTest, TextThatIsNoJsonIsNamedWithItsFile) {
  fs::create_directories(temp.path() / "languages");
  // Written by hand, since Read can only write well-formed JSON. The text breaks off after its
  // first field.
  std::ofstream(temp.path() / "languages" / "de.json") << "{ \"language\": \"de\", ";
  errors.clear();
  EXPECT_TRUE(ReadLanguages(temp.path(), english, kItems, 12, errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the file's path.
  EXPECT_EQ(errors[0].rfind("languages/de.json", 0), 0u) << errors[0];
}

TEST(Placeholders, AreTheBracedWordsOnceEach) {
  // Three braced words give two entries, because {name} is listed once however often it appears.
  EXPECT_EQ(PlaceholdersOf("{name} and {name} at {time}"),
            (std::vector<std::string>{"{name}", "{time}"}));
  EXPECT_TRUE(PlaceholdersOf("no braces, or one { left open").empty());
}

class ShippedLanguagesTest : public support::EngineTest {};

// A bad language file stops the whole content, as any content file does.
TEST_F(ShippedLanguagesTest, ABadFileStopsTheContentNamingIt) {
  support::TempFolder temp;
  // The copy has to be recursive to bring along subfolders such as languages.
  fs::copy(kShipped, temp.path(), fs::copy_options::recursive);
  // The input stream is gone by the end of this statement, so the same path can be opened for
  // writing below.
  json french = json::parse(std::ifstream(temp.path() / "languages" / "fr.json"));
  french["labels"].erase("claim");
  std::ofstream(temp.path() / "languages" / "fr.json") << french.dump();
  std::vector<std::string> errors;
  EXPECT_FALSE(ContentStore::Load(temp.path(), errors));
  // The whole text is compared, so one missing label must give exactly one error and no others in
  // its wake.
  EXPECT_EQ(Joined(errors), "languages/fr.json: labels: claim is missing\n");
}

TEST_F(ShippedLanguagesTest, FiveLanguagesLoadEnglishFirst) {
  std::vector<std::string> errors;
  const auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  std::vector<std::string> codes;
  for (const Language& l : store->languages()) codes.push_back(l.code);
  // The order matters: a language's place in this list is the index that In takes, with English at
  // 0 and German at 1.
  EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "es", "fr", "pt-BR"}));
  EXPECT_EQ(store->languages()[0].labels.play.text, store->interface().labels.play.text);
  const TileData& coffee = *store->FindItem("kitchen-coffee");
  ASSERT_EQ(coffee.languages.size(), 5u);
  EXPECT_EQ(coffee.In(0).tileName, "Coffee");
  EXPECT_EQ(coffee.In(1).tileName, "Kaffee");
  // The name's sprite belongs to the language as well as the text.
  EXPECT_NE(coffee.In(1).tileNameSprite, coffee.In(0).tileNameSprite);
  EXPECT_EQ(coffee.In(99).tileName, "Coffee");  // past the languages: the English
}

// What the app says before the content loads is read from the files of the locale's language.
TEST(LabelForLocale, IsTheLocalesLanguageOrNothing) {
  // The territory and encoding are no part of the match: de_DE.UTF-8 finds the German text, and
  // the locale C gets the English.
  EXPECT_EQ(ReadLabelForLocale(kShipped, "de_DE.UTF-8", "folderInUse").value_or(""),
            "Ein anderes Tiletable nutzt gerade {folder}. Schließ es zuerst.");
  EXPECT_EQ(ReadLabelForLocale(kShipped, "C", "folderInUse").value_or(""),
            "Another Tiletable is using {folder}; close it first.");
  // A key that no file knows gives no value at all, and so does a language file that cannot be
  // parsed, as below; the caller has to be ready for that.
  EXPECT_FALSE(ReadLabelForLocale(kShipped, "fr_FR", "noSuchLabel"));
  support::TempFolder temp;
  fs::create_directories(temp.path() / "languages");
  std::ofstream(temp.path() / "languages" / "fr.json") << "{ \"labels\": ";
  EXPECT_FALSE(ReadLabelForLocale(temp.path(), "fr_FR", "folderInUse"));
  EXPECT_FALSE(ReadLabelForLocale(temp.path(), "en_US", "folderInUse"));  // no interface.json
}

// Each UTF-8 character of `text` as a code point.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
  // Expects well-formed UTF-8. For example ß is the bytes C3 9F: the lead gives 3, and 3 shifted
  // by six bits with 1F added is DF, its code point.
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: below 80 hex one byte, below E0 two, below F0 three,
    // otherwise four.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead's own bits and drops its length mark: 1F for two bytes, 0F for
    // three, 07 for four.
    std::uint32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    // The second condition keeps a character cut off at the end from reading past the text.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

// Every letter of every text in every language is drawn by the face the interface writes with.
TEST_F(ShippedLanguagesTest, TheTextFaceDrawsEveryCharacterOfEveryLanguage) {
  std::vector<std::string> errors;
  const auto store = ContentStore::Load(kShipped, errors);
  ASSERT_TRUE(store) << Joined(errors);
  engine::RasterFace face(engine::FindTextFontFile(), 48, false);
  ASSERT_TRUE(face.valid());
  std::size_t drawn = 0;
  // Tries each character alone, to name the one that is missing, then the whole text as a line.
  // The checks are EXPECTs, so one run reports every gap in every language.
  auto check = [&](const std::string& language, const std::string& key, const std::string& text) {
    for (const std::uint32_t cp : CodePoints(text)) {
      engine::Coverage glyph;
      EXPECT_TRUE(face.HasGlyph(cp) && face.RenderGlyph(cp, glyph))
          << language << ": " << key << ": the face has no U+" << std::hex << std::uppercase << cp
          << std::dec << " in \"" << text << "\"";
      // Counts the characters looked at, repeats included, whether or not the face has them.
      ++drawn;
    }
    // Ink is asked of the whole line and not of each character, since a space may rightly leave
    // none. An empty text, which gives the loop above no turns, is looked at here too.
    engine::Coverage line;
    EXPECT_TRUE(face.RenderLine(text, line) && !line.empty())
        << language << ": " << key << ": \"" << text << "\" draws nothing";
  };
  // The same n picks the language's labels here and each item's wording through In below, so both
  // must keep one order.
  for (std::size_t n = 0; n < store->languages().size(); ++n) {
    const Language& language = store->languages()[n];
    for (const auto member : kLabelWordings) {
      check(language.code, (language.labels.*member).key, (language.labels.*member).text);
    }
    for (const auto& [id, character] : store->characters()) {
      // A character has one name for all languages, so the same text is checked again under each
      // code.
      check(language.code, "characters." + id, character->name);
    }
    for (const LevelData* level : store->levels()) {
      // The list holds pointers, so the two vectors are not copied.
      for (const auto* items : {&level->playerSprites, &level->enemySprites}) {
        for (const TileData* item : *items) {
          const std::string key = "items." + std::string(store->IdOf(item));
          check(language.code, key + ".tileName", item->In(n).tileName);
          check(language.code, key + ".tileUnlockStatement", item->In(n).tileUnlockStatement);
        }
      }
    }
  }
  // Without this the test would also pass if the loops found next to nothing to check.
  EXPECT_GT(drawn, 10000u);
}

}  // namespace
