/*
 * Puts tray icons with menus on the desktop and sends notices. create checks the spec and asks the
 * session bus for a StatusNotifier watcher; if one exists, it also writes the icon's picture to a
 * runtime folder, all on the caller's thread. create_icon then runs on the main thread and builds
 * an AppIndicator from that folder, or else an XEmbed GtkStatusIcon. Menu and icon clicks go
 * through the owner's dispatch together with their event time, and each handler runs under a
 * ScopedUserTime. notify prefers a desktop notification and otherwise puts the notice in the
 * status icon's tooltip for two minutes.
 */
#include "platform/gtk/gtk_tray.h"

#include <gtk/gtk.h>
#include <glib/gstdio.h>
#include <libayatana-appindicator/app-indicator.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "library/text.h"
#include "platform/gtk/gdk_x11.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/user_time.h"

// GtkStatusIcon is the only XEmbed tray icon GTK 3 has; it is deprecated in
// favour of StatusNotifier, which is used first wherever a host runs.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace velmora::gtk {

// One tray icon's state, owned through icons_; signal handlers and the tooltip timer hold raw
// pointers to it, so it stays at one address as long as icons_ holds it.
struct GtkTray::Icon {
  GtkTray* owner = nullptr;
  TraySpec spec;
  // Sunk to a strong reference in create_icon; the same menu serves the indicator and the status
  // icon's popup.
  GtkWidget* menu = nullptr;
  // Set only when no indicator could be made.
  GtkStatusIcon* status_icon = nullptr;
  AppIndicator* indicator = nullptr;
  // The folder the indicator loads its picture from; empty for a status icon.
  std::string icon_dir;
  // The timer that gives the tooltip back its own text after a notice.
  guint tooltip_reset = 0;
};

namespace {

// Asks the bus daemon whether any connection owns name; no bus, a failed call or a call that times
// out after 2000 ms all count as not owned.
bool has_bus_name(const char* name) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// How long a notice stays in the icon's tooltip where no notification
// server shows it: long enough for a user who looks for what happened.
constexpr guint kTooltipNoticeSeconds = 120;

// Sends one notification (org.freedesktop.Notifications), replacing the
// program's previous one; answers the id the server gave it.
Result<uint32_t> send_notification(std::string_view text, uint32_t replaces) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::string message = error ? error->message : "no session bus";
    if (error) g_error_free(error);
    return fail(message);
  }
  // Servers may read the body as markup; the text is plain.
  gchar* body = g_markup_escape_text(std::string(text).c_str(), -1);
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // Notify's arguments are the app name, the id to replace, an empty icon, a summary, the escaped
  // body, no actions, no hints and -1 for the server's default timeout.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify",
      g_variant_new("(susssasa{sv}i)", "velmora", replaces, "", "velmora", body, &actions, &hints, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &error);
  g_free(body);
  g_object_unref(bus);
  if (!reply) {
    std::string message = error ? error->message : "no notification server";
    if (error) g_error_free(error);
    return fail(message);
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return static_cast<uint32_t>(id);
}

// The pixbuf points into its own heap copy of the icon's RGBA, freed by the destroy callback
// together with the pixbuf, so the spec may change afterwards.
GdkPixbuf* pixbuf_of(const TraySpec& spec) {
  auto* pixels = new std::vector<uint8_t>(spec.icon_rgba);
  return gdk_pixbuf_new_from_data(
      pixels->data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(spec.icon_width),
      static_cast<int>(spec.icon_height), static_cast<int>(spec.icon_width) * 4,
      [](guchar*, gpointer data) { delete static_cast<std::vector<uint8_t>*>(data); }, pixels);
}

// Per-item data for the activate handler, deleted by the closure's destroy notify.
struct ItemData {
  GtkTray::Icon* icon;
  std::string id;
};

void dispatch_of(GtkTray::Icon* icon, std::function<void()> run, uint32_t time) {
  icon->owner->dispatch(std::move(run), time);
}

// The handler and the id are copied into the dispatched call, so that call does not touch the icon
// or the item when it runs.
void on_item_activate(GtkMenuItem*, gpointer data) {
  auto* item = static_cast<ItemData*>(data);
  GtkTray::Icon* icon = item->icon;
  if (!icon->spec.on_menu) return;
  // The click's event time goes both to dispatch and to the ScopedUserTime that surrounds the
  // handler.
  const uint32_t time = gtk_get_current_event_time();
  TrayMenuHandler handler = icon->spec.on_menu;
  std::string id = item->id;
  dispatch_of(
      icon,
      [handler, id, time] {
        ScopedUserTime scoped(time);
        handler(id);
      },
      time);
}

GtkWidget* build_menu(GtkTray::Icon* icon) {
  GtkWidget* menu = gtk_menu_new();
  // Each entry becomes a labelled item or a separator, in spec order; an accelerator that
  // parse_accelerator refuses is dropped silently and the item still appears.
  for (const TrayMenuEntry& entry : icon->spec.menu) {
    GtkWidget* widget = nullptr;
    if (const auto* item = std::get_if<TrayMenuItem>(&entry)) {
      widget = gtk_menu_item_new_with_label(item->text.c_str());
      if (item->accelerator) {
        if (auto accel = parse_accelerator(*item->accelerator)) {
          GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
          // Only the label shows the accelerator; no key binding is installed.
          if (GTK_IS_ACCEL_LABEL(label))
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), accel->keyval,
                                      static_cast<GdkModifierType>(accel->modifiers));
        }
      }
      gtk_widget_set_name(widget, item->id.c_str());
      g_signal_connect_data(
          widget, "activate", G_CALLBACK(on_item_activate), new ItemData{icon, item->id},
          [](gpointer data, GClosure*) { delete static_cast<ItemData*>(data); }, GConnectFlags(0));
    } else {
      widget = gtk_separator_menu_item_new();
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  gtk_widget_show_all(menu);
  return menu;
}

// Button 3 is right, 2 is middle, and every other number, 1 included, is reported as left.
MouseButton button_of(guint button) {
  if (button == 3) return MouseButton::kRight;
  if (button == 2) return MouseButton::kMiddle;
  return MouseButton::kLeft;
}

void send_icon_event(GtkTray::Icon* icon, TrayIconEvent event, uint32_t time) {
  if (!icon->spec.on_icon) return;
  TrayIconHandler handler = icon->spec.on_icon;
  dispatch_of(
      icon,
      [handler, event, time] {
        ScopedUserTime scoped(time);
        handler(event);
      },
      time);
}

// GTK follows a second quick press with GDK_2BUTTON_PRESS, which becomes kDoubleClick with the
// state left at its default; triple presses and other types are ignored.
gboolean on_button_press(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* icon = static_cast<GtkTray::Icon*>(data);
  TrayIconEvent e;
  e.button = button_of(event->button);
  if (event->type == GDK_2BUTTON_PRESS) {
    e.kind = TrayIconEvent::Kind::kDoubleClick;
  } else if (event->type == GDK_BUTTON_PRESS) {
    e.kind = TrayIconEvent::Kind::kClick;
    e.state = ButtonState::kDown;
  } else {
    return FALSE;
  }
  send_icon_event(icon, e, event->time);
  return FALSE;  // the right button's menu is the default handler's
}

gboolean on_button_release(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* icon = static_cast<GtkTray::Icon*>(data);
  TrayIconEvent e;
  e.kind = TrayIconEvent::Kind::kClick;
  e.button = button_of(event->button);
  e.state = ButtonState::kUp;
  send_icon_event(icon, e, event->time);
  return FALSE;
}

// Pops the shared menu up beside the status icon with GTK's positioning helper, using the button
// and time of the request.
void on_popup_menu(GtkStatusIcon* status_icon, guint button, guint time, gpointer data) {
  auto* icon = static_cast<GtkTray::Icon*>(data);
  gtk_menu_popup(GTK_MENU(icon->menu), nullptr, nullptr, gtk_status_icon_position_menu, status_icon, button, time);
}

void on_activate(GtkStatusIcon* status_icon, gpointer data) {
  // A left click with menu_on_left_click opens the menu like the right one.
  auto* icon = static_cast<GtkTray::Icon*>(data);
  if (icon->spec.menu_on_left_click)
    gtk_menu_popup(GTK_MENU(icon->menu), nullptr, nullptr, gtk_status_icon_position_menu, status_icon, 1,
                   gtk_get_current_event_time());
}

// The static flag limits the message to the first icon made without a tray for the life of the
// process; it is only used on the main thread, inside create_icon.
void report_absence_once() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::cerr << "velmora: no system tray is running; the program goes on without a tray icon" << std::endl;
}

}  // namespace

// The default dispatcher runs each call at once on the calling thread and ignores the time.
GtkTray::GtkTray() : dispatch_([](std::function<void()> run, uint32_t) { run(); }) {}

GtkTray::~GtkTray() = default;

// Answers "indicator", "status-icon", or "" for an unknown id; create_icon refuses duplicate ids,
// so at most one icon matches.
std::string GtkTray::kind(std::string_view id) const {
  for (const auto& icon : icons_) {
    if (icon->spec.id != id) continue;
    if (icon->indicator) return "indicator";
    if (icon->status_icon) return "status-icon";
  }
  return "";
}

bool GtkTray::shown(std::string_view id) {
  if (!on_main_thread()) return call_on_main([&] { return shown(id); });
  // An indicator counts as shown once it exists; a status icon counts only while a tray has
  // embedded it.
  return kind(id) == "indicator" || embedded(id);
}

// The desktop notification is tried first and replaces the previous one through the stored id;
// only when it fails does the tooltip take the notice.
Status GtkTray::notify(std::string_view id, std::string_view text) {
  if (text.empty()) return fail("a notice needs a text");
  auto sent = send_notification(text, notification_id_);
  if (sent) {
    notification_id_ = *sent;
    return ok();
  }
  if (show_in_tooltip(id, text)) return ok();
  // When both fail, the error carries the bus's message, not the tooltip's.
  return fail("no notification server and no tray icon to show it: " + sent.error().message);
}

Status GtkTray::show_in_tooltip(std::string_view id, std::string_view text) {
  if (!on_main_thread()) return call_on_main([&] { return show_in_tooltip(id, text); });
  for (const auto& icon : icons_) {
    // Only an embedded status icon with that id can carry the notice; an indicator is skipped.
    if (icon->spec.id != id || !icon->status_icon || !gtk_status_icon_is_embedded(icon->status_icon)) continue;
    // The notice goes on its own line below the usual tooltip, e.g. tooltip "Library" and text
    // "Saved" give "Library\nSaved".
    gtk_status_icon_set_tooltip_text(icon->status_icon, (icon->spec.tooltip + "\n" + std::string(text)).c_str());
    // A pending reset is cancelled so that a newer notice gets its full 120 seconds instead of
    // being cut short by the older timer.
    if (icon->tooltip_reset) g_source_remove(icon->tooltip_reset);
    icon->tooltip_reset = g_timeout_add_seconds(
        kTooltipNoticeSeconds,
        [](gpointer data) -> gboolean {
          auto* icon = static_cast<Icon*>(data);
          // The id is cleared first so a later notice does not try to remove a source that has
          // already finished.
          icon->tooltip_reset = 0;
          gtk_status_icon_set_tooltip_text(icon->status_icon, icon->spec.tooltip.c_str());
          return G_SOURCE_REMOVE;
        },
        icon.get());
    return ok();
  }
  return fail("no tray icon shown");
}

// False for an indicator or an unknown id, since only status icons can be embedded.
bool GtkTray::embedded(std::string_view id) const {
  for (const auto& icon : icons_)
    if (icon->spec.id == id && icon->status_icon) return gtk_status_icon_is_embedded(icon->status_icon);
  return false;
}

namespace {

// Earlier versions kept the icon in "velmora-tray-<pid>", one folder per run,
// never removed. Those of processes that are gone go now: only that folder
// shape, only the one picture file written into it.
void remove_folders_of_earlier_runs(const std::string& parent) {
  GDir* dir = g_dir_open(parent.c_str(), 0, nullptr);
  if (!dir) return;
  constexpr std::string_view kPrefix = "velmora-tray-";
  while (const char* name = g_dir_read_name(dir)) {
    const std::string_view entry(name);
    // The shared folder "velmora-tray" has no dash after its name, so this prefix never matches
    // it.
    if (!entry.starts_with(kPrefix)) continue;
    const std::string pid(entry.substr(kPrefix.size()));
    // Only an all-digit suffix is taken as a pid; e.g. "velmora-tray-12a" is skipped.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::filesystem::exists("/proc/" + pid)) continue;  // that run is still going
    const std::string folder = parent + "/" + std::string(entry);
    // Only the known picture is deleted; g_rmdir then leaves the folder in place if anything else
    // is inside.
    std::remove((folder + "/velmora-tray.png").c_str());
    g_rmdir(folder.c_str());
  }
  g_dir_close(dir);
}

}  // namespace

// Refuses an empty id or a size mismatch, e.g. a 16x16 icon needs exactly 1024 bytes of RGBA.
Status GtkTray::create(TraySpec spec) {
  if (spec.id.empty() || spec.icon_width == 0 || spec.icon_height == 0 ||
      spec.icon_rgba.size() != size_t{spec.icon_width} * spec.icon_height * 4)
    return fail("invalid tray icon");
  // The session bus is asked, and the indicator's picture written, on the
  // caller's thread (the command worker): a bus that is slow to answer (up
  // to 2 s) or a slow disk must not hold the main loop.
  std::string indicator_dir;
  // Without a StatusNotifier watcher no picture is written and indicator_dir stays empty, which
  // makes create_icon build a status icon.
  if (has_bus_name("org.kde.StatusNotifierWatcher")) indicator_dir = write_indicator_picture(spec);
  // The check for duplicate ids and every change to icons_ happen inside this call, on the main
  // thread.
  return call_on_main([&] { return create_icon(std::move(spec), indicator_dir); });
}

// The indicator names its image by a file in a folder of ours. The folder is
// one for every run (the process ends without cleaning up, so a folder per
// run would pile up); runs at the same time write the same picture, each
// through a name of its own renamed into place. Returns the folder, or ""
// when the picture could not be written.
std::string GtkTray::write_indicator_picture(const TraySpec& spec) {
  // A single folder under the user's runtime directory serves every run.
  const std::string dir = std::string(g_get_user_runtime_dir()) + "/velmora-tray";
  g_mkdir_with_parents(dir.c_str(), 0700);
  remove_folders_of_earlier_runs(g_get_user_runtime_dir());
  const std::string file = dir + "/velmora-tray.png";
  // The temporary name carries the pid so that runs at the same time never write the same file;
  // the rename then swaps the picture in one step, so a reader sees the old file or the new one,
  // never a partial one.
  const std::string part = file + ".part-" + std::to_string(getpid());
  GdkPixbuf* pixbuf = pixbuf_of(spec);
  bool written = gdk_pixbuf_save(pixbuf, part.c_str(), "png", nullptr, nullptr);
  if (written) {
    // Like every file of the program, the owner's only, whatever the umask.
    (void)::chmod(part.c_str(), 0600);
    written = std::rename(part.c_str(), file.c_str()) == 0;
  }
  g_object_unref(pixbuf);
  // On any failure the temporary file is deleted, since a failed save may still have left it
  // behind.
  if (!written) std::remove(part.c_str());
  return written ? dir : std::string();
}

// Runs on the main thread; a duplicate id fails before anything is built.
Status GtkTray::create_icon(TraySpec spec, const std::string& indicator_dir) {
  if (std::any_of(icons_.begin(), icons_.end(), [&](const auto& i) { return i->spec.id == spec.id; }))
    return fail("a tray icon with the id " + spec.id + " exists already");
  auto icon = std::make_unique<Icon>();
  icon->owner = this;
  icon->spec = std::move(spec);
  icon->menu = build_menu(icon.get());
  // The menu starts out floating; sinking it gives the icon its own reference, independent of the
  // indicator or the popup.
  g_object_ref_sink(icon->menu);
  GdkPixbuf* pixbuf = pixbuf_of(icon->spec);

  if (!indicator_dir.empty()) {
    icon->icon_dir = indicator_dir;
    // "velmora-tray" names the picture without its extension; the indicator finds it in icon_dir,
    // where write_indicator_picture saved velmora-tray.png.
    icon->indicator = app_indicator_new_with_path(icon->spec.id.c_str(), "velmora-tray",
                                                  APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon->icon_dir.c_str());
    app_indicator_set_title(icon->indicator, icon->spec.tooltip.c_str());
    app_indicator_set_menu(icon->indicator, GTK_MENU(icon->menu));
    app_indicator_set_status(icon->indicator, APP_INDICATOR_STATUS_ACTIVE);
  }
  // Reached when there is no picture folder or no indicator could be made; the XEmbed status icon
  // takes its place.
  if (!icon->indicator) {
    icon->status_icon = gtk_status_icon_new_from_pixbuf(pixbuf);
    gtk_status_icon_set_name(icon->status_icon, icon->spec.id.c_str());
    gtk_status_icon_set_title(icon->status_icon, "velmora");
    gtk_status_icon_set_tooltip_text(icon->status_icon, icon->spec.tooltip.c_str());
    g_signal_connect(icon->status_icon, "button-press-event", G_CALLBACK(on_button_press), icon.get());
    g_signal_connect(icon->status_icon, "button-release-event", G_CALLBACK(on_button_release), icon.get());
    g_signal_connect(icon->status_icon, "popup-menu", G_CALLBACK(on_popup_menu), icon.get());
    g_signal_connect(icon->status_icon, "activate", G_CALLBACK(on_activate), icon.get());
    gtk_status_icon_set_visible(icon->status_icon, TRUE);
    // The icon is created even with no tray present; it stays unembedded, and shown() reports
    // false.
    if (!x11_system_tray_present()) report_absence_once();
  }
  // Only this function's reference to the pixbuf is dropped.
  g_object_unref(pixbuf);
  icons_.push_back(std::move(icon));
  return ok();
}

// Splits on every '+', so "CmdOrCtrl+Shift+S" gives three parts: the last part is the key, and
// each other part must be a known modifier name in any letter case, or nothing is returned.
std::optional<AcceleratorKey> parse_accelerator(std::string_view text) {
  AcceleratorKey out;
  std::string rest(text);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t plus = rest.find('+', start);
    parts.push_back(rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  // A trailing '+' leaves an empty last part, so e.g. "Ctrl+" is refused.
  if (parts.empty() || parts.back().empty()) return std::nullopt;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string m = ascii_lower(parts[i]);
    if (m == "cmdorctrl" || m == "commandorcontrol" || m == "ctrl" || m == "control" || m == "commandorctrl" ||
        m == "cmdorcontrol")
      out.modifiers |= GDK_CONTROL_MASK;
    else if (m == "shift")
      out.modifiers |= GDK_SHIFT_MASK;
    else if (m == "alt" || m == "option")
      out.modifiers |= GDK_MOD1_MASK;
    else if (m == "super" || m == "meta" || m == "cmd" || m == "command")
      out.modifiers |= GDK_SUPER_MASK;
    else
      return std::nullopt;
  }
  const std::string& key = parts.back();
  // A single character is taken as a code point from its byte, and anything longer as a GDK key
  // name such as "F5"; e.g. "S" maps to the keyval of capital S.
  guint keyval =
      key.size() == 1 ? gdk_unicode_to_keyval(static_cast<unsigned char>(key[0])) : gdk_keyval_from_name(key.c_str());
  // Zero, VoidSymbol, or a keyval with bit 0x01000000 set counts as no key.
  if (keyval == 0 || keyval == GDK_KEY_VoidSymbol || (keyval & 0x01000000)) return std::nullopt;
  out.keyval = keyval;
  return out;
}

}  // namespace velmora::gtk
