// The pages' alert, confirm and prompt boxes as the program's own dialogs:
// titled and named by their question (WebKit's own say "JavaScript - " and
// the page's address; GTK names a message box by its kind, "Question"),
// transient for the page's window, with buttons in the language the page
// shows (WebKit's follow the process locale, so a German page asked with
// English buttons). A prompt starts with its default text and its field is
// named by the question; a confirmation answers Enter with Cancel.
//
// Thread contract: main thread only.
#pragma once

#include <string>
#include <string_view>

namespace velmora::gtk {

struct DialogButtons {
  std::string ok;
  std::string cancel;
};

// The buttons for a page language code as the pages name it ("de",
// "pt-BR", "zh-TW", ...). The pages' translation tables hold no OK/Cancel
// words, and these two are the shell's own: a code the program has no
// table for gets the English ones.
DialogButtons dialog_buttons(std::string_view language);

// The title bar's text for a question: its first line, shortened past what
// a title bar shows whole; `fallback` (the program's name) when the
// question has no text.
std::string dialog_title(std::string_view question, std::string_view fallback);

}  // namespace velmora::gtk
