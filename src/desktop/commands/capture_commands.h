// Page commands that capture the screen (the primary monitor at once or
// after a delay, one window, a region dragged on an overlay), begin and
// cancel a region selection, and open the system's language settings from
// the main page's warning about missing OCR languages.
//
// Thread contract: the commands run on the command thread inside the
// dispatcher and block it for their pauses (the region capture's 120 ms,
// the window search's polls); only the delayed capture runs on a thread of
// its own, one per request.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "intake/screen_capture.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// Starts a delayed capture of `seconds` (already clamped to 1..30) and
// returns at once.
using DelayedCaptureStarter = std::function<void(const ShellServices& app, const AppState& state, uint32_t seconds)>;

// What the commands do that a test replaces: the pauses, and the start of
// the delayed capture's thread (detached in the program).
struct CaptureCommandOptions {
  SleepFunction sleep = real_sleep;
  DelayedCaptureStarter start_delayed;  // empty: a detached thread
};

// capture_fullscreen, capture_fullscreen_delayed, capture_window,
// capture_region, begin_region_capture, cancel_region_capture,
// open_language_settings, and delayed_capture_ready (ticket): the main page's
// answer to kDelayedCaptureDueEvent once it has drawn itself without its
// countdown; the shot goes when the windows have put that on the screen
// (kCountdownPaintLimit at most).
// The commands that reach AppState wait for it to be placed (the
// dispatcher refuses them before), also where the page passes only the
// application handle.
void register_capture_commands(CommandTable& table, CaptureCommandOptions options = {});

// How long delayed_capture_ready waits for the windows to paint: many
// frames, even on a busy machine.
inline constexpr std::chrono::milliseconds kCountdownPaintLimit{1000};

// The delay a delayed capture waits: 1 second for 0, at most 30 seconds.
uint32_t delayed_capture_seconds(uint32_t requested);

// Hides the main window, waits for a window of another program to come to
// the front, captures it with its context and stores it through
// save_capture. The main window is shown and focused again afterwards when
// it was visible before (also after a failure); a hidden one stays hidden.
// Returns the stored capture, text::kTargetWindowNotFound (no target
// window was found) when no window came to the front, or the grab's or the store's error text.
// REQUIRES: app.screen and app.window_inspector are set.
Result<CaptureRow> capture_window(const ShellServices& app, AppState& state, const SleepFunction& sleep);

// The event that asks the help page to show one of its sections (payload:
// the section's id as a JSON text), and the section that says which
// packages add OCR languages.
inline constexpr std::string_view kShowHelpSectionEvent = "velmora://show-help-section";
inline constexpr std::string_view kOcrLanguageHelpSection = "faq";

// What the user needs to add a missing OCR language: no settings panel of a
// Linux desktop installs Tesseract's language data, so the help window is
// opened (built first when missing, restored and focused) and asked to show
// the section naming the packages (tesseract-ocr-jpn, tesseract-ocr-eng).
// Returns success, or the shell's error from making, showing or focusing
// the help window.
Status open_language_help(const ShellServices& app);

}  // namespace velmora
