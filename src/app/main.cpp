// velmora, the desktop program: the shell's services are made and
// registered, the built-in configuration is built on its own thread, the
// GTK application with its main window is built, and the main loop runs;
// the set-up is the command worker's first job, once "main" exists.
// The process ends only through _exit (after flushing), from a tray quit, a
// close of the library window with close-to-tray off or without a tray icon
// shown, a restart, a second start on a library that another process runs
// (which brings that one's window forward), or a fault.
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge_core.h"
#include "config/app_context.h"
#include "desktop/autostart_entry.h"
#include "desktop/commands/settings_commands.h"
#include "desktop/dispatcher.h"
#include "desktop/hotkeys.h"
#include "desktop/page_commands.h"
#include "desktop/setup.h"
#include "desktop/texts.h"
#include "desktop/window_place.h"
#include "desktop/windows_tray.h"
#include "library/data_dir.h"
#include "library/paths.h"
#include "platform/asset_scope.h"
#include "platform/child_processes.h"
#include "platform/inspector_environment.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_tray.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/user_time.h"
#include "platform/gtk/process_control.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/single_instance.h"
#include "platform/gtk/x11_shortcuts.h"
#include "platform/gtk/xdg_autostart.h"
#include "platform/updater.h"
#include "platform/updater_service.h"
#include "platform/x11_screen.h"
#include "platform/x11_window_inspector.h"
#include "serving/asset_provider.h"
#include "serving/asset_table.h"
#include "serving/page_serving.h"

namespace velmora {
namespace {

// A fault that ends the program at once: the message, then an abort.
[[noreturn]] void fault(const std::string& message) {
  std::cerr << message << std::endl;
  std::fflush(nullptr);
  std::abort();
}

// The pages' background (--bg of their style sheets) in each theme.
uint32_t page_background(std::string_view theme) { return theme == "light" ? 0xf5f6f8 : 0x0f1115; }

// The stored theme, read before the set-up so that the first window paints in
// it; dark (the pages' default) when there is no library yet.
std::string first_theme() {
  const Result<std::string> dir = resolve_data_dir();
  return dir ? peek_theme(join_path(*dir, "db.sqlite")) : std::string("dark");
}

// The broadcaster the commands use: the bridge's, which also hands a theme
// change to the shell, so the windows' own background follows the pages'.
class ThemeFollowingBroadcaster final : public Broadcaster {
 public:
  ThemeFollowingBroadcaster(Broadcaster& pages, gtk::GtkShell& shell) : pages_(pages), shell_(shell) {}
  Status emit(std::string_view event, const Json& payload) override {
    if (event == "velmora://theme-changed" && payload.is_string()) {
      const std::string theme = payload.get<std::string>();
      shell_.set_page_theme(theme, page_background(theme));
    }
    return pages_.emit(event, payload);
  }

 private:
  Broadcaster& pages_;
  gtk::GtkShell& shell_;
};

gtk::ShellOptions shell_options(const AppContext& context, bool automation) {
  gtk::ShellOptions options;
  options.app_version = context.identity.version;
  options.app_name = context.identity.product_name;
  options.automation = automation;
  options.page_script = std::string(shell_page_script());
  options.icon_width = context.default_icon.width;
  options.icon_height = context.default_icon.height;
  options.icon_rgba = context.default_icon.rgba;
  options.page_theme = first_theme();
  options.page_background = page_background(options.page_theme);
  return options;
}

UpdateSettings update_settings(const AppContext& context) {
  UpdateSettings settings;
  const UpdaterSettings configured = context.updater();
  if (!configured.endpoints.empty()) settings.endpoint = configured.endpoints.front();
  settings.pubkey = configured.pubkey;
  settings.current_version = context.identity.version;
  return settings;
}

// The bridge's options: its commands and admission come from the page
// commands' adapter, the shell commands' services from the shell.
bridge::BridgeOptions bridge_options(const AppContext& context, const PageCommands& pages, gtk::GtkShell& shell,
                                     UpdateService& updater, ProcessControl& process) {
  bridge::BridgeOptions options;
  options.grant = context.grant;
  options.is_own_page = [&pages](std::string_view url) { return pages.is_own_page(url); };
  options.program = [&pages](const bridge::PageRef& page, std::string_view name, const std::string& args,
                             std::function<void(bridge::CommandReply)> answer) {
    pages.run(page, name, args, std::move(answer));
  };
  options.app_version = context.identity.version;
  options.app_name = context.identity.product_name;
  options.app_identifier = context.identity.identifier;
  options.shell_version = gtk::GtkShell::engine_version();
  options.windows = &shell;
  options.updater = &updater;
  options.process = &process;
  return options;
}

// The bridge's callbacks reach the pages through the shell's views.
class ViewSink final : public bridge::PageSink {
 public:
  explicit ViewSink(gtk::GtkShell& shell) : shell_(shell) {}
  void call_back(const std::string& view, uint64_t handler, std::string value_json) override {
    shell_.call_back(view, handler, std::move(value_json));
  }

 private:
  gtk::GtkShell& shell_;
};

// The one test-only switch: a WebDriver session (WebKitWebDriver starts the
// program with it) may drive the pages. The program reads no other
// argument, and without it nothing outside the program can drive a view.
bool automation_requested(const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i] == "--automation") return true;
  return false;
}

// The running program's library window comes forward for a second start,
// which then ends (single_instance.h). The handler is filled in once the
// windows and the command queue exist; a start before that finds it empty
// and the window comes up by itself.
std::function<void()>* guard_single_instance() {
  auto* activate = new std::function<void()>();
  const Result<std::string> data_dir = resolve_data_dir();
  if (!data_dir) return activate;  // the set-up reports it
  char* resolved = realpath(data_dir->c_str(), nullptr);
  const std::string library = resolved ? resolved : *data_dir;
  std::free(resolved);
  const std::string cache = g_get_user_cache_dir();
  (void)g_mkdir_with_parents(cache.c_str(), 0700);
  const Result<std::string> folder = gtk::instance_socket_folder(g_get_user_runtime_dir(), cache + "/velmora-run");
  if (!folder) {
    std::cerr << "velmora: " << folder.error().message << std::endl;
    return activate;
  }
  const std::string path = gtk::instance_socket_path(*folder, library);
  const Result<gtk::InstanceRole> role = gtk::claim_instance(path, [activate] {
    if (*activate) (*activate)();
  });
  if (!role) {
    std::cerr << "velmora: " << role.error().message << std::endl;
  } else if (*role == gtk::InstanceRole::kSecond) {
    std::cerr << "velmora: already running on " << library << "; its window was brought to the front" << std::endl;
    std::fflush(nullptr);
    ::_exit(0);
  }
  return activate;
}

int run(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  // The children this image starts with are not its own (a shell's jobs
  // handed over by exec); ended ones of an earlier image are reaped.
  reap_ended_children();
  note_inherited_children();
  const bool automation = automation_requested(arguments);
  // Before WebKit (and any thread) starts: an inherited inspector address
  // would open every page to whoever reaches it.
  clear_inspector_environment(automation);
  std::function<void()>* activate = guard_single_instance();

  // The shell's services, registered in the order the pages and the grant
  // know them: clipboard-manager, updater, process, dialog, autostart,
  // global-shortcut. They live until the process ends (never destroyed: the
  // process ends through _exit).
  auto* clipboard = new gtk::GtkClipboardService();
  auto* process = new gtk::LinuxProcessControl(arguments);
  gtk::GtkShell* shell_ptr = nullptr;
  auto* dialogs = new gtk::GtkDialogs([&shell_ptr](std::string_view owner) -> GtkWindow* {
    if (!shell_ptr) return nullptr;
    // A dialog of a hidden window would open behind everything, and the
    // window would come up over the program's other windows when it closes.
    for (std::string_view label : {owner, std::string_view("main")})
      if (!label.empty() && shell_ptr->is_visible(label).value_or(false)) return shell_ptr->gtk_window(label);
    return nullptr;
  });
  auto* autostart = new gtk::XdgAutostart(autostart_entry);
  auto* shortcuts = new gtk::X11GlobalShortcuts();

  auto* managed = new ManagedState();
  auto* scope = new AssetScope();
  auto* tray = new gtk::GtkTray();
  auto* screen = new X11ScreenCapture();
  auto* inspector = new X11WindowInspector();

  // The built-in configuration, on its own named thread with an 8 MiB stack.
  Result<AppContext> built = run_context_builder(&embedded_assets());
  if (!built) fault(built.error().message);
  const AppContext* context = new AppContext(std::move(*built));

  // The application: display, web context, scheme, then the main window.
  auto* shell = new gtk::GtkShell(shell_options(*context, automation));
  shell_ptr = shell;
  if (Status started = shell->init(&argc, &argv); !started)
    fault(desktop::text::startup_failed(started.error().message));

  auto* provider = new AssetProvider(*context->assets);
  // The updater takes its endpoint and key from the configuration.
  auto* updater = new UpdateService(std::make_shared<CurlUpdater>(update_settings(*context)));

  // The bridge: every page request, close request, tray and hotkey event
  // runs through its one executor, on a worker thread of its own, so that a
  // command's time is never time in which the windows cannot paint. What a
  // command needs of GTK (windows, dialogs, clipboard, tray, hotkeys) the
  // shell's services run on the main thread while the command waits.
  auto* executor = new bridge::WorkerExecutor();
  auto* sink = new ViewSink(*shell);
  // The page request road: the adapter gives the bridge its commands and
  // its judge of documents, the scheme its responses, the views their
  // navigation rule (desktop/page_commands.h).
  auto* pages = new PageCommands({.assets = *provider,
                                  .origin = std::string(gtk::kOrigin),
                                  .scope = *scope,
                                  .table = command_table(),
                                  .managed = *managed});
  auto* core = new bridge::BridgeCore(bridge_options(*context, *pages, *shell, *updater, *process), *executor, *sink);
  auto* services = new ShellServices{.broadcaster = new ThemeFollowingBroadcaster(*core, *shell),
                                     .clipboard = clipboard,
                                     .windows = shell,
                                     .tray = tray,
                                     .shortcuts = shortcuts,
                                     .dialogs = dialogs,
                                     .autostart = autostart,
                                     .process = process,
                                     .file_protocol = scope,
                                     .screen = screen,
                                     .window_inspector = inspector};
  // The commands' broadcaster is the bridge: the adapter gets the services
  // once both exist, before any page can ask (the shell's hooks are set
  // below).
  pages->attach(*services);

  auto dispatch = [executor](std::function<void()> work, uint32_t x_time) {
    executor->submit([work = std::move(work), x_time] {
      gtk::ScopedUserTime scoped(x_time);
      work();
    });
  };
  gtk::ShellHooks hooks;
  hooks.request = [core](const std::string& view, const std::string& url, std::string text, gtk::PageReply reply) {
    core->request(bridge::PageRef{view, view, view, url}, std::move(text), std::move(reply));
  };
  hooks.page_gone = [core](const std::string& view) { core->page_gone(view); };
  hooks.view_event = [core](const std::string& view, const std::string& event, const Json& payload) {
    core->emit_to(bridge::EventTarget{false, view}, event, payload);
  };
  hooks.dispatch = dispatch;
  hooks.navigation_allowed = [pages](std::string_view own_page, std::string_view url) {
    return pages->may_navigate(own_page, url);
  };
  shell->set_hooks(std::move(hooks));
  *activate = [shell, services, dispatch] {
    dispatch([services] { show_library_window(*services); }, shell->server_time());
  };
  shortcuts->set_handler(global_shortcut_handler(*services, *managed));
  shortcuts->set_dispatch(dispatch);
  tray->set_dispatch(dispatch);

  shell->set_scheme_server([pages](std::string_view path) { return pages->serve(path); });

  // The window the shell makes by itself, before the set-up, where the user
  // last left it when that place lies on a monitor present now.
  WindowSpec main_spec = context->main_window;
  std::optional<WindowPlace> place;
  if (auto folder = config_folder(); folder) {
    if (auto monitors = shell->monitors(); monitors) {
      const LogicalSize least = main_spec.min_size.value_or(LogicalSize{1, 1});
      place = load_window_place(*folder, *monitors,
                                PhysicalSize{static_cast<uint32_t>(least.width), static_cast<uint32_t>(least.height)});
      if (place) {
        // A maximised window is made at its normal place and then
        // maximised: unmaximising it goes back there.
        if (place->maximized && place->normal) {
          place->position = place->normal->position;
          place->size = place->normal->size;
        }
        const double scale = std::max(1.0, monitors->empty() ? 1.0 : monitors->front().scale_factor);
        main_spec.size = LogicalSize{place->size.width / scale, place->size.height / scale};
        main_spec.position = LogicalPosition{place->position.x / scale, place->position.y / scale};
      }
    }
  }
  if (Status made = shell->create(main_spec); !made) fault(desktop::text::startup_failed(made.error().message));
  if (place) {
    (void)shell->set_physical_position(main_spec.label, place->position);
    if (place->maximized) (void)shell->maximize(main_spec.label);
  }

  // The set-up runs first of all work; page requests that arrive earlier
  // wait behind it. Its window and tray calls run once the main loop runs.
  executor->submit_first([services, managed, context] {
    SetupOptions options;
    options.tray_icon =
        WindowIcon{context->default_icon.width, context->default_icon.height, context->default_icon.rgba};
    auto placed = setup(*services, *managed, options);
    if (!placed) fault("Failed to setup app: " + placed.error().message);
  });
  shell->run();
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) { return velmora::run(argc, argv); }
