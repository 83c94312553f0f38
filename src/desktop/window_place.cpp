/*
 * Stores, reads and checks the library window's last place as a small JSON file.
 * serialize_window_place writes the box, the maximised flag and an optional normal box, and
 * parse_window_place reads them back strictly, bounding every number before it is narrowed.
 * load_window_place chains a bounded file read, the parse and clamp_window_place, so a stored
 * place only comes back after it has been pulled onto a monitor present now. store_window_place
 * writes a hidden file beside the target and renames it over the target.
 */
#include "desktop/window_place.h"

#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "library/file_store.h"
#include "library/json.h"
#include "library/paths.h"

namespace velmora {

namespace {

// Bounds checked before the casts to int32_t and uint32_t in parse_box, so those casts keep their
// value and the int64_t sums in clamp_window_place cannot overflow.
constexpr int64_t kMaxCoordinate = 1'000'000;
constexpr int64_t kMaxExtent = 65535;
// A place is a few dozen bytes; anything much larger is not one.
constexpr uint64_t kMaxPlaceFileBytes = 4096;

// Length of the intersection of the half-open ranges [a0,a1) and [b0,b1), 0 when they are apart:
// [0,100) and [50,200) give 100-50=50; [0,10) and [20,30) give -10, raised to 0.
int64_t overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

// A relative or empty XDG_CONFIG_HOME is passed over for $HOME/.config, as if it were unset.
std::optional<std::string> config_folder(const EnvReader& env) {
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return join_path(*xdg, kAppIdentifier);
  if (auto home = env("HOME"); home && !home->empty()) return join_path(join_path(*home, ".config"), kAppIdentifier);
  return std::nullopt;
}

namespace {

// Writes the same four keys that parse_box reads back.
void put_box(Json& out, const PhysicalPosition& position, const PhysicalSize& size) {
  out["x"] = position.x;
  out["y"] = position.y;
  out["width"] = size.width;
  out["height"] = size.height;
}

Result<WindowBox> parse_box(const Json& value) {
  if (!value.is_object()) return fail("a window place is an object");
  // The key must hold a JSON integer: 10.5, "10" or a missing key fail, and the range is checked
  // before the value is narrowed.
  const auto integer = [&](const char* name, int64_t low, int64_t high) -> Result<int64_t> {
    const auto it = value.find(name);
    if (it == value.end() || !it->is_number_integer()) return fail(std::string("no whole number ") + name);
    const int64_t n = it->get<int64_t>();
    if (n < low || n > high) return fail(std::string(name) + " out of range");
    return n;
  };
  VELMORA_ASSIGN(const int64_t x, integer("x", -kMaxCoordinate, kMaxCoordinate));
  VELMORA_ASSIGN(const int64_t y, integer("y", -kMaxCoordinate, kMaxCoordinate));
  VELMORA_ASSIGN(const int64_t width, integer("width", 1, kMaxExtent));
  VELMORA_ASSIGN(const int64_t height, integer("height", 1, kMaxExtent));
  return WindowBox{PhysicalPosition{static_cast<int32_t>(x), static_cast<int32_t>(y)},
                   PhysicalSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height)}};
}

}  // namespace

std::string serialize_window_place(const WindowPlace& place) {
  Json out = Json::object();
  put_box(out, place.position, place.size);
  out["maximized"] = place.maximized;
  if (place.normal) {
    Json normal = Json::object();
    put_box(normal, place.normal->position, place.normal->size);
    out["normal"] = std::move(normal);
  }
  return dump_compact(out);
}

// Keys other than the ones looked up here are not checked, so a text carrying extra keys still
// parses.
Result<WindowPlace> parse_window_place(std::string_view text) {
  VELMORA_ASSIGN(Json value, parse_json_strict(text));
  VELMORA_ASSIGN(const WindowBox box, parse_box(value));
  WindowPlace place;
  place.position = box.position;
  place.size = box.size;
  if (const auto it = value.find("maximized"); it != value.end()) {
    if (!it->is_boolean()) return fail("maximized is true or false");
    place.maximized = it->get<bool>();
  }
  // The "maximized" key is read first, so a "normal" with "maximized" false or absent is refused.
  if (const auto it = value.find("normal"); it != value.end()) {
    if (!place.maximized) return fail("only a maximised window has a normal place");
    VELMORA_ASSIGN(const WindowBox normal, parse_box(*it));
    place.normal = normal;
  }
  return place;
}

// Picks the monitor with the largest overlap area. Monitor A at (0,0) 1920x1080 and B at (1920,0)
// 1280x1024, with a window at (1800,100) 400x300: A overlaps 120*300=36000, B 280*300=84000, so B
// wins; max_x=1920+1280-400=2800 and x becomes clamp(1800,1920,2800)=1920.
std::optional<WindowPlace> clamp_window_place(const WindowPlace& place, const std::vector<Monitor>& monitors,
                                              PhysicalSize min_size) {
  if (monitors.empty()) return std::nullopt;
  const int64_t left = place.position.x;
  const int64_t top = place.position.y;
  const int64_t right = left + place.size.width;
  const int64_t bottom = top + place.size.height;
  const Monitor* best = &monitors.front();
  // Starting at -1 makes the first monitor replace it even with no overlap, and the strict > keeps
  // the earlier monitor on a tie, so a place that touches no monitor lands on the first one.
  int64_t best_area = -1;
  for (const Monitor& m : monitors) {
    const int64_t area = overlap(left, right, m.position.x, int64_t{m.position.x} + m.size.width) *
                         overlap(top, bottom, m.position.y, int64_t{m.position.y} + m.size.height);
    if (area > best_area) {
      best_area = area;
      best = &m;
    }
  }
  const Monitor& m = *best;
  // Only the chosen monitor is checked; a zero-sized one cannot hold the window, so nothing is
  // returned.
  if (m.size.width == 0 || m.size.height == 0) return std::nullopt;
  WindowPlace out = place;
  // Taking the smaller of min_size and the monitor keeps the lower bound at or under the upper
  // one, which std::clamp requires.
  out.size.width = std::clamp(place.size.width, std::min(min_size.width, m.size.width), m.size.width);
  out.size.height = std::clamp(place.size.height, std::min(min_size.height, m.size.height), m.size.height);
  // The width is at most the monitor's, so max_x is never left of the monitor's edge and the clamp
  // below keeps its bounds in order.
  const int64_t max_x = int64_t{m.position.x} + m.size.width - out.size.width;
  const int64_t max_y = int64_t{m.position.y} + m.size.height - out.size.height;
  out.position.x = static_cast<int32_t>(std::clamp<int64_t>(left, m.position.x, max_x));
  out.position.y = static_cast<int32_t>(std::clamp<int64_t>(top, m.position.y, max_y));
  if (place.normal) {
    // The normal box is clamped on its own, perhaps onto another monitor; it has no normal of its
    // own, so this recursion goes only one level, and a normal that cannot be placed is dropped.
    const auto normal = clamp_window_place(WindowPlace{place.normal->position, place.normal->size}, monitors, min_size);
    out.normal = normal ? std::optional<WindowBox>(WindowBox{normal->position, normal->size}) : std::nullopt;
  }
  return out;
}

std::optional<WindowPlace> load_window_place(const std::string& folder, const std::vector<Monitor>& monitors,
                                             PhysicalSize min_size) {
  // The read is capped at kMaxPlaceFileBytes. A failed read and a failed parse both give nothing,
  // so the window code falls back to its default place.
  auto text = read_regular_file(join_path(folder, kWindowPlaceFileName), kMaxPlaceFileBytes);
  if (!text) return std::nullopt;
  auto place = parse_window_place(*text);
  if (!place) return std::nullopt;
  return clamp_window_place(*place, monitors, min_size);
}

Status store_window_place(const std::string& folder, const WindowPlace& place) {
  VELMORA_TRY(create_dir_all(folder));
  // Written beside and renamed over, so a run killed while writing leaves
  // the previous place, not half of one.
  const std::string path = join_path(folder, kWindowPlaceFileName);
  // The leading dot makes the temporary file a hidden file in the same folder as the target.
  const std::string temporary = join_path(folder, std::string(".") + kWindowPlaceFileName + ".tmp");
  VELMORA_TRY(write_file_replacing(temporary, serialize_window_place(place)));
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // errno is copied before std::remove, which can change it, so the rename's error is the one
    // reported; the temporary file is removed so none is left behind.
    const int err = errno;
    (void)std::remove(temporary.c_str());
    return fail(os_error(err));
  }
  return ok();
}

}  // namespace velmora
