#include "game/levels/character_content.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr const char* kFile = "animations.json";
constexpr float kMaxTurn = 360.0f;  // degrees of a key's joint
constexpr float kMaxLift = 1.0f;
constexpr float kMaxClipLength = 30.0f;
constexpr float kMinClipLength = 0.1f;

// The reactions the characters' animators must offer, after the idle loop.
constexpr const char* kIdle = "idle";
constexpr const char* kReactions[] = {"happy0", "happy1", "happy2", "happy3",
                                      "angry0", "angry1", "angry2", "angry3"};

bool SamePose(const PoseKey& a, const PoseKey& b) {
  return a.turn == b.turn && a.lift == b.lift;
}

bool AtRest(const PoseKey& key) {
  return SamePose(key, PoseKey{});
}

void ReadMotion(const std::string& where, const json& record, CharacterMotion& m,
                std::vector<std::string>& errors) {
  RecordReader r(where, record, errors);
  auto everyMin = r.Float("blinkEveryMin", 0.2f, 60.0f);
  auto everyMax = r.Float("blinkEveryMax", 0.2f, 60.0f);
  auto length = r.Float("blinkLength", 0.02f, 1.0f);
  auto speed = r.Float("glanceSpeed", 1.0f, 2000.0f);
  auto turn = r.Float("glanceTurn", 0.0f, 90.0f);
  auto down = r.Float("glanceDown", 0.0f, 80.0f);
  auto lean = r.Float("reachLean", 0.0f, 45.0f);
  // Past 1.3 an arm reads as a tube, not an arm; a tile beyond it comes to the hand.
  auto stretch = r.Float("reachStretch", 1.0f, 1.3f);
  r.RejectUnknownFields();
  if (everyMin && everyMax && *everyMax < *everyMin) {
    r.Error("blinkEveryMax is below blinkEveryMin");
  }
  if (length && everyMin && *length >= *everyMin) {
    r.Error("blinkLength must be shorter than blinkEveryMin, or the eyes never open");
  }
  if (!r.ok() || !everyMin || !everyMax || !length || !speed || !turn || !down || !lean ||
      !stretch) {
    return;
  }
  m.blinkEveryMin = *everyMin;
  m.blinkEveryMax = *everyMax;
  m.blinkLength = *length;
  m.glanceSpeed = *speed;
  m.glanceTurn = *turn;
  m.glanceDown = *down;
  m.reachLean = *lean;
  m.reachStretch = *stretch;
}

std::optional<PoseKey> ReadKey(const std::string& where, const json& record, float length,
                               std::vector<std::string>& errors) {
  RecordReader r(where, record, errors);
  auto time = r.Float("time", 0.0f, kMaxClipLength);
  // Compared as read, in floats: a key at "1.8" of a clip of "1.8" is at its end.
  if (time && *time > length) {
    r.Error("time " + record["time"].dump() + " is past the clip's length");
  }
  PoseKey key;
  // A joint left out keeps its rest turn.
  for (std::size_t j = 0; j < kPoseJointCount; ++j) {
    const std::string name(kPoseJointNames[j]);
    if (!r.Has(name.c_str())) continue;
    if (auto turn = r.Vector3(name.c_str(), -kMaxTurn, kMaxTurn)) key.turn[j] = *turn;
  }
  if (r.Has("lift")) {
    if (auto lift = r.Float("lift", -kMaxLift, kMaxLift)) key.lift = *lift;
  }
  r.RejectUnknownFields();
  if (!r.ok() || !time) return std::nullopt;
  key.time = *time;
  return key;
}

std::optional<PoseClip> ReadClip(const std::string& where, const json& record, bool first,
                                 std::vector<std::string>& errors) {
  RecordReader r(where, record, errors);
  auto name = r.String("name");
  auto length = r.Float("length", kMinClipLength, kMaxClipLength);
  auto moodName = r.String("mood");
  const json* keys = r.List("keys");
  r.RejectUnknownFields();
  std::optional<Mood> mood = moodName ? MoodFromName(*moodName) : std::nullopt;
  if (moodName && !mood)
    r.Error("mood " + Quote(*moodName) + " must be neutral, happy, sad or angry");
  if (first && name && *name != kIdle) {
    r.Error("name " + Quote(*name) + ": the first clip is the idle loop, named 'idle'");
  }
  if (!length || !keys) return std::nullopt;
  PoseClip clip;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const std::string at = where + ": key " + std::to_string(i + 1);
    std::optional<PoseKey> key = ReadKey(at, (*keys)[i], *length, errors);
    if (!key) continue;
    if (!clip.keys.empty() && key->time <= clip.keys.back().time) {
      errors.push_back(at + ": time " + (*keys)[i]["time"].dump() +
                       " must come after the key before");
      continue;
    }
    clip.keys.push_back(*key);
  }
  if (keys->size() < 2)
    r.Error("keys has " + std::to_string(keys->size()) + "; a clip needs at least 2");
  if (!r.ok() || clip.keys.size() != keys->size() || !name || !mood) return std::nullopt;
  // Named by the key and the field at fault, as every other problem is.
  if (clip.keys.front().time != 0.0f) {
    r.Error("key 1: time " + keys->front()["time"].dump() + " must be 0, where the clip starts");
  }
  if (clip.keys.back().time != *length) {
    r.Error("key " + std::to_string(keys->size()) + ": time " + keys->back()["time"].dump() +
            " must be the clip's length, " + record["length"].dump());
  }
  if (first && !SamePose(clip.keys.front(), clip.keys.back())) {
    r.Error("keys: the idle loop must end on the pose it starts with, or it jumps as it loops");
  }
  if (!first && (!AtRest(clip.keys.front()) || !AtRest(clip.keys.back()))) {
    r.Error(
        "keys: a reaction must start and end on the rest pose (its first and last keys name no "
        "joint and no lift), or it jumps from and back to idle");
  }
  if (!r.ok()) return std::nullopt;
  clip.name = *name;
  clip.length = *length;
  clip.mood = *mood;
  return clip;
}

}  // namespace

std::optional<CharacterMotion> ReadCharacterMotion(const std::filesystem::path& folder,
                                                   std::vector<std::string>& errors) {
  json root;
  if (!ReadContentFile(folder, kFile, "clips", "clip", root, errors)) return std::nullopt;
  const std::size_t errorsAtStart = errors.size();
  RecordReader r(kFile, root, errors);
  const json* motion = r.Object("motion");
  const json* clips = r.List("clips");
  r.RejectUnknownFields();
  CharacterMotion out;
  if (motion) ReadMotion(std::string(kFile) + ": motion", *motion, out, errors);
  if (clips) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < clips->size(); ++i) {
      const json& record = (*clips)[i];
      std::string where = std::string(kFile) + ": clip " + std::to_string(i + 1);
      if (record.is_object() && record.contains("name") && record["name"].is_string()) {
        where.append(" ").append(Quote(record["name"].get<std::string>()));
      }
      std::optional<PoseClip> clip = ReadClip(where, record, i == 0, errors);
      if (!clip) continue;
      if (!names.insert(clip->name).second) {
        errors.push_back(where + ": name " + Quote(clip->name) + " is taken by an earlier clip");
        continue;
      }
      out.clips.push_back(std::move(*clip));
    }
    if (clips->empty())
      errors.push_back(std::string(kFile) + ": clips is empty; the idle loop is needed");
    // A clip refused above is not missing too.
    const bool sound = errors.size() == errorsAtStart;
    for (const char* reaction : kReactions) {
      if (!names.contains(reaction) && sound) {
        errors.push_back(std::string(kFile) + ": clips has no " + Quote(reaction) +
                         "; every reaction trigger needs its clip");
      }
    }
  }
  if (errors.size() != errorsAtStart) return std::nullopt;
  return out;
}

std::optional<CharacterFigure> ReadCharacterFigure(const std::string& where, const json& record,
                                                   std::vector<std::string>& errors) {
  RecordReader r(where, record, errors);
  CharacterFigure f;
  bool complete = true;
  auto size = [&](const char* field, float& into) {
    if (auto v = r.Float(field, 0.01f, 5.0f)) {
      into = *v;
    } else {
      complete = false;
    }
  };
  size("hipHeight", f.hipHeight);
  size("torsoWidth", f.torsoWidth);
  size("torsoHeight", f.torsoHeight);
  size("torsoDepth", f.torsoDepth);
  size("headSize", f.headSize);
  size("neckLength", f.neckLength);
  size("shoulderWidth", f.shoulderWidth);
  size("shoulderDrop", f.shoulderDrop);
  size("upperArm", f.upperArm);
  size("forearm", f.forearm);
  size("armThickness", f.armThickness);
  size("handSize", f.handSize);
  size("thigh", f.thigh);
  size("shin", f.shin);
  size("legThickness", f.legThickness);
  auto turn = [&](const char* field, engine::Vector3& into, float limit) {
    if (auto v = r.Vector3(field, -limit, limit)) {
      into = *v;
    } else {
      complete = false;
    }
  };
  turn("shoulderRest", f.shoulderRest, 180.0f);
  turn("elbowRest", f.elbowRest, 180.0f);
  turn("elbowHint", f.elbowHint, 1.0f);
  r.RejectUnknownFields();
  if (complete && f.elbowHint == engine::Vector3{0.0f}) {
    r.Error("elbowHint must point somewhere: it is 0, 0, 0");
  }
  if (!r.ok() || !complete) return std::nullopt;
  return f;
}
