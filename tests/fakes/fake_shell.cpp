/*
 * Test doubles for the shell-side services: event broadcasting, clipboard, windows, tray, global
 * shortcuts, file dialogs, autostart, process control and the file protocol. Each fake keeps its
 * state behind its own mutex, records what the code under test asked for so a test can read it
 * back afterwards, and can be told to fail through its fail or refuse setters until heal undoes
 * that. Handlers supplied by the code under test are copied while the lock is held and called
 * after it is released, so a handler may call back into the same fake without deadlocking on the
 * non-recursive mutex. Preconditions of the real interfaces are checked with gtest EXPECT macros,
 * which mark the test as failed but let the call go on.
 */
#include "fakes/fake_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace velmora::testing {

namespace {

using Lock = std::lock_guard<std::mutex>;

// Used by find_for; the other window methods build the same "window not found: <label>" text
// inline, so tests can match one message whatever path rejected the label.
std::string window_not_found(std::string_view label) { return "window not found: " + std::string(label); }

}  // namespace

// ---------------------------------------------------------------- broadcast

Status FakeBroadcaster::emit(std::string_view event, const Json& payload) {
  // The empty-name check runs before the lock and does not stop the call, so an empty event is
  // still recorded unless a failure is set.
  EXPECT_FALSE(event.empty()) << "Broadcaster::emit REQUIRES a non-empty event name";
  {
    Lock lock(mu_);
    // A failed emit neither records the event nor wakes waiters, so wait_for and wait_for_count
    // never see it.
    if (failure_) return fail(*failure_);
    events_.push_back(BroadcastEvent{std::string(event), payload});
  }
  // Notifying after the scope ends lets a woken waiter take mu_ at once instead of blocking on the
  // emitter.
  cv_.notify_all();
  return ok();
}

std::vector<BroadcastEvent> FakeBroadcaster::events() const {
  Lock lock(mu_);
  return events_;
}

// Payloads come back in emit order; an event name that was never emitted gives an empty vector.
std::vector<Json> FakeBroadcaster::payloads(std::string_view event) const {
  Lock lock(mu_);
  std::vector<Json> out;
  for (const auto& e : events_) {
    if (e.name == event) out.push_back(e.payload);
  }
  return out;
}

size_t FakeBroadcaster::count(std::string_view event) const {
  Lock lock(mu_);
  return static_cast<size_t>(
      std::count_if(events_.begin(), events_.end(), [&](const BroadcastEvent& e) { return e.name == event; }));
}

// The predicate scans every event recorded since the last clear, so an event emitted before the
// wait satisfies it at once, and the payload returned is always the earliest match, not the
// newest.
std::optional<Json> FakeBroadcaster::wait_for(std::string_view event, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  const auto first = [&]() {
    return std::find_if(events_.begin(), events_.end(), [&](const BroadcastEvent& e) { return e.name == event; });
  };
  // wait_for with a predicate rechecks after spurious wake-ups and returns false only if the
  // predicate is still false at the timeout.
  if (!cv_.wait_for(lock, timeout, [&] { return first() != events_.end(); })) return std::nullopt;
  return first()->payload;
}

// Counts all matching events since the last clear, not only those arriving during the wait; with n
// of 0 it returns true immediately.
bool FakeBroadcaster::wait_for_count(std::string_view event, size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, timeout, [&] {
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                             [&](const BroadcastEvent& e) { return e.name == event; })) >= n;
  });
}

void FakeBroadcaster::fail_with(std::string message) {
  Lock lock(mu_);
  failure_ = std::move(message);
}

void FakeBroadcaster::heal() {
  Lock lock(mu_);
  failure_.reset();
}

// Only forgets recorded events; a failure set by fail_with stays in force.
void FakeBroadcaster::clear() {
  Lock lock(mu_);
  events_.clear();
}

// ---------------------------------------------------------------- clipboard

Status FakeClipboard::write_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
  // Widening to uint64_t keeps the product from wrapping; for example 2x3 needs exactly 24 bytes,
  // and 0x0 with no bytes is rejected by the zero checks.
  const bool well_formed = width > 0 && height > 0 && rgba.size() == static_cast<uint64_t>(width) * height * 4;
  EXPECT_TRUE(well_formed) << "Clipboard::write_image REQUIRES rgba of width*height*4 bytes; got " << width << "x"
                           << height << " with " << rgba.size() << " bytes";
  // A malformed image still gets stored after the EXPECT reports it, which lets a test see what
  // was actually written.
  Lock lock(mu_);
  if (write_failure_) return fail(*write_failure_);
  // The clipboard holds one kind of content at a time: storing an image drops any text, and
  // write_text does the reverse.
  image_ = ClipboardImage{width, height, std::vector<uint8_t>(rgba.begin(), rgba.end())};
  text_.reset();
  // Only successful writes are counted; a write refused through fail_writes leaves both the
  // content and the counter untouched.
  ++image_writes_;
  return ok();
}

Status FakeClipboard::write_text(std::string_view utf8) {
  Lock lock(mu_);
  if (write_failure_) return fail(*write_failure_);
  text_ = std::string(utf8);
  image_.reset();
  ++text_writes_;
  return ok();
}

Result<ClipboardImage> FakeClipboard::read_image() {
  Lock lock(mu_);
  // An injected read failure takes precedence over the empty case, so fail_reads is reported even
  // when no image is present.
  if (read_failure_) return fail(*read_failure_);
  if (!image_) return fail("the clipboard holds no image");
  return *image_;
}

std::optional<ClipboardImage> FakeClipboard::image() const {
  Lock lock(mu_);
  return image_;
}

std::optional<std::string> FakeClipboard::text() const {
  Lock lock(mu_);
  return text_;
}

int FakeClipboard::image_writes() const {
  Lock lock(mu_);
  return image_writes_;
}

int FakeClipboard::text_writes() const {
  Lock lock(mu_);
  return text_writes_;
}

// Preloading sets the content the same way a write would but leaves image_writes and text_writes
// unchanged, so counters reflect only the code under test.
void FakeClipboard::preload_image(ClipboardImage image) {
  Lock lock(mu_);
  image_ = std::move(image);
  text_.reset();
}

void FakeClipboard::preload_text(std::string text) {
  Lock lock(mu_);
  text_ = std::move(text);
  image_.reset();
}

void FakeClipboard::clear() {
  Lock lock(mu_);
  image_.reset();
  text_.reset();
}

void FakeClipboard::fail_writes(std::string message) {
  Lock lock(mu_);
  write_failure_ = std::move(message);
}

void FakeClipboard::fail_reads(std::string message) {
  Lock lock(mu_);
  read_failure_ = std::move(message);
}

void FakeClipboard::heal() {
  Lock lock(mu_);
  write_failure_.reset();
  read_failure_.reset();
}

// ------------------------------------------------------------------ windows

Result<FakeWindows::Entry*> FakeWindows::find_for(WindowOp op, std::string_view label) {
  // Existence is checked before any injected failure, so fail_op on a label that names no window
  // still produces "window not found".
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == label; });
  if (it == windows_.end()) return fail(window_not_found(label));
  // Failures are keyed by both operation and label; failing kShow for "main" does not affect hide
  // or any other label.
  auto failure = failures_.find({op, std::string(label)});
  if (failure != failures_.end()) return fail(failure->second);
  return &it->second;
}

Status FakeWindows::create(const WindowSpec& spec) {
  // Both checks only report; a spec with an empty label or page is still created when nothing else
  // refuses it.
  EXPECT_FALSE(spec.label.empty()) << "Windows::create REQUIRES a label";
  EXPECT_FALSE(spec.page.empty()) << "Windows::create REQUIRES a page";
  Lock lock(mu_);
  // The call is logged before the failure and duplicate checks, so refused creates still appear in
  // calls().
  calls_.push_back("create " + spec.label);
  auto failure = failures_.find({WindowOp::kCreate, spec.label});
  if (failure != failures_.end()) return fail(failure->second);
  for (const auto& w : windows_) {
    if (w.first == spec.label) return fail("a window with the label " + spec.label + " exists already");
  }
  // A new entry starts without a physical size or position, so state() falls back to the spec size
  // and a default position until the setters are used.
  Entry entry;
  entry.state.spec = spec;
  entry.state.visible = spec.visible;
  // windows_ is a sequence of label/entry pairs, so labels() lists windows in creation order and
  // lookups are linear scans.
  windows_.emplace_back(spec.label, std::move(entry));
  return ok();
}

bool FakeWindows::exists(std::string_view label) {
  Lock lock(mu_);
  return std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == label; });
}

std::vector<std::string> FakeWindows::labels() {
  Lock lock(mu_);
  std::vector<std::string> out;
  for (const auto& w : windows_) out.push_back(w.first);
  return out;
}

Status FakeWindows::show(std::string_view label) {
  Lock lock(mu_);
  // Like each logged operation below, the call is recorded before the lookup, so calls to unknown
  // or failing labels still show up.
  calls_.push_back("show " + std::string(label));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kShow, label));
  entry->state.visible = true;
  return ok();
}

Status FakeWindows::hide(std::string_view label) {
  Lock lock(mu_);
  calls_.push_back("hide " + std::string(label));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kHide, label));
  entry->state.visible = false;
  return ok();
}

Status FakeWindows::unminimize(std::string_view label) {
  Lock lock(mu_);
  calls_.push_back("unminimize " + std::string(label));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kUnminimize, label));
  entry->state.minimized = false;
  return ok();
}

Status FakeWindows::focus(std::string_view label) {
  Lock lock(mu_);
  calls_.push_back("focus " + std::string(label));
  // Only the label is remembered; focused() later reports it only while a window with that label
  // still exists.
  VELMORA_TRY(find_for(WindowOp::kFocus, label));
  focused_ = std::string(label);
  return ok();
}

Status FakeWindows::set_physical_size(std::string_view label, PhysicalSize size) {
  EXPECT_TRUE(size.width > 0 && size.height > 0) << "Windows::set_physical_size REQUIRES a size above zero";
  Lock lock(mu_);
  // The log line carries the requested size, for example "set_physical_size main 800x600", so
  // tests can assert on arguments as well as order.
  calls_.push_back("set_physical_size " + std::string(label) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kSetPhysicalSize, label));
  entry->state.physical_size = size;
  return ok();
}

Status FakeWindows::set_physical_position(std::string_view label, PhysicalPosition position) {
  Lock lock(mu_);
  calls_.push_back("set_physical_position " + std::string(label) + " " + std::to_string(position.x) + "," +
                   std::to_string(position.y));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kSetPhysicalPosition, label));
  entry->state.physical_position = position;
  return ok();
}

Status FakeWindows::set_backdrop(std::string_view label, std::shared_ptr<const PixelImage> picture) {
  Lock lock(mu_);
  // A null picture logs "none" and clears the stored backdrop; otherwise the line reads like
  // "set_backdrop main 640x480".
  calls_.push_back("set_backdrop " + std::string(label) + " " +
                   (picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height) : "none"));
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kSetBackdrop, label));
  entry->state.backdrop = std::move(picture);
  return ok();
}

Result<bool> FakeWindows::is_visible(std::string_view label) {
  Lock lock(mu_);
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kIsVisible, label));
  return entry->state.visible;
}

Status FakeWindows::set_event_handler(std::string_view label, WindowEventHandler handler) {
  Lock lock(mu_);
  VELMORA_ASSIGN(Entry * entry, find_for(WindowOp::kSetEventHandler, label));
  // Passing an empty handler removes the previous one; has_handler mirrors whether a callable is
  // stored so tests can check it through window().
  entry->handler = std::move(handler);
  entry->state.has_handler = static_cast<bool>(entry->handler);
  return ok();
}

Result<std::vector<Monitor>> FakeWindows::monitors() {
  Lock lock(mu_);
  // The monitor failure stays until set_monitors replaces the list, which also clears the failure.
  if (monitors_failure_) return fail(*monitors_failure_);
  return monitors_;
}

// Returns a copy of the state, so a test can inspect it without holding the lock or being affected
// by later changes.
std::optional<FakeWindow> FakeWindows::window(std::string_view label) const {
  Lock lock(mu_);
  for (const auto& w : windows_) {
    if (w.first == label) return w.second.state;
  }
  return std::nullopt;
}

// Calls window(), which takes the lock itself, so this method must not lock mu_ first.
bool FakeWindows::visible(std::string_view label) const {
  auto w = window(label);
  return w && w->visible;
}

std::optional<std::string> FakeWindows::focused() const {
  Lock lock(mu_);
  if (!focused_) return std::nullopt;
  // A focused label whose window has since gone yields nothing; request_close also clears focused_
  // when it removes that window.
  for (const auto& w : windows_) {
    if (w.first == *focused_) return focused_;
  }
  return std::nullopt;
}

std::vector<std::string> FakeWindows::calls() const {
  Lock lock(mu_);
  return calls_;
}

void FakeWindows::clear_calls() {
  Lock lock(mu_);
  calls_.clear();
}

void FakeWindows::fail_op(WindowOp op, std::string label, std::string message) {
  Lock lock(mu_);
  // Setting the same op and label again replaces the earlier message.
  failures_[{op, std::move(label)}] = std::move(message);
}

void FakeWindows::heal_op(WindowOp op, const std::string& label) {
  Lock lock(mu_);
  failures_.erase({op, label});
}

void FakeWindows::set_monitors(std::vector<Monitor> monitors) {
  Lock lock(mu_);
  monitors_ = std::move(monitors);
  monitors_failure_.reset();
}

void FakeWindows::fail_monitors(std::string message) {
  Lock lock(mu_);
  monitors_failure_ = std::move(message);
}

// Unlike show or hide, the three state setters here log no call and do not consult failures set by
// fail_op; only an unknown label makes them fail.
Status FakeWindows::minimize(std::string_view label) {
  Lock lock(mu_);
  for (auto& w : windows_) {
    if (w.first == label) {
      w.second.state.minimized = true;
      return ok();
    }
  }
  return fail("window not found: " + std::string(label));
}

Status FakeWindows::maximize(std::string_view label) {
  Lock lock(mu_);
  for (auto& w : windows_) {
    if (w.first == label) {
      w.second.state.maximized = true;
      return ok();
    }
  }
  return fail("window not found: " + std::string(label));
}

Status FakeWindows::unmaximize(std::string_view label) {
  Lock lock(mu_);
  for (auto& w : windows_) {
    if (w.first == label) {
      w.second.state.maximized = false;
      return ok();
    }
  }
  return fail("window not found: " + std::string(label));
}

Status FakeWindows::start_dragging(std::string_view label) {
  Lock lock(mu_);
  // Logged and checked for existence but changes no state.
  calls_.push_back("start_dragging " + std::string(label));
  for (auto& w : windows_)
    if (w.first == label) return ok();
  return fail("window not found: " + std::string(label));
}

Result<WindowState> FakeWindows::state(std::string_view label) {
  Lock lock(mu_);
  for (auto& w : windows_) {
    if (w.first != label) continue;
    const FakeWindow& f = w.second.state;
    WindowState s;
    s.visible = f.visible;
    s.minimized = f.minimized;
    s.maximized = f.maximized;
    // Comparing the optional with the label is false when nothing is focused, so no window reports
    // focus by default.
    s.focused = focused_ == label;
    s.title = f.spec.title;
    // The spec size is used until set_physical_size runs; a spec of 800x600 gives inner_size
    // 800x600.
    s.inner_size = f.physical_size.value_or(
        PhysicalSize{static_cast<uint32_t>(f.spec.size.width), static_cast<uint32_t>(f.spec.size.height)});
    s.outer_position = f.physical_position.value_or(PhysicalPosition{});
    // The normal size and position keep the pre-maximised values, so with that 800x600 window
    // maximised normal_size stays 800x600 while inner_size becomes kFakeMaximizedSize at position
    // 0,0.
    s.normal_size = s.inner_size;
    s.normal_position = s.outer_position;
    if (f.maximized) {
      // As a window manager maximises it on one 1920x1080 monitor.
      s.inner_size = kFakeMaximizedSize;
      s.outer_position = PhysicalPosition{0, 0};
    }
    return s;
  }
  return fail("window not found: " + std::string(label));
}

Result<WindowSpec> FakeWindows::spec(std::string_view label) {
  Lock lock(mu_);
  for (auto& w : windows_)
    if (w.first == label) return w.second.state.spec;
  return fail("window not found: " + std::string(label));
}

// Never waits: it logs the limit in milliseconds, runs the hook if one is set and always succeeds.
Status FakeWindows::wait_until_painted(std::chrono::milliseconds limit) {
  std::function<void()> hook;
  {
    Lock lock(mu_);
    calls_.push_back("wait_until_painted " + std::to_string(limit.count()));
    hook = while_painting_;
  }
  // The hook runs after the lock is released so it can drive other FakeWindows methods while the
  // "painting" is in progress.
  if (hook) hook();
  return ok();
}

void FakeWindows::while_painting(std::function<void()> hook) {
  Lock lock(mu_);
  while_painting_ = std::move(hook);
}

Result<bool> FakeWindows::request_close(std::string_view label) {
  WindowEventHandler handler;
  {
    Lock lock(mu_);
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == label; });
    if (it == windows_.end()) return fail("window not found: " + std::string(label));
    handler = it->second.handler;
  }
  // The handler runs unlocked: it typically hides this very window.
  const WindowEvent request{std::string(label), WindowEventKind::kCloseRequested};
  // Without a handler the close always goes ahead; only a handler answering kKeepOpen keeps the
  // window and makes the result false.
  if (handler && handler(request) == CloseVerdict::kKeepOpen) return false;
  {
    // The window is looked up again because the handler ran unlocked and may have changed
    // windows_.
    Lock lock(mu_);
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == label; });
    if (it == windows_.end()) return true;  // the handler closed it some other way
    windows_.erase(it);
    if (focused_ == label) focused_.reset();
  }
  // kDestroyed goes to the same handler copy after the window has been erased and the lock
  // released, so the handler already sees the window as gone.
  if (handler) handler(WindowEvent{std::string(label), WindowEventKind::kDestroyed});
  return true;
}

// Returns false only when no window has that label; a window without a handler still yields true
// with nothing delivered.
bool FakeWindows::deliver(std::string_view label, WindowEventKind kind) {
  EXPECT_TRUE(kind != WindowEventKind::kCloseRequested && kind != WindowEventKind::kDestroyed)
      << "FakeWindows::deliver: use request_close for closing";
  WindowEventHandler handler;
  {
    Lock lock(mu_);
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == label; });
    if (it == windows_.end()) return false;
    handler = it->second.handler;
  }
  if (handler) handler(WindowEvent{std::string(label), kind});
  return true;
}

// --------------------------------------------------------------------- tray

Status FakeTray::create(TraySpec spec) {
  EXPECT_FALSE(spec.id.empty()) << "Tray::create REQUIRES an id";
  // Same size rule as the clipboard, with the product widened to avoid wrap-around; these checks
  // report but do not block the create.
  EXPECT_TRUE(spec.icon_width > 0 && spec.icon_height > 0 &&
              spec.icon_rgba.size() == static_cast<uint64_t>(spec.icon_width) * spec.icon_height * 4)
      << "Tray::create REQUIRES an icon of icon_width*icon_height*4 bytes";
  std::vector<std::string> ids;
  for (const auto& entry : spec.menu) {
    if (const auto* item = std::get_if<TrayMenuItem>(&entry)) {
      // A linear count over earlier ids: for menu items a, b, a the third item is reported as "a
      // repeats". Entries of other menu alternatives are skipped.
      EXPECT_EQ(std::count(ids.begin(), ids.end(), item->id), 0)
          << "Tray::create REQUIRES distinct item ids; " << item->id << " repeats";
      ids.push_back(item->id);
    }
  }
  Lock lock(mu_);
  // An injected create failure is checked before the duplicate-id rule.
  if (failure_) return fail(*failure_);
  for (const auto& icon : icons_) {
    if (icon.id == spec.id) return fail("a tray icon with the id " + spec.id + " exists already");
  }
  icons_.push_back(std::move(spec));
  return ok();
}

std::optional<TraySpec> FakeTray::icon(std::string_view id) const {
  Lock lock(mu_);
  for (const auto& icon : icons_) {
    if (icon.id == id) return icon;
  }
  return std::nullopt;
}

// An icon counts as shown only while the tray host is running and the icon has been created.
bool FakeTray::shown(std::string_view id) {
  Lock lock(mu_);
  return host_running_ &&
         std::any_of(icons_.begin(), icons_.end(), [&](const TraySpec& icon) { return icon.id == id; });
}

void FakeTray::set_tray_host(bool running) {
  Lock lock(mu_);
  host_running_ = running;
}

Status FakeTray::notify(std::string_view id, std::string_view text) {
  EXPECT_FALSE(text.empty()) << "Tray::notify REQUIRES a text";
  // shown() takes mu_ itself, so it must be called before the lock below; locking the
  // non-recursive mutex twice would deadlock.
  const bool icon_shown = shown(id);
  Lock lock(mu_);
  // A notice is accepted when either a notification server runs or the icon is shown; only the
  // text is recorded, not the tray id.
  if (!notification_server_ && !icon_shown) return fail("no notification server and no tray icon to show it");
  notices_.emplace_back(text);
  return ok();
}

std::vector<std::string> FakeTray::notices() const {
  Lock lock(mu_);
  return notices_;
}

void FakeTray::set_notification_server(bool running) {
  Lock lock(mu_);
  notification_server_ = running;
}

size_t FakeTray::icon_count() const {
  Lock lock(mu_);
  return icons_.size();
}

void FakeTray::fail_create(std::string message) {
  Lock lock(mu_);
  failure_ = std::move(message);
}

void FakeTray::heal() {
  Lock lock(mu_);
  failure_.reset();
}

bool FakeTray::choose(std::string_view tray_id, std::string_view item_id) {
  // icon() returns a copy, so the menu search and the callback run on that copy without holding
  // the lock, and the callback may call back into the tray.
  auto spec = icon(tray_id);
  if (!spec) return false;
  const bool has_item = std::any_of(spec->menu.begin(), spec->menu.end(), [&](const TrayMenuEntry& e) {
    const auto* item = std::get_if<TrayMenuItem>(&e);
    return item && item->id == item_id;
  });
  if (!has_item) return false;
  if (spec->on_menu) spec->on_menu(item_id);
  return true;
}

bool FakeTray::icon_event(std::string_view tray_id, const TrayIconEvent& event) {
  auto spec = icon(tray_id);
  if (!spec) return false;
  if (spec->on_icon) spec->on_icon(event);
  return true;
}

// --------------------------------------------------------- global shortcuts

void FakeShortcuts::set_handler(HotkeyHandler handler) {
  Lock lock(mu_);
  // Expects the handler to be set before any hotkey is held; the EXPECT only reports, and the
  // handler is replaced regardless.
  EXPECT_TRUE(held_.empty()) << "GlobalShortcuts::set_handler REQUIRES no registration yet";
  handler_ = std::move(handler);
}

Status FakeShortcuts::register_hotkey(const Hotkey& hotkey) {
  EXPECT_FALSE(hotkey.key.empty()) << "GlobalShortcuts::register_hotkey REQUIRES a key";
  Lock lock(mu_);
  calls_.push_back("register " + describe_hotkey(hotkey));
  // Refusals are searched in insertion order and the first match's message is returned; they are
  // checked before the already-registered rule.
  for (const auto& [refused, message] : refusals_) {
    if (refused == hotkey) return fail(message);
  }
  if (std::find(held_.begin(), held_.end(), hotkey) != held_.end()) {
    return fail("hotkey already registered: " + describe_hotkey(hotkey));
  }
  held_.push_back(hotkey);
  return ok();
}

// Every attempt is logged first, and an injected unregister failure leaves the hotkey held.
Status FakeShortcuts::unregister_hotkey(const Hotkey& hotkey) {
  Lock lock(mu_);
  calls_.push_back("unregister " + describe_hotkey(hotkey));
  for (const auto& [failing, message] : unregister_failures_) {
    if (failing == hotkey) return fail(message);
  }
  auto it = std::find(held_.begin(), held_.end(), hotkey);
  if (it == held_.end()) return fail("hotkey not registered: " + describe_hotkey(hotkey));
  held_.erase(it);
  return ok();
}

bool FakeShortcuts::is_registered(const Hotkey& hotkey) {
  Lock lock(mu_);
  return std::find(held_.begin(), held_.end(), hotkey) != held_.end();
}

std::vector<Hotkey> FakeShortcuts::registered() const {
  Lock lock(mu_);
  return held_;
}

std::vector<std::string> FakeShortcuts::calls() const {
  Lock lock(mu_);
  return calls_;
}

void FakeShortcuts::clear_calls() {
  Lock lock(mu_);
  calls_.clear();
}

bool FakeShortcuts::has_handler() const {
  Lock lock(mu_);
  return static_cast<bool>(handler_);
}

void FakeShortcuts::refuse(const Hotkey& hotkey, std::string message) {
  Lock lock(mu_);
  refusals_.emplace_back(hotkey, std::move(message));
}

void FakeShortcuts::fail_unregister(const Hotkey& hotkey, std::string message) {
  Lock lock(mu_);
  unregister_failures_.emplace_back(hotkey, std::move(message));
}

// Removes every refusal and unregister failure recorded for this hotkey, however many refuse or
// fail_unregister added.
void FakeShortcuts::heal(const Hotkey& hotkey) {
  Lock lock(mu_);
  std::erase_if(refusals_, [&](const auto& r) { return r.first == hotkey; });
  std::erase_if(unregister_failures_, [&](const auto& r) { return r.first == hotkey; });
}

bool FakeShortcuts::press(const Hotkey& hotkey) { return deliver(hotkey, HotkeyState::kPressed); }

bool FakeShortcuts::release(const Hotkey& hotkey) { return deliver(hotkey, HotkeyState::kReleased); }

// Returns false when the hotkey is not held or no handler is set; otherwise the handler copy runs
// after the lock is released.
bool FakeShortcuts::deliver(const Hotkey& hotkey, HotkeyState state) {
  HotkeyHandler handler;
  {
    Lock lock(mu_);
    if (std::find(held_.begin(), held_.end(), hotkey) == held_.end()) return false;
    handler = handler_;
  }
  if (!handler) return false;
  handler(hotkey, state);
  return true;
}

// ------------------------------------------------------------------ dialogs

Result<std::optional<std::string>> FakeDialogs::pick_folder(std::string_view owner) {
  return next(DialogRequest{DialogKind::kFolder, "", std::nullopt, std::string(owner)});
}

Result<std::optional<std::string>> FakeDialogs::pick_file_to_open(std::string_view owner, const FileFilter& filter) {
  return next(DialogRequest{DialogKind::kOpenFile, "", filter, std::string(owner)});
}

Result<std::optional<std::string>> FakeDialogs::pick_save_path(std::string_view owner,
                                                               const std::string& suggested_name,
                                                               const FileFilter& filter) {
  return next(DialogRequest{DialogKind::kSavePath, suggested_name, filter, std::string(owner)});
}

void FakeDialogs::answer(DialogKind kind, DialogAnswer answer) {
  Lock lock(mu_);
  answers_[kind].push_back(std::move(answer));
}

std::vector<DialogRequest> FakeDialogs::requests() const {
  Lock lock(mu_);
  return requests_;
}

// The request is recorded even when no answer is queued, so requests() lists every dialog opened,
// including unanswered ones.
DialogAnswer FakeDialogs::next(DialogRequest request) {
  Lock lock(mu_);
  auto& queue = answers_[request.kind];
  requests_.push_back(std::move(request));
  // With no answer queued for this kind, the dialog gives an empty optional instead of a path or
  // error.
  if (queue.empty()) return std::optional<std::string>();
  // Answers are queued per dialog kind and consumed first in, first out, so a test queues them in
  // the order the code asks.
  DialogAnswer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

// ---------------------------------------------------------------- autostart

Status FakeAutostart::set_enabled(bool enabled) {
  Lock lock(mu_);
  // The requested value is recorded before the failure check; a failing call leaves enabled_
  // unchanged.
  calls_.push_back(enabled);
  if (failure_) return fail(*failure_);
  enabled_ = enabled;
  return ok();
}

bool FakeAutostart::enabled() const {
  Lock lock(mu_);
  return enabled_;
}

std::vector<bool> FakeAutostart::calls() const {
  Lock lock(mu_);
  return calls_;
}

void FakeAutostart::fail_with(std::string message) {
  Lock lock(mu_);
  failure_ = std::move(message);
}

void FakeAutostart::heal() {
  Lock lock(mu_);
  failure_.reset();
}

// Sets the starting state without adding to calls(), so tests see only the code's own requests.
void FakeAutostart::preset(bool enabled) {
  Lock lock(mu_);
  enabled_ = enabled;
}

// ---------------------------------------------------------- process control

void FakeProcess::exit(int code) {
  // Only records the code; no process ends, so the test continues and can assert on exit_codes().
  Lock lock(mu_);
  exit_codes_.push_back(code);
}

Status FakeProcess::restart() {
  Lock lock(mu_);
  // Counts each attempt, including ones that then fail.
  ++restarts_;
  if (restart_failure_) return fail(*restart_failure_);
  return ok();
}

Status FakeProcess::open(std::string_view target) {
  EXPECT_FALSE(target.empty()) << "ProcessControl::open REQUIRES a target";
  Lock lock(mu_);
  // The target is recorded before the failure check, so failed opens still show up in opened().
  opened_.emplace_back(target);
  if (open_failure_) return fail(*open_failure_);
  return ok();
}

Status FakeProcess::reveal(std::string_view path) {
  // The check is only that the path starts with '/'; a relative path is still recorded after the
  // failure is reported.
  EXPECT_TRUE(!path.empty() && path.front() == '/') << "ProcessControl::reveal REQUIRES an absolute path";
  Lock lock(mu_);
  revealed_.emplace_back(path);
  if (reveal_failure_) return fail(*reveal_failure_);
  return ok();
}

std::vector<int> FakeProcess::exit_codes() const {
  Lock lock(mu_);
  return exit_codes_;
}

int FakeProcess::restarts() const {
  Lock lock(mu_);
  return restarts_;
}

std::vector<std::string> FakeProcess::opened() const {
  Lock lock(mu_);
  return opened_;
}

std::vector<std::string> FakeProcess::revealed() const {
  Lock lock(mu_);
  return revealed_;
}

void FakeProcess::fail_restart(std::string message) {
  Lock lock(mu_);
  restart_failure_ = std::move(message);
}

void FakeProcess::fail_open(std::string message) {
  Lock lock(mu_);
  open_failure_ = std::move(message);
}

void FakeProcess::fail_reveal(std::string message) {
  Lock lock(mu_);
  reveal_failure_ = std::move(message);
}

void FakeProcess::heal() {
  Lock lock(mu_);
  restart_failure_.reset();
  open_failure_.reset();
  reveal_failure_.reset();
}

// ------------------------------------------------------------ file protocol

Status FakeFileProtocol::allow_folder(std::string_view folder) {
  Lock lock(mu_);
  // Unlike the process fakes, a refused folder is not recorded in allowed().
  if (failure_) return fail(*failure_);
  allowed_.emplace_back(folder);
  return ok();
}

std::vector<std::string> FakeFileProtocol::allowed() const {
  Lock lock(mu_);
  return allowed_;
}

void FakeFileProtocol::fail_with(std::string message) {
  Lock lock(mu_);
  failure_ = std::move(message);
}

void FakeFileProtocol::heal() {
  Lock lock(mu_);
  failure_.reset();
}

}  // namespace velmora::testing
