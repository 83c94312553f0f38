// The region capture's desktop half: the overlay windows a region is dragged
// on (made by build_overlay_windows), the pictures of the screen under them, and what happens between the
// release and the stored region (the overlays leave the screen, the pause
// they need, the monitor the region is read from). Turning the pixels into
// a stored capture is intake's (save_capture).
//
// Thread contract: every function here runs on the program's command thread
// (the window service is used from it). The pause blocks that thread.
// capture_region holds the lock of overlay_monitors only to copy the list
// and that of region_context only to copy the context, never both and never
// together with the database lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "intake/app_state.h"
#include "intake/screen_capture.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/screen.h"
#include "platform/shell.h"

namespace velmora {

// The pause that lets the hidden overlays leave the screen before its pixels
// are read.
inline constexpr std::chrono::milliseconds kOverlayHidePause{120};

// The labels of the open windows that begin with "overlay-", sorted by
// plain byte order (so overlay-10 comes before overlay-2).
std::vector<std::string> overlay_windows(const ShellServices& app);

// Hides every overlay window; one that fails to hide is passed over.
void hide_overlay_windows(const ShellServices& app);

// The pictures of the overlays' monitors as the screen shows them now:
// entry n for overlay rectangle n, taken of the monitor listed at exactly
// that rectangle (the one the overlay covers). An entry is null when that
// monitor is no longer listed or its capture fails, and every entry is null
// when the monitors cannot be listed. Nothing is reported: the overlay then
// shows the live screen, and the region is read from it as without a
// picture (a region selection writes nothing to standard error). The
// overlays must not be on screen, or they are in the pictures.
std::vector<std::shared_ptr<const PixelImage>> capture_overlay_monitors(ScreenCapture& screen,
                                                                        const std::vector<MonitorRect>& overlays);

// Lets go of the pictures of the last region selection: empties
// frozen_screens and takes the overlays' backdrops away (failures passed
// over). Does nothing when there are none.
void release_frozen_screens(const ShellServices& shell, const AppState& state);

// Records the context of the window in front into region_context, takes a
// picture of each overlay's monitor into frozen_screens and puts it under
// that overlay's page (unless an overlay is on the screen already: the
// pictures taken then stay), then shows every overlay window in label order
// and focuses the first (a failed focus is ignored). An overlay without a
// picture (its capture failed) shows the live screen as far as the display
// lets it see through. Returns success (also when there is no overlay
// window), or the error of the first overlay that cannot be shown: those
// shown before it stay shown, nothing is focused, the context stays.
// REQUIRES: app.window_inspector is set.
Status begin_region_capture(const ShellServices& app, AppState& state);

// A rectangle dragged on the overlay of monitor index `monitor`, in pixels
// relative to that overlay's top-left corner. Hides every overlay window
// (failures passed over). When the selection began with a picture of that
// overlay's monitor (frozen_screens), the region is cut from that picture,
// which is what the user dragged over; the pictures are let go. Otherwise it
// pauses kOverlayHidePause, picks the monitor (the one at the overlay's
// recorded origin, else the one holding the region's centre, else the
// primary, else the first), captures it and cuts the region out. The region
// is stored with the context recorded in region_context (left in place).
// Returns the stored capture, or one error text of intake's table: the
// overlay's monitor unknown (monitor_index_not_found), the region empty
// (kEmptyRegion), the monitors not listed (monitor_list_failed), no monitor
// at all (kNoMonitorMessage), the capture failed (capture_failed), the
// region outside the monitor (kOutsideMonitor); or save_capture's. The overlays stay hidden after a failure.
Result<CaptureRow> capture_region(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                                  uint64_t monitor, int32_t x, int32_t y, int32_t w, int32_t h,
                                  const SleepFunction& sleep = real_sleep);

}  // namespace velmora
