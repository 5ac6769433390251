// Where the font files the program asks for live on this machine. The program
// names Windows font files; a user may drop the real files into a `fonts/`
// folder beside the executable, and otherwise metric-compatible faces from
// the Debian font packages stand in for them.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/fonts.h"
#include "platform/platform.h"

namespace qorv::platform {
namespace {

constexpr std::string_view kDebianFonts = "/usr/share/fonts/truetype/";

struct StandIn {
  std::string_view requested_name;
  std::array<std::string_view, 4> packaged;  // below kDebianFonts; "" ends the list
};

// The monospace stand-ins must keep a 16-pixel cell at most 10 pixels wide:
// the screen needs 81 text columns in 820 pixels.
constexpr std::array<StandIn, 5> kStandIns = {{
    {"LTYPEB.TTF",
     {"dejavu/DejaVuSansMono-Bold.ttf", "liberation/LiberationMono-Bold.ttf",
      "liberation2/LiberationMono-Bold.ttf", "noto/NotoSansMono-Bold.ttf"}},
    {"cour.ttf",
     {"liberation/LiberationMono-Regular.ttf", "liberation2/LiberationMono-Regular.ttf",
      "", ""}},
    {"consolab.ttf",
     {"liberation/LiberationMono-Bold.ttf", "liberation2/LiberationMono-Bold.ttf",
      "noto/NotoSansMono-Bold.ttf", "dejavu/DejaVuSansMono-Bold.ttf"}},
    {"timesbd.ttf",
     {"liberation/LiberationSerif-Bold.ttf", "liberation2/LiberationSerif-Bold.ttf", "", ""}},
    {"arialbd.ttf",
     {"liberation/LiberationSans-Bold.ttf", "liberation2/LiberationSans-Bold.ttf", "", ""}},
}};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Transformed(std::string_view text, char (*change)(char)) {
  std::string out(text);
  for (char& c : out) c = change(c);
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::optional<std::vector<FontLocation>>& ActiveLocations() {
  static std::optional<std::vector<FontLocation>> locations;
  return locations;
}

std::string& ChosenFontFolder() {
  static std::string folder;
  return folder;
}

std::filesystem::path DroppedFontsFolder() { return ExecutableFolder() / "fonts"; }

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path(error) : exe.parent_path();
}

std::vector<FontLocation> DefaultFontLocations() {
  return FontLocationsIn(DroppedFontsFolder(), kDebianFonts);
}

std::vector<FontLocation> FontLocationsIn(const std::filesystem::path& dropped,
                                          const std::filesystem::path& packaged_root) {
  std::vector<FontLocation> table;
  for (const StandIn& stand_in : kStandIns) {
    FontLocation location{std::string(stand_in.requested_name), {}};
    // The file dropped in by a user may carry its name in any case.
    for (const std::string& name :
         {std::string(stand_in.requested_name), Transformed(stand_in.requested_name, LowerAscii),
          Transformed(stand_in.requested_name, UpperAscii)}) {
      const std::string path = (dropped / name).string();
      if (std::find(location.candidates.begin(), location.candidates.end(), path) ==
          location.candidates.end())
        location.candidates.push_back(path);
    }
    for (std::string_view packaged : stand_in.packaged)
      if (!packaged.empty()) location.candidates.push_back((packaged_root / packaged).string());
    table.push_back(std::move(location));
  }
  return table;
}

void SetFontLocations(std::vector<FontLocation> locations) {
  ActiveLocations() = std::move(locations);
}

void SetFontFolder(std::string folder) { ChosenFontFolder() = std::move(folder); }

std::string ResolveFontPath(const std::string& composed_path) {
  auto& locations = ActiveLocations();
  if (!locations) locations = DefaultFontLocations();
  // The program joins the font folder and a file name; only the name counts.
  const size_t slash = composed_path.find_last_of("\\/");
  const std::string_view name =
      slash == std::string::npos ? std::string_view(composed_path)
                                 : std::string_view(composed_path).substr(slash + 1);
  if (name.empty()) return "";
  for (const FontLocation& location : *locations) {
    if (!SameNameIgnoringCase(location.requested_name, name)) continue;
    for (const std::string& candidate : location.candidates) {
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return "";
  }
  return "";
}

}  // namespace qorv::platform

namespace qorv {

std::string FontFolder() {
  const std::string& chosen = platform::ChosenFontFolder();
  return chosen.empty() ? platform::DroppedFontsFolder().string() + "/" : chosen;
}

}  // namespace qorv
