/*
 * Turns interface.json into style values and glyph pictures, or into a list of problems. Colours,
 * sizes, font sizes and screens come from tables that pair a JSON field name with a pointer to the
 * member it fills; InterfaceReader walks these tables and then the remaining fields through a
 * RecordReader. A problem does not stop that pass: messages pile up in the caller's error list,
 * and ReadInterfaceContent decides at the end by whether the list grew. Icon names are looked up
 * in the caller's table as the pictures are read.
 */
#include "game/levels/interface_content.h"

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/levels/content_reader.h"

using nlohmann::json;

namespace {

constexpr const char* kFile = "interface.json";
constexpr float kMaxLength = 1920.0f;  // the reference canvas's height
constexpr float kMaxSeconds = 10.0f;   // longer and a screen would seem stuck
// Used with both signs, so the rays may turn either way, at up to two full turns a second.
constexpr float kMaxDegreesPerSecond = 720.0f;
constexpr float kMaxFramesPerSecond = 60.0f;
constexpr std::int32_t kMinFontSize = 8;
constexpr std::int32_t kMaxFontSize = 400;
// Applies to each glyph list separately: 16 pictures pass, 17 are refused.
constexpr std::size_t kMaxGlyphList = 16;

using Style = InterfaceStyle;

// The pointer to member names a slot in any Colors object, so the table can be constant while Read
// applies it to the style it is filling.
struct ColorField {
  const char* name;
  engine::Color Style::Colors::*member;
};
// Read asks for these names and no others under "colors", so a new colour needs a row here before
// the file can set it.
constexpr ColorField kColors[] = {
    {"backdrop", &Style::Colors::backdrop},
    {"card", &Style::Colors::card},
    {"title", &Style::Colors::title},
    {"body", &Style::Colors::body},
    {"primaryButton", &Style::Colors::primaryButton},
    {"secondaryButton", &Style::Colors::secondaryButton},
    {"buttonText", &Style::Colors::buttonText},
    {"accent", &Style::Colors::accent},
    {"progressTrack", &Style::Colors::progressTrack},
    {"progressFill", &Style::Colors::progressFill},
    {"tutorialBox", &Style::Colors::tutorialBox},
    {"tutorialText", &Style::Colors::tutorialText},
    {"fade", &Style::Colors::fade},
    {"shadow", &Style::Colors::shadow},
    {"switchOn", &Style::Colors::switchOn},
    {"switchOff", &Style::Colors::switchOff},
    {"danger", &Style::Colors::danger},
    {"userTurn", &Style::Colors::userTurn},
    {"computerTurn", &Style::Colors::computerTurn},
};

// The bounds travel with the row because these floats are not all lengths: screenMaxAspect is held
// to 0.5 to 10 and largeTextScale to 1 to 3, while a length such as margin runs from 1 to
// kMaxLength.
struct SizeField {
  const char* name;
  float Style::Sizes::*member;
  float min, max;
};
constexpr SizeField kSizes[] = {
    {"unitsPerDp", &Style::Sizes::unitsPerDp, 0.5f, 20.0f},
    {"margin", &Style::Sizes::margin, 1.0f, kMaxLength},
    {"cornerRadius", &Style::Sizes::cornerRadius, 1.0f, kMaxLength},
    {"buttonWidth", &Style::Sizes::buttonWidth, 1.0f, kMaxLength},
    {"buttonHeight", &Style::Sizes::buttonHeight, 1.0f, kMaxLength},
    {"homeButtonSize", &Style::Sizes::homeButtonSize, 1.0f, kMaxLength},
    {"portraitSize", &Style::Sizes::portraitSize, 1.0f, kMaxLength},
    {"winnerPortraitSize", &Style::Sizes::winnerPortraitSize, 1.0f, kMaxLength},
    {"selectionCardWidth", &Style::Sizes::selectionCardWidth, 1.0f, kMaxLength},
    {"selectionCardHeight", &Style::Sizes::selectionCardHeight, 1.0f, kMaxLength},
    {"itemPictureSize", &Style::Sizes::itemPictureSize, 1.0f, kMaxLength},
    {"emojiSize", &Style::Sizes::emojiSize, 1.0f, kMaxLength},
    {"collectedCellSize", &Style::Sizes::collectedCellSize, 1.0f, kMaxLength},
    {"progressBarHeight", &Style::Sizes::progressBarHeight, 1.0f, kMaxLength},
    {"tutorialBoxWidth", &Style::Sizes::tutorialBoxWidth, 1.0f, kMaxLength},
    {"tutorialBoxHeight", &Style::Sizes::tutorialBoxHeight, 1.0f, kMaxLength},
    {"textBandHeight", &Style::Sizes::textBandHeight, 1.0f, kMaxLength},
    {"menuCardWidth", &Style::Sizes::menuCardWidth, 1.0f, kMaxLength},
    {"menuCardHeight", &Style::Sizes::menuCardHeight, 1.0f, kMaxLength},
    {"coinSize", &Style::Sizes::coinSize, 1.0f, kMaxLength},
    {"settingsRowHeight", &Style::Sizes::settingsRowHeight, 1.0f, kMaxLength},
    {"switchWidth", &Style::Sizes::switchWidth, 1.0f, kMaxLength},
    {"screenFitWidth", &Style::Sizes::screenFitWidth, 100.0f, kMaxLength},
    {"screenFitHeight", &Style::Sizes::screenFitHeight, 100.0f, kMaxLength},
    {"screenMaxAspect", &Style::Sizes::screenMaxAspect, 0.5f, 10.0f},
    {"largeTextScale", &Style::Sizes::largeTextScale, 1.0f, 3.0f},
    {"largerTextScale", &Style::Sizes::largerTextScale, 1.0f, 3.0f},
    {"shadowSoftness", &Style::Sizes::shadowSoftness, 0.0f, 200.0f},
    {"shadowDrop", &Style::Sizes::shadowDrop, 0.0f, 200.0f},
};

// A table apart from kSizes, since a pointer to an int member cannot stand in a column of pointers
// to float members. One range serves all rows, so they carry no bounds.
struct FontSizeField {
  const char* name;
  int Style::Sizes::*member;
};
constexpr FontSizeField kFontSizes[] = {
    {"titleFontSize", &Style::Sizes::titleFontSize},
    {"bodyFontSize", &Style::Sizes::bodyFontSize},
    {"buttonFontSize", &Style::Sizes::buttonFontSize},
    {"captionFontSize", &Style::Sizes::captionFontSize},
};

// Points at a whole PanelStyle rather than one value, because every screen is read with the same
// four fields.
struct ScreenField {
  const char* name;
  PanelStyle Style::Screens::*member;
};
constexpr ScreenField kScreens[] = {
    {"mainMenu", &Style::Screens::mainMenu}, {"selectGender", &Style::Screens::selectGender},
    {"ingame", &Style::Screens::ingame},     {"highlight", &Style::Screens::highlight},
    {"result", &Style::Screens::result},     {"settings", &Style::Screens::settings},
    {"pause", &Style::Screens::pause},
};

// Matches the exact lower-case words, so "Up" ends in the error. The field's name is passed in
// because a screen holds two directions, `from` and `hideTo`, and the message must tell them
// apart.
std::optional<UIPanel::Direction> ReadDirection(RecordReader& r, const char* field) {
  auto name = r.String(field);
  if (!name) return std::nullopt;
  if (*name == "up") return UIPanel::Direction::Up;
  if (*name == "down") return UIPanel::Direction::Down;
  if (*name == "left") return UIPanel::Direction::Left;
  if (*name == "right") return UIPanel::Direction::Right;
  r.Error(std::string(field) + " " + Quote(*name) + " must be up, down, left or right");
  return std::nullopt;
}

// Takes whatever names engine::EaseFromName knows, so a new ease needs no change here.
std::optional<engine::Ease> ReadEase(RecordReader& r) {
  auto name = r.String("ease");
  if (!name) return std::nullopt;
  std::optional<engine::Ease> ease = engine::EaseFromName(*name);
  if (!ease) r.Error("ease " + Quote(*name) + " is not an ease name");
  return ease;
}

// Holds the icon table and the error list by reference, so both must outlive it;
// ReadInterfaceContent needs it for one statement only.
class InterfaceReader {
 public:
  InterfaceReader(const IconTable& icons, std::vector<std::string>& errors)
      : icons_(icons), errors_(errors) {}

  // Gives no verdict of its own: after a problem `out` may be only partly filled, and the caller
  // must see whether the error list grew before using it.
  void Read(const json& root, InterfaceContent& out) {
    RecordReader r(kFile, root, errors_);
    Style& style = out.style;
    r.Nested("colors", [&](RecordReader& colors) {
      // For the row "card" this amounts to Put(style.colors.card, colors.Color("card")).
      for (const ColorField& f : kColors) Put(style.colors.*f.member, colors.Color(f.name));
    });
    r.Nested("sizes", [&](RecordReader& sizes) {
      for (const SizeField& f : kSizes) {
        Put(style.sizes.*f.member, sizes.Float(f.name, f.min, f.max));
      }
      for (const FontSizeField& f : kFontSizes) {
        Put(style.sizes.*f.member, sizes.Int(f.name, kMinFontSize, kMaxFontSize));
      }
    });
    r.Nested("screens", [&](RecordReader& screens) {
      for (const ScreenField& f : kScreens) {
        // Must stay a reference: the lambda below writes through it into `style`, and a copy would
        // lose all four values.
        PanelStyle& panel = style.screens.*f.member;
        screens.Nested(f.name, [&](RecordReader& screen) {
          Put(panel.from, ReadDirection(screen, "from"));
          Put(panel.hideTo, ReadDirection(screen, "hideTo"));
          Put(panel.transitionTime, screen.Float("transitionTime", 0.0f, kMaxSeconds));
          Put(panel.ease, ReadEase(screen));
        });
      }
    });
    r.Nested("buttons", [&](RecordReader& buttons) {
      Put(style.buttons.pressedTint, buttons.Color("pressedTint"));
      Put(style.buttons.disabledTint, buttons.Color("disabledTint"));
      Put(style.buttons.pressedScale, buttons.Float("pressedScale", 0.5f, 1.0f));
      Put(style.buttons.pressSeconds, buttons.Float("pressSeconds", 0.0f, 1.0f));
    });
    r.Nested("entrance", [&](RecordReader& entrance) {
      Put(style.entrance.transitionTime, entrance.Float("transitionTime", 0.0f, kMaxSeconds));
      Put(style.entrance.ease, ReadEase(entrance));
    });
    Put(style.entranceBranchTime, r.Float("entranceBranchTime", 0.0f, kMaxSeconds));
    Put(style.raysDegreesPerSecond,
        r.Float("raysDegreesPerSecond", -kMaxDegreesPerSecond, kMaxDegreesPerSecond));
    // The lower bound of 1 keeps out 0, a rate at which no frame would follow another.
    Put(style.sparkleFramesPerSecond, r.Float("sparkleFramesPerSecond", 1.0f, kMaxFramesPerSecond));
    Put(style.finalTutorialSeconds, r.Float("finalTutorialSeconds", 0.0f, kMaxSeconds));
    r.Nested("labels", [&](RecordReader& labels) {
      // Each wording carries its own JSON key, so no table of names is needed. The language files
      // are read by the same list, which keeps a label's key the same there as here.
      for (const auto member : kLabelWordings) {
        Wording& wording = style.labels.*member;
        Put(wording.text, labels.String(wording.key));
      }
      // Has to follow the loop, which fills theirTurn. Empty text is passed over, so the
      // placeholder is demanded only of wording that is there.
      if (!style.labels.theirTurn.text.empty() &&
          style.labels.theirTurn.text.find(kNamePlaceholder) == std::string::npos) {
        labels.Error(std::string("theirTurn must hold ") + kNamePlaceholder +
                     ", where the computer's character is named");
      }
    });
    r.Nested("glyphs", [&](RecordReader& glyphs) {
      // The lists are assigned outright, where a single glyph goes through Put: Pictures returns a
      // plain vector, empty on failure, and not an optional.
      out.glyphs.happyEmojis = Pictures(glyphs, "happyEmojis");
      out.glyphs.sadEmojis = Pictures(glyphs, "sadEmojis");
      out.glyphs.sparkleFrames = Pictures(glyphs, "sparkleFrames");
      glyphs.Nested("rays", [&](RecordReader& p) { Put(out.glyphs.rays, ReadPicture(p, icons_)); });
      glyphs.Nested("coin", [&](RecordReader& p) { Put(out.glyphs.coin, ReadPicture(p, icons_)); });
      glyphs.Nested("home", [&](RecordReader& p) { Put(out.glyphs.home, ReadPicture(p, icons_)); });
      glyphs.Nested("play", [&](RecordReader& p) { Put(out.glyphs.play, ReadPicture(p, icons_)); });
      // The member has a longer name than the field because `continue` is a C++ keyword.
      glyphs.Nested("continue", [&](RecordReader& p) {
        Put(out.glyphs.continueMatch, ReadPicture(p, icons_));
      });
      glyphs.Nested("retry",
                    [&](RecordReader& p) { Put(out.glyphs.retry, ReadPicture(p, icons_)); });
      glyphs.Nested("settings",
                    [&](RecordReader& p) { Put(out.glyphs.settings, ReadPicture(p, icons_)); });
      glyphs.Nested("close",
                    [&](RecordReader& p) { Put(out.glyphs.close, ReadPicture(p, icons_)); });
    });
    // Comes after the last read from `r`, since the call takes no list of names and can only go by
    // the fields already asked for.
    r.RejectUnknownFields();
  }

 private:
  // Keeps the entries that read well and skips the others, so after an error a picture's place in
  // the result may differ from its place in the file.
  std::vector<IconPicture> Pictures(RecordReader& parent, const char* field) {
    const json* list = parent.List(field);
    if (!list) return {};
    if (list->empty()) parent.Error(std::string(field) + " is empty; it needs at least 1 sprite");
    // Refused before any entry is read, so an overlong list gives one message and not one for each
    // bad entry.
    if (list->size() > kMaxGlyphList) {
      parent.Error(std::string(field) + " has " + std::to_string(list->size()) +
                   " entries; it takes at most " + std::to_string(kMaxGlyphList));
      return {};
    }
    std::vector<IconPicture> pictures;
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Each entry gets a reader of its own with its index, counted from 0, in the path: a problem
      // in the third happy emoji is reported under happyEmojis[2].
      RecordReader sprite(parent.PathOf(field) + "[" + std::to_string(i) + "]", (*list)[i],
                          errors_);
      auto picture = ReadPicture(sprite, icons_);
      // Runs even when ReadPicture gave nothing, so a misspelt field name is reported beside the
      // missing field it causes.
      sprite.RejectUnknownFields();
      if (picture) pictures.push_back(*picture);
    }
    return pictures;
  }

  const IconTable& icons_;
  std::vector<std::string>& errors_;
};

}  // namespace

std::optional<InterfaceContent> ReadInterfaceContent(const std::filesystem::path& folder,
                                                     const IconTable& icons,
                                                     std::vector<std::string>& errors) {
  json root;
  if (!ReadContentFile(folder, kFile, "", "", root, errors)) return std::nullopt;
  // The caller's list may already hold problems from other content, so growth is what counts, not
  // emptiness: 3 errors before and 3 after is a success, 3 before and 4 after a failure.
  const std::size_t errorsAtStart = errors.size();
  InterfaceContent content;
  InterfaceReader(icons, errors).Read(root, content);
  if (errors.size() != errorsAtStart) return std::nullopt;
  return content;
}
