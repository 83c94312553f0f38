// Recording fakes of every shell service, for tests of the code written
// against src/platform. Each fake does what the real service promises as far
// as a caller can observe it (a window that was hidden reports itself
// hidden, the clipboard holds one content at a time, a hotkey can be held
// once), records what it was asked, and can be told to fail.
//
// A fake also checks the REQUIRES clauses of its interface and reports a
// violation as a test failure, so a caller that breaks a contract is caught
// here rather than by the real service later.
//
// Thread contract: every fake is safe for concurrent use. Handlers that a
// fake calls on a test's behalf (window, tray, hotkey events) run on the
// calling thread with no lock of the fake held, so they may call back into
// it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/fake_screen.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora::testing {

// How long a fake waits for another thread before it gives up: long enough
// never to be reached by a working program, so it only bounds a broken one.
inline constexpr std::chrono::milliseconds kFakeWaitTimeout{30000};

// ---------------------------------------------------------------- broadcast

struct BroadcastEvent {
  std::string name;
  Json payload;
  bool operator==(const BroadcastEvent&) const = default;
};

class FakeBroadcaster final : public Broadcaster {
 public:
  // Records the event, unless told to fail; a failed emit records nothing.
  Status emit(std::string_view event, const Json& payload) override;

  // Every event recorded so far, in the order emit was called.
  std::vector<BroadcastEvent> events() const;
  // The payloads of the events named `event`, in order.
  std::vector<Json> payloads(std::string_view event) const;
  size_t count(std::string_view event) const;

  // Blocks until an event named `event` has been recorded (one recorded
  // before the call counts) and returns the payload of the first; nullopt
  // when none arrived within the timeout.
  std::optional<Json> wait_for(std::string_view event, std::chrono::milliseconds timeout = kFakeWaitTimeout) const;
  // Blocks until at least `n` events named `event` have been recorded.
  // Returns false when the timeout passed first.
  bool wait_for_count(std::string_view event, size_t n, std::chrono::milliseconds timeout = kFakeWaitTimeout) const;

  // Every later emit fails with `message`, until heal().
  void fail_with(std::string message);
  void heal();
  void clear();

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::vector<BroadcastEvent> events_;
  std::optional<std::string> failure_;
};

// ---------------------------------------------------------------- clipboard

// One content at a time, as on a real clipboard: writing text drops the
// image and the other way round.
class FakeClipboard final : public Clipboard {
 public:
  Status write_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) override;
  Status write_text(std::string_view utf8) override;
  // The image held, or an error when the clipboard holds text or nothing.
  Result<ClipboardImage> read_image() override;

  std::optional<ClipboardImage> image() const;
  std::optional<std::string> text() const;
  int image_writes() const;  // successful ones
  int text_writes() const;

  // Content as another program would leave it.
  void preload_image(ClipboardImage image);
  void preload_text(std::string text);
  void clear();

  // Every later write (image or text) fails with `message`, until heal().
  void fail_writes(std::string message);
  // Every later read fails with `message`, until heal().
  void fail_reads(std::string message);
  void heal();

 private:
  mutable std::mutex mu_;
  std::optional<ClipboardImage> image_;
  std::optional<std::string> text_;
  int image_writes_ = 0;
  int text_writes_ = 0;
  std::optional<std::string> write_failure_;
  std::optional<std::string> read_failure_;
};

// ------------------------------------------------------------------ windows

enum class WindowOp {
  kCreate,
  kShow,
  kHide,
  kUnminimize,
  kFocus,
  kSetPhysicalSize,
  kSetPhysicalPosition,
  kIsVisible,
  kSetEventHandler,
  kSetBackdrop,
};

// The size a maximised fake window reports (its normal size stays apart).
inline constexpr PhysicalSize kFakeMaximizedSize{1920, 1080};

// What the fake knows of one open window.
struct FakeWindow {
  WindowSpec spec;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  std::optional<PhysicalSize> physical_size;          // last set
  std::optional<PhysicalPosition> physical_position;  // last set
  bool has_handler = false;
  std::shared_ptr<const PixelImage> backdrop;  // the picture under the page, if any
};

class FakeWindows final : public Windows {
 public:
  Status create(const WindowSpec& spec) override;
  bool exists(std::string_view label) override;
  // In the order the windows were created (not sorted, so a caller that
  // needs label order must sort).
  std::vector<std::string> labels() override;
  Status show(std::string_view label) override;
  Status hide(std::string_view label) override;
  Status unminimize(std::string_view label) override;
  Status focus(std::string_view label) override;
  Status set_physical_size(std::string_view label, PhysicalSize size) override;
  Status set_physical_position(std::string_view label, PhysicalPosition position) override;
  // Recorded as "set_backdrop overlay-0 1920x1080", or "... none" for a
  // null picture.
  Status set_backdrop(std::string_view label, std::shared_ptr<const PixelImage> picture) override;
  Result<bool> is_visible(std::string_view label) override;
  Status set_event_handler(std::string_view label, WindowEventHandler handler) override;
  Result<std::vector<Monitor>> monitors() override;
  // The user or the page minimises the window (it stays visible).
  Status minimize(std::string_view label) override;
  Status maximize(std::string_view label) override;
  Status unmaximize(std::string_view label) override;
  // Recorded as "start_dragging <label>"; nothing moves.
  Status start_dragging(std::string_view label) override;
  // The user, the system or the page asks to close the window: its handler
  // decides; without one, or on kClose, the window closes and the handler
  // receives kDestroyed. Returns true when the window closed; false when it
  // stayed; an error when it does not exist.
  Result<bool> request_close(std::string_view label) override;
  Result<WindowState> state(std::string_view label) override;
  Result<WindowSpec> spec(std::string_view label) override;
  // Recorded as "wait_until_painted <limit in ms>"; there is nothing to wait
  // for, but the hook given to while_painting runs in the wait.
  Status wait_until_painted(std::chrono::milliseconds limit) override;
  // Runs `hook` (without the fake's lock) inside every later
  // wait_until_painted, where a test looks at what the caller has or has
  // not done yet.
  void while_painting(std::function<void()> hook);

  std::optional<FakeWindow> window(std::string_view label) const;
  bool visible(std::string_view label) const;  // false for no such window
  // The window that last received the focus, while it is open.
  std::optional<std::string> focused() const;

  // Every request that changes a window, also failed ones and those naming
  // no window, in call order: "create settings", "show main", "hide
  // overlay-0", "unminimize main", "focus main", "set_physical_size
  // overlay-0 1920x1080", "set_physical_position overlay-1 -1280,0".
  // Queries (exists, labels, is_visible, monitors) and handler attachment
  // are not recorded.
  std::vector<std::string> calls() const;
  void clear_calls();

  // Every later `op` on `label` fails with `message` (after being recorded)
  // and changes nothing, until heal_op().
  void fail_op(WindowOp op, std::string label, std::string message);
  void heal_op(WindowOp op, const std::string& label);

  void set_monitors(std::vector<Monitor> monitors);
  // monitors() fails with `message` until set_monitors is called.
  void fail_monitors(std::string message);

  // Delivers another event (focus, move, resize) to the window's handler.
  // Returns false when the window does not exist.
  bool deliver(std::string_view label, WindowEventKind kind);

 private:
  struct Entry {
    FakeWindow state;
    WindowEventHandler handler;
  };
  // Looks the window up and applies an injected failure. REQUIRES: mu_ held.
  Result<Entry*> find_for(WindowOp op, std::string_view label);

  mutable std::mutex mu_;
  std::vector<std::pair<std::string, Entry>> windows_;  // creation order
  std::vector<std::string> calls_;
  std::function<void()> while_painting_;
  std::map<std::pair<WindowOp, std::string>, std::string> failures_;
  std::vector<Monitor> monitors_;
  std::optional<std::string> monitors_failure_;
  std::optional<std::string> focused_;
};

// --------------------------------------------------------------------- tray

class FakeTray final : public Tray {
 public:
  Status create(TraySpec spec) override;

  // The description of the icon with this id (handlers included), or nullopt.
  std::optional<TraySpec> icon(std::string_view id) const;
  size_t icon_count() const;

  // An icon that exists is shown while a tray host runs (from the start on,
  // unless the test says otherwise).
  bool shown(std::string_view id) override;
  void set_tray_host(bool running);

  // Records the text; fails while the test says no notification server runs
  // and no icon is shown.
  Status notify(std::string_view id, std::string_view text) override;
  std::vector<std::string> notices() const;
  void set_notification_server(bool running);

  // Every later create fails with `message`, until heal().
  void fail_create(std::string message);
  void heal();

  // The user chooses the menu item. Calls the menu handler and returns true
  // when the icon has an item with that id; false (nothing called)
  // otherwise.
  bool choose(std::string_view tray_id, std::string_view item_id);
  // The pointer does something on the icon: calls the icon handler. Returns
  // false when there is no such icon.
  bool icon_event(std::string_view tray_id, const TrayIconEvent& event);

 private:
  mutable std::mutex mu_;
  std::vector<TraySpec> icons_;
  std::optional<std::string> failure_;
  bool host_running_ = true;
  bool notification_server_ = true;
  std::vector<std::string> notices_;
};

// --------------------------------------------------------- global shortcuts

// Holds each combination at most once, as the real service does: a second
// registration of a held combination is refused.
class FakeShortcuts final : public GlobalShortcuts {
 public:
  void set_handler(HotkeyHandler handler) override;
  Status register_hotkey(const Hotkey& hotkey) override;
  Status unregister_hotkey(const Hotkey& hotkey) override;
  bool is_registered(const Hotkey& hotkey) override;

  // The held combinations in the order they were registered.
  std::vector<Hotkey> registered() const;
  // Every register and unregister call, also failed ones:
  // "register Control+Shift+Digit2", "unregister Control+Shift+KeyF".
  std::vector<std::string> calls() const;
  void clear_calls();
  bool has_handler() const;

  // Registering `hotkey` fails with `message` (as when another program holds
  // it), until heal().
  void refuse(const Hotkey& hotkey, std::string message);
  // Unregistering `hotkey` fails with `message`, until heal().
  void fail_unregister(const Hotkey& hotkey, std::string message);
  void heal(const Hotkey& hotkey);

  // The user presses or releases the combination. The handler is called only
  // for a held combination, as the system delivers only those; returns
  // whether it was called.
  bool press(const Hotkey& hotkey);
  bool release(const Hotkey& hotkey);

 private:
  bool deliver(const Hotkey& hotkey, HotkeyState state);

  mutable std::mutex mu_;
  HotkeyHandler handler_;
  std::vector<Hotkey> held_;
  std::vector<std::string> calls_;
  std::vector<std::pair<Hotkey, std::string>> refusals_;
  std::vector<std::pair<Hotkey, std::string>> unregister_failures_;
};

// ------------------------------------------------------------------ dialogs

enum class DialogKind { kFolder, kOpenFile, kSavePath };

struct DialogRequest {
  DialogKind kind = DialogKind::kFolder;
  std::string suggested_name;        // kSavePath only
  std::optional<FileFilter> filter;  // kOpenFile and kSavePath
  std::string owner;                 // the label of the window that asked
  bool operator==(const DialogRequest&) const = default;
};

using DialogAnswer = Result<std::optional<std::string>>;

// Answers each dialog with the next answer queued for its kind; a kind with
// no answer left is cancelled, as a user who closes the dialog would.
class FakeDialogs final : public Dialogs {
 public:
  Result<std::optional<std::string>> pick_folder(std::string_view owner) override;
  Result<std::optional<std::string>> pick_file_to_open(std::string_view owner, const FileFilter& filter) override;
  Result<std::optional<std::string>> pick_save_path(std::string_view owner, const std::string& suggested_name,
                                                    const FileFilter& filter) override;

  void answer(DialogKind kind, DialogAnswer answer);
  void answer_path(DialogKind kind, std::string path) { answer(kind, std::optional(std::move(path))); }
  void answer_cancel(DialogKind kind) { answer(kind, std::optional<std::string>()); }
  void answer_error(DialogKind kind, std::string message) { answer(kind, fail(std::move(message))); }

  // Every dialog shown, in order.
  std::vector<DialogRequest> requests() const;

 private:
  DialogAnswer next(DialogRequest request);

  mutable std::mutex mu_;
  std::map<DialogKind, std::deque<DialogAnswer>> answers_;
  std::vector<DialogRequest> requests_;
};

// ---------------------------------------------------------------- autostart

class FakeAutostart final : public Autostart {
 public:
  // Records the call; unless told to fail, the entry then is as asked.
  Status set_enabled(bool enabled) override;

  // Whether the entry exists now (false at first).
  bool enabled() const;
  // Every value set_enabled was called with, also failed ones.
  std::vector<bool> calls() const;

  // Every later call fails with `message` and leaves the entry, until heal().
  void fail_with(std::string message);
  void heal();
  // The entry as an earlier run may have left it.
  void preset(bool enabled);

 private:
  mutable std::mutex mu_;
  bool enabled_ = false;
  std::vector<bool> calls_;
  std::optional<std::string> failure_;
};

// ---------------------------------------------------------- process control

// Records exits, restarts and hand-overs instead of doing them; each call is
// recorded also when it is told to fail.
class FakeProcess final : public ProcessControl {
 public:
  void exit(int code) override;
  Status restart() override;
  Status open(std::string_view target) override;
  Status reveal(std::string_view path) override;

  std::vector<int> exit_codes() const;
  int restarts() const;
  std::vector<std::string> opened() const;
  std::vector<std::string> revealed() const;

  // Later calls of the named kind fail with `message`, until heal().
  void fail_restart(std::string message);
  void fail_open(std::string message);
  void fail_reveal(std::string message);
  void heal();

 private:
  mutable std::mutex mu_;
  std::vector<int> exit_codes_;
  int restarts_ = 0;
  std::vector<std::string> opened_;
  std::vector<std::string> revealed_;
  std::optional<std::string> restart_failure_;
  std::optional<std::string> open_failure_;
  std::optional<std::string> reveal_failure_;
};

// ------------------------------------------------------------ file protocol

class FakeFileProtocol final : public FileProtocol {
 public:
  Status allow_folder(std::string_view folder) override;

  // The folders allowed so far (as given), in order.
  std::vector<std::string> allowed() const;
  // Every later call fails with `message`, allowing nothing, until heal().
  void fail_with(std::string message);
  void heal();

 private:
  mutable std::mutex mu_;
  std::vector<std::string> allowed_;
  std::optional<std::string> failure_;
};

// -------------------------------------------------------------------- shell

// All fakes together; services() is the application handle over them.
class FakeShell {
 public:
  FakeShell() = default;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  ShellServices services() {
    return ShellServices{&broadcaster, &clipboard, &windows,       &tray,   &shortcuts,       &dialogs,
                         &autostart,   &process,   &file_protocol, &screen, &window_inspector};
  }

  FakeBroadcaster broadcaster;
  FakeClipboard clipboard;
  FakeWindows windows;
  FakeTray tray;
  FakeShortcuts shortcuts;
  FakeDialogs dialogs;
  FakeAutostart autostart;
  FakeProcess process;
  FakeFileProtocol file_protocol;
  FakeScreenCapture screen;
  FakeWindowInspector window_inspector;
};

}  // namespace velmora::testing
