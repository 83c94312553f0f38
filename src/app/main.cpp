// velmora, the desktop program: the shell's services are made and
// registered, the built-in configuration is built on its own thread, the
// GTK application with its main window is built, and the main loop runs;
// the set-up runs from the loop's first idle callback, once "main" exists.
// The process ends only through _exit (after flushing), from a tray quit, a
// close of the library window with close-to-tray off, a restart or a fault.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "config/asset_provider.h"
#include "config/asset_table.h"
#include "config/page_serving.h"
#include "desktop/dispatcher.h"
#include "desktop/hotkeys.h"
#include "desktop/setup.h"
#include "desktop/windows_tray.h"
#include "platform/asset_scope.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_tray.h"
#include "platform/gtk/process_control.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/x11_shortcuts.h"
#include "platform/gtk/xdg_autostart.h"
#include "platform/updater.h"
#include "platform/updater_service.h"
#include "platform/x11_screen.h"
#include "platform/x11_window_inspector.h"

namespace velmora {
namespace {

// A fault that ends the program at once: the message, then an abort.
[[noreturn]] void fault(const std::string& message) {
  std::cerr << message << std::endl;
  std::fflush(nullptr);
  std::abort();
}

gtk::ShellOptions shell_options(const AppContext& context) {
  gtk::ShellOptions options;
  options.app_version = context.identity.version;
  options.app_name = context.identity.product_name;
  options.app_identifier = context.identity.identifier;
  options.grant = context.grant;
  options.page_script = std::string(shell_page_script());
  options.icon_width = context.default_icon.width;
  options.icon_height = context.default_icon.height;
  options.icon_rgba = context.default_icon.rgba;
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

gtk::CommandReply reply_of(const CommandAnswer& answer) {
  if (answer.ok) return gtk::CommandReply::value(answer.json);
  // The dispatcher writes an error as a JSON string; the envelope wants the
  // bare text.
  const Json text = Json::parse(answer.json, nullptr, false);
  return gtk::CommandReply::error(text.is_string() ? text.get<std::string>() : answer.json);
}

int run(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);

  // The shell's services, registered in the order the pages and the grant
  // know them: clipboard-manager, updater, process, dialog, autostart,
  // global-shortcut. They live until the process ends (never destroyed: the
  // process ends through _exit).
  auto* clipboard = new gtk::GtkClipboardService();
  // The updater takes its endpoint and key from the configuration, built
  // below; its slot is filled once that exists.
  std::unique_ptr<UpdateService>* updater = new std::unique_ptr<UpdateService>();
  auto* process = new gtk::LinuxProcessControl(arguments);
  gtk::GtkShell* shell_ptr = nullptr;
  auto* dialogs = new gtk::GtkDialogs([&shell_ptr]() -> GtkWindow* {
    if (!shell_ptr || !shell_ptr->is_visible("main").value_or(false)) return nullptr;
    return shell_ptr->gtk_window("main");
  });
  auto* autostart = new gtk::XdgAutostart();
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
  auto* shell = new gtk::GtkShell(shell_options(*context));
  shell_ptr = shell;
  if (Status started = shell->init(&argc, &argv); !started)
    fault("velmora の起動に失敗しました: " + started.error().message);

  auto* services = new ShellServices{shell,     clipboard, shell,   tray,  shortcuts, dialogs,
                                     autostart, process,   scope,   screen, inspector};
  shortcuts->set_handler(global_shortcut_handler(*services, *managed));
  shortcuts->set_dispatch([shell](std::function<void()> run, uint32_t time) { shell->dispatch(std::move(run), time); });
  tray->set_dispatch([shell](std::function<void()> run, uint32_t time) { shell->dispatch(std::move(run), time); });

  auto* provider = new AssetProvider(*context->assets);
  provider->setup();
  shell->set_scheme_server([provider, scope](std::string_view path) {
    ServedResponse served = serve_request(*provider, *scope, path);
    return gtk::SchemeResponse{served.status, std::move(served.content_type), std::move(served.headers),
                               std::move(served.body)};
  });
  shell->set_program_handler([services, managed](std::string_view name, const std::string& args)
                                 -> std::optional<gtk::CommandReply> {
    auto answer = invoke_handler(command_table(), *services, *managed, name, CommandPayload::json(args));
    if (!answer) return std::nullopt;
    return reply_of(*answer);
  });

  *updater = std::make_unique<UpdateService>(std::make_shared<CurlUpdater>(update_settings(*context)));
  for (const char* command : {"check", "download", "download_and_install", "install"}) {
    shell->add_shell_command(std::string("plugin:updater|") + command,
                             [shell, updater, command](const gtk::ShellRequest& request, const gtk::Responder& responder) {
                               const std::string view = request.webview_label;
                               (*updater)->invoke(
                                   command, request.args,
                                   [shell, view](uint64_t channel) { return shell->channel(view, channel); },
                                   [responder](Result<Json> result) {
                                     if (result)
                                       responder.ok(result->dump(-1, ' ', false, Json::error_handler_t::replace));
                                     else
                                       responder.error(result.error().message);
                                   });
                             });
  }
  shell->add_shell_command("plugin:process|restart", [process](const gtk::ShellRequest&, const gtk::Responder& r) {
    // Does not return on success; the page waits for no answer.
    if (Status restarted = process->restart(); !restarted) r.error(restarted.error().message);
  });
  shell->add_shell_command("plugin:process|exit", [process](const gtk::ShellRequest& request, const gtk::Responder&) {
    int code = 0;
    if (auto it = request.args.find("code"); it != request.args.end() && it->is_number_integer())
      code = it->get<int>();
    process->exit(code);
  });

  // The window the shell makes by itself, before the set-up.
  if (Status made = shell->create(context->main_window); !made)
    fault("velmora の起動に失敗しました: " + made.error().message);

  // The set-up runs first of all work, from the loop's first idle callback;
  // page requests that arrive earlier wait behind it.
  shell->run_first([services, managed, context] {
    SetupOptions options;
    options.tray_icon = WindowIcon{context->default_icon.width, context->default_icon.height, context->default_icon.rgba};
    auto placed = setup(*services, *managed, options);
    if (!placed) fault("Failed to setup app: " + placed.error().message);
  });
  shell->run();
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) { return velmora::run(argc, argv); }
