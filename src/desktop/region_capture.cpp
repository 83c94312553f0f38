#include "desktop/region_capture.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "desktop/windows_tray.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "intake/texts.h"
#include "intake/thumbnail.h"
#include "library/text.h"

namespace velmora {

std::vector<std::string> overlay_windows(const ShellServices& app) {
  std::vector<std::string> labels;
  for (auto& label : app.windows->labels()) {
    if (label.starts_with(kOverlayLabelPrefix)) labels.push_back(std::move(label));
  }
  std::sort(labels.begin(), labels.end());
  return labels;
}

void hide_overlay_windows(const ShellServices& app) {
  for (const auto& label : overlay_windows(app)) (void)app.windows->hide(label);
}

namespace {

// The overlays show the screen as a picture taken now, and the region is
// cut from that same picture (capture_region): what the user drags over is
// exactly what is stored, whether or not a compositing manager lets the
// screen show through the see-through windows, and nothing on the screen
// that moves on meanwhile changes it. A selection already on the screen
// keeps its pictures: new ones would show the overlays themselves.
void freeze_screen(const ShellServices& app, AppState& state, const std::vector<std::string>& overlays) {
  for (const auto& label : overlays)
    if (app.windows->is_visible(label).value_or(false)) return;
  auto pictures = capture_overlay_monitors(*app.screen, state.overlay_monitors.get());
  for (const auto& label : overlays) {
    const std::string_view digits = std::string_view(label).substr(kOverlayLabelPrefix.size());
    size_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    const bool indexed = error == std::errc() && end == digits.data() + digits.size() && n < pictures.size();
    if (!app.windows->set_backdrop(label, indexed ? pictures[n] : nullptr) && indexed) {
      // The overlay shows the live screen then, so that is where its region
      // is read from too.
      pictures[n] = nullptr;
    }
  }
  state.frozen_screens->set(std::move(pictures));
}

}  // namespace

Status begin_region_capture(const ShellServices& app, AppState& state) {
  WindowInspector& inspector = *app.window_inspector;
  state.region_context.set(window_context(inspector, inspector.foreground_window()));
  const std::vector<std::string> overlays = overlay_windows(app);
  freeze_screen(app, state, overlays);
  for (const auto& label : overlays) VELMORA_TRY(app.windows->show(label));
  if (!overlays.empty()) (void)app.windows->focus(overlays.front());
  return ok();
}

std::vector<std::shared_ptr<const PixelImage>> capture_overlay_monitors(ScreenCapture& screen,
                                                                        const std::vector<MonitorRect>& overlays) {
  std::vector<std::shared_ptr<const PixelImage>> pictures(overlays.size());
  if (overlays.empty()) return pictures;
  auto monitors = screen.monitors();
  if (!monitors) return pictures;
  for (size_t n = 0; n < overlays.size(); ++n) {
    const MonitorRect& rect = overlays[n];
    auto it = std::find_if(monitors->begin(), monitors->end(), [&](const MonitorInfo& m) {
      return m.x == rect.x && m.y == rect.y && m.width == rect.width && m.height == rect.height;
    });
    if (it == monitors->end()) continue;
    auto captured = screen.capture(*it);
    if (!captured || captured->width != it->width || captured->height != it->height ||
        captured->rgba.size() != size_t{captured->width} * captured->height * 4)
      continue;
    pictures[n] = std::make_shared<const PixelImage>(std::move(*captured));
  }
  return pictures;
}

void release_frozen_screens(const ShellServices& shell, const AppState& state) {
  if (state.frozen_screens->get().empty()) return;
  state.frozen_screens->set({});
  for (const auto& label : overlay_windows(shell)) (void)shell.windows->set_backdrop(label, nullptr);
}

namespace {

Result<CaptureRow> finish_region_capture(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                                         uint64_t monitor, int32_t x, int32_t y, int32_t w, int32_t h,
                                         const SleepFunction& sleep, const std::shared_ptr<const PixelImage>& picture,
                                         const std::optional<Result<RgbaImage>>& cut,
                                         std::future<Result<EncodedCapture>>& encoding, int64_t created_at,
                                         const WindowContext& context) {
  hide_overlay_windows(shell);
  release_frozen_screens(shell, state);
  // Only the live screen has to wait for the overlays to leave it.
  if (picture == nullptr) sleep(kOverlayHidePause);

  const std::vector<MonitorRect> overlays = state.overlay_monitors.get();
  if (monitor >= overlays.size()) return fail(intake::text::monitor_index_not_found(monitor));
  const int32_t origin_x = overlays[monitor].x;
  const int32_t origin_y = overlays[monitor].y;

  if (w < 1 || h < 1) return fail(intake::text::kEmptyRegion);

  if (picture != nullptr) {
    // The picture is of the monitor at the overlay's recorded place: the one
    // the monitor rules below choose first.
    if (!*cut) return fail(cut->error());
    const Result<EncodedCapture> encoded = encoding.valid() ? encoding.get() : encode_capture(**cut);
    return save_encoded_capture(shell, state, **cut, encoded, created_at, context);
  }

  VELMORA_ASSIGN(auto monitors, list_monitors(screen));
  const MonitorInfo* chosen = nullptr;
  for (const auto& m : monitors) {
    if (m.x == origin_x && m.y == origin_y) {
      chosen = &m;
      break;
    }
  }
  if (chosen == nullptr) {
    // The rectangle comes from a page: its sums are formed in 64 bits, where
    // no 32-bit inputs can overflow.
    const int64_t centre_x = int64_t{origin_x} + x + w / 2;
    const int64_t centre_y = int64_t{origin_y} + y + h / 2;
    chosen = monitor_containing(monitors, centre_x, centre_y);
  }
  if (chosen == nullptr) chosen = primary_or_first_monitor(monitors);
  if (chosen == nullptr) return fail(intake::text::kNoMonitorMessage);

  VELMORA_ASSIGN(const RgbaImage region, capture_monitor_region(screen, *chosen, x, y, w, h));
  return save_capture(shell, state, region, context);
}

}  // namespace

Result<CaptureRow> capture_region(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                                  uint64_t monitor, int32_t x, int32_t y, int32_t w, int32_t h,
                                  const SleepFunction& sleep) {
  const auto frozen = state.frozen_screens->get();
  const std::shared_ptr<const PixelImage> picture = monitor < frozen.size() ? frozen[monitor] : nullptr;
  const int64_t created_at = now_secs();
  const WindowContext context = state.region_context.get();
  // A region of the picture needs no screen: it is cut and encoded while the
  // overlays leave the screen, so the user waits for the slower of the two
  // only. (The error checks below still come first.) Its card is shown from
  // a quick picture of the cut pixels before anything else is made (the
  // stored thumbnail's filter alone takes tens of milliseconds on a busy
  // machine, the image hundreds); the token is written on the encoding's
  // thread, which has ended when the encoding has.
  std::optional<Result<RgbaImage>> cut;
  std::optional<uint64_t> pending;
  std::future<Result<EncodedCapture>> encoding;
  if (picture != nullptr && w >= 1 && h >= 1) {
    cut = cut_region(*picture, x, y, w, h);
    if (*cut) {
      const auto announce = [&shell, &state, &cut, &pending, &context, created_at] {
        const Result<std::string> preview = encode_preview_webp(make_preview_pixels(**cut));
        if (!preview) return;  // the card then comes with the stored capture
        if (is_excluded_app(state, context)) return;
        pending = announce_pending_capture(shell, *preview, (*cut)->width, (*cut)->height, created_at, context);
      };
      try {
        encoding = std::async(std::launch::async, [&cut, announce] {
          announce();
          return encode_capture(**cut);
        });
      } catch (const std::system_error&) {
        // No thread to be had: encoded below, after the hide.
      }
    }
  }
  Result<CaptureRow> outcome = finish_region_capture(shell, state, screen, monitor, x, y, w, h, sleep, picture, cut,
                                                     encoding, created_at, context);
  if (encoding.valid()) encoding.wait();
  if (pending) settle_pending_capture(shell, *pending, outcome);
  return outcome;
}

}  // namespace velmora
