#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// Enough for the sizes of a screen and a best fit's search among them.
constexpr std::size_t kMaxOpenSizes = 16;

}  // namespace

struct Font::Faces {
  struct Open {
    int size;
    TTF_Font* face;
    std::uint64_t lastUse;
  };

  Faces() = default;
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;
  ~Faces() {
    for (const Open& o : open) TTF_CloseFont(o.face);
    if (started) TTF_Quit();
  }

  // The open face of that size (clamped), or null when the file cannot be opened.
  TTF_Font* Get(const std::string& path, bool& failed, int size);

  std::vector<Open> open;
  std::uint64_t clock = 0;
  bool started = false;
  std::string scratch;  // the string being measured, with the NUL the library needs
};

Font::Font(std::string path) : path_(std::move(path)), faces_(std::make_unique<Faces>()) {}

Font::~Font() = default;

TTF_Font* Font::Faces::Get(const std::string& path, bool& failed, int size) {
  size = std::clamp(size, kMinSize, kMaxSize);
  ++clock;
  for (Open& o : open) {
    if (o.size == size) {
      o.lastUse = clock;
      return o.face;
    }
  }
  if (failed) return nullptr;
  // The library counts its starts, so every font starts it once and stops it when it goes.
  if (!started) {
    if (TTF_Init() != 0) {
      Log::Error("cannot start the font library for '", path, "': ", TTF_GetError());
      failed = true;
      return nullptr;
    }
    started = true;
  }
  TTF_Font* face = TTF_OpenFont(path.c_str(), size);
  if (!face) {
    Log::Error("cannot open the font '", path, "': ", TTF_GetError());
    failed = true;
    return nullptr;
  }
  TTF_SetFontHinting(face, TTF_HINTING_NONE);
  if (open.size() >= kMaxOpenSizes) {
    auto oldest = std::min_element(open.begin(), open.end(), [](const Open& a, const Open& b) {
      return a.lastUse < b.lastUse;
    });
    TTF_CloseFont(oldest->face);
    open.erase(oldest);
  }
  open.push_back({size, face, clock});
  return face;
}

Font::Metrics Font::MetricsAt(int size) const {
  TTF_Font* face = faces_->Get(path_, failed_, size);
  if (!face) {
    const float s = static_cast<float>(std::clamp(size, kMinSize, kMaxSize));
    return {0.8f * s, 0.2f * s, s};
  }
  return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(-TTF_FontDescent(face)),
          static_cast<float>(TTF_FontLineSkip(face))};
}

float Font::Width(std::string_view utf8, int size) const {
  ++measureCount_;
  TTF_Font* face = faces_->Get(path_, failed_, size);
  if (!face) return 0.0f;
  // The library reads C strings: a NUL inside the text would end it, so the parts around one
  // are measured apart.
  int total = 0;
  while (!utf8.empty()) {
    const std::size_t nul = std::min(utf8.find('\0'), utf8.size());
    if (nul > 0) {
      faces_->scratch.assign(utf8.substr(0, nul));
      int w = 0;
      int h = 0;
      if (TTF_SizeUTF8(face, faces_->scratch.c_str(), &w, &h) == 0) total += w;
    }
    utf8.remove_prefix(std::min(nul + 1, utf8.size()));
  }
  return static_cast<float>(total);
}

std::string FindTextFontFile() {
  static constexpr const char* kCandidates[] = {
      "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
  };
  for (const char* path : kCandidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

std::string FindSystemFontFile(std::string_view fileName) {
  if (fileName.empty() || fileName.find('/') != std::string_view::npos) return {};
  static constexpr const char* kFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
  namespace fs = std::filesystem;
  for (const char* folder : kFolders) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
    }
  }
  return {};
}

const Font& DefaultFont() {
  static const Font font = [] {
    std::string path = FindTextFontFile();
    if (path.empty()) {
      Log::Error("no text font is installed: scripts/install-deps installs fonts-comfortaa");
    }
    return Font(std::move(path));
  }();
  return font;
}

}  // namespace engine
