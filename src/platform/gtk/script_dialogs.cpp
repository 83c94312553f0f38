#include "platform/gtk/script_dialogs.h"

#include <array>
#include <string>
#include <utility>

#include "platform/gtk/shell_view.h"

namespace velmora::gtk {

namespace {

struct Entry {
  std::string_view code;
  std::string_view ok;
  std::string_view cancel;
};

// One row per language of the pages.
constexpr std::array<Entry, 17> kButtons{{
    {"en", "OK", "Cancel"},
    {"ja", "OK", "キャンセル"},
    {"de", "OK", "Abbrechen"},
    {"es", "Aceptar", "Cancelar"},
    {"fr", "OK", "Annuler"},
    {"id", "OK", "Batal"},
    {"it", "OK", "Annulla"},
    {"ko", "확인", "취소"},
    {"nl", "OK", "Annuleren"},
    {"pl", "OK", "Anuluj"},
    {"pt-BR", "OK", "Cancelar"},
    {"ru", "ОК", "Отмена"},
    {"tr", "Tamam", "İptal"},
    {"uk", "OK", "Скасувати"},
    {"vi", "OK", "Hủy"},
    {"zh-CN", "确定", "取消"},
    {"zh-TW", "確定", "取消"},
}};

void close_dialog(GtkDialog* dialog, gint response, WebKitScriptDialog* script) {
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(script)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(script, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Not setting the text answers null, as a cancelled prompt does.
      if (accepted) {
        auto* entry = GTK_ENTRY(g_object_get_data(G_OBJECT(dialog), "velmora-entry"));
        webkit_script_dialog_prompt_set_text(script, gtk_entry_get_text(entry));
      }
      break;
    default:
      break;
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  webkit_script_dialog_close(script);
  webkit_script_dialog_unref(script);
}

}  // namespace

std::string dialog_title(std::string_view question, std::string_view fallback) {
  // The first line, cut at a character boundary past a length a title bar
  // shows whole.
  constexpr size_t kMaxBytes = 120;
  std::string_view line = question.substr(0, question.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) return std::string(fallback);
  if (line.size() <= kMaxBytes) return std::string(line);
  size_t cut = kMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return std::string(line.substr(0, cut)) + "…";
}

DialogButtons dialog_buttons(std::string_view language) {
  for (const Entry& e : kButtons)
    if (e.code == language) return {std::string(e.ok), std::string(e.cancel)};
  return {std::string(kButtons[0].ok), std::string(kButtons[0].cancel)};
}

// Answered later (the dialog is referenced and closed on its response), so
// the page waits as for WebKit's own box while our main loop runs on.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* script, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(script);
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;  // no page asks; WebKit's own then
  const DialogButtons buttons = dialog_buttons(view->language);

  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* dialog = gtk_message_dialog_new(
      GTK_WINDOW(view->window), flags, type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      GTK_BUTTONS_NONE, "%s", webkit_script_dialog_get_message(script));
  // The question is what a screen reader names the dialog by (GTK's own
  // name is its kind, "Question"), and what the title bar shows.
  const std::string question = webkit_script_dialog_get_message(script);
  const std::string title = dialog_title(question, view->shell->app_name());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  atk_object_set_name(gtk_widget_get_accessible(dialog), question.c_str());
  // Wide enough for its title and two buttons side by side.
  gtk_window_set_default_size(GTK_WINDOW(dialog), 360, -1);
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT)
    gtk_dialog_add_button(GTK_DIALOG(dialog), buttons.cancel.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), buttons.ok.c_str(), GTK_RESPONSE_OK);
  // Every question the pages confirm gives something up (a deletion, the
  // trash, the library, a drawing): Enter alone must not do it.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  type == WEBKIT_SCRIPT_DIALOG_CONFIRM ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    GtkWidget* entry = gtk_entry_new();
    atk_object_set_name(gtk_widget_get_accessible(entry), question.c_str());
    gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(script));
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    gtk_box_pack_end(GTK_BOX(area), entry, FALSE, FALSE, 0);
    gtk_widget_show(entry);
    g_object_set_data(G_OBJECT(dialog), "velmora-entry", entry);
  }
  webkit_script_dialog_ref(script);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer s) {
                     close_dialog(d, response, static_cast<WebKitScriptDialog*>(s));
                   }),
                   script);
  gtk_window_present(GTK_WINDOW(dialog));
  return TRUE;
}

}  // namespace velmora::gtk
