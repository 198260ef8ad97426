// File choosers and message boxes. GTK 3's file filters compare patterns with case,
// so each extension becomes a bracketed pattern that accepts either case.
#include "host/gtk/dialogs.h"

#include <glib/gstdio.h>

#include "host/gtk/gobject_ptr.h"

namespace vw::host {
namespace {

// Each filter becomes one entry in the chooser's list, and a file passes when any one of that
// entry's patterns matches. With no filters nothing is added and the chooser hides no file.
void add_filters(GtkFileChooser* chooser, const std::vector<DialogFilter>& filters) {
  for (const DialogFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, case_insensitive_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// False for a path that does not exist as well as for a plain file, so callers treat both as a
// file name. A symbolic link to a folder counts as a folder.
bool is_directory(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// Runs the chooser; the chosen paths, or none when cancelled.
std::vector<std::string> run_chooser(GtkFileChooserNative* native) {
  std::vector<std::string> paths;
  // Any response but accept leaves `paths` empty, which the callers turn into null.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
    // The list and its strings belong to the caller: each name is copied before both are freed.
    // GTK leaves out files that have no local path.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
    for (GSList* item = files; item; item = item->next) {
      paths.emplace_back(static_cast<char*>(item->data));
    }
    g_slist_free_full(files, g_free);
  }
  return paths;
}

// The caller owns the returned reference, since a native chooser is a plain object and not a
// widget that GTK keeps. `parent` may be null. A null title or button label makes GTK use its own
// default.
GtkFileChooserNative* new_chooser(GtkWindow* parent, const std::string& title,
                                  GtkFileChooserAction action) {
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      title.empty() ? nullptr : title.c_str(), parent, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  return native;
}

}  // namespace

std::string case_insensitive_pattern(const std::string& extension) {
  // Without this case the loop would build "*.*", which misses names that have no dot.
  if (extension == "*") return "*";
  std::string pattern = "*.";
  // Only ASCII letters get a bracket: "7z" gives "*.7[zZ]". Digits, dots and the bytes of
  // non-ASCII characters are copied as they are, so those characters match only in the case given.
  for (unsigned char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(g_ascii_tolower(c));
      pattern += static_cast<char>(g_ascii_toupper(c));
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

nlohmann::json run_open_dialog(GtkWindow* parent, const OpenDialogOptions& options) {
  GObjectPtr<GtkFileChooserNative> native(new_chooser(
      parent, options.title,
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native.get());
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  // Extensions describe files, so a folder chooser gets no filters.
  if (!options.directory) add_filters(chooser, options.filters);
  if (options.default_path) {
    // An existing folder is opened itself; for anything else the chooser goes to the parent folder
    // and selects the file there.
    if (is_directory(*options.default_path)) {
      gtk_file_chooser_set_current_folder(chooser, options.default_path->c_str());
    } else {
      gtk_file_chooser_set_filename(chooser, options.default_path->c_str());
    }
  }
  std::vector<std::string> paths = run_chooser(native.get());
  // Tested before `multiple`, so that a cancelled multiple choice gives null rather than an empty
  // array, and `front` is never called on an empty list.
  if (paths.empty()) return nullptr;
  // An array even when a single file was picked, so the shape of the answer depends on the option
  // and not on the user.
  if (options.multiple) return paths;
  return paths.front();
}

nlohmann::json run_save_dialog(GtkWindow* parent, const SaveDialogOptions& options) {
  GObjectPtr<GtkFileChooserNative> native(
      new_chooser(parent, options.title, GTK_FILE_CHOOSER_ACTION_SAVE));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native.get());
  // GTK 3 does not ask by default and would hand back an existing file's name without a word.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options.filters);
  if (options.default_path) {
    const std::string& path = *options.default_path;
    if (is_directory(path)) {
      gtk_file_chooser_set_current_folder(chooser, path.c_str());
    } else {
      // A bare name only names the file; a path also picks the folder when it exists.
      GCharPtr folder(g_path_get_dirname(path.c_str()));
      GCharPtr name(g_path_get_basename(path.c_str()));
      // For "report.txt" the folder part is ".", which exists but is only the process's working
      // directory; the absolute test keeps the chooser from moving there. "/data/report.txt" opens
      // "/data", if it exists, with "report.txt" filled in.
      if (g_path_is_absolute(path.c_str()) && is_directory(folder.get())) {
        gtk_file_chooser_set_current_folder(chooser, folder.get());
      }
      gtk_file_chooser_set_current_name(chooser, name.get());
    }
  }
  std::vector<std::string> paths = run_chooser(native.get());
  if (paths.empty()) return nullptr;
  return paths.front();
}

bool run_message_dialog(GtkWindow* parent, const MessageOptions& options) {
  // A kind other than "warning" or "error" stays an information box.
  GtkMessageType type = GTK_MESSAGE_INFO;
  if (options.kind == "warning") type = GTK_MESSAGE_WARNING;
  if (options.kind == "error") type = GTK_MESSAGE_ERROR;
  const bool two = options.buttons != MessageButtons::kOk;
  const bool yes_no = options.buttons == MessageButtons::kYesNo;
  // Only a plain box turns into a question; a warning or error with two buttons keeps its own
  // icon.
  if (two && type == GTK_MESSAGE_INFO) type = GTK_MESSAGE_QUESTION;

  // Starts without buttons, because labels and responses are chosen below. The text goes through
  // "%s", so a percent sign in it is printed and not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", options.message.c_str());
  if (!options.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());

  const int yes = yes_no ? GTK_RESPONSE_YES : GTK_RESPONSE_OK;
  const int no = yes_no ? GTK_RESPONSE_NO : GTK_RESPONSE_CANCEL;
  if (two) {
    // The underscore marks the letter that works as the keyboard shortcut.
    const char* label =
        options.cancel_label ? options.cancel_label->c_str() : (yes_no ? "_No" : "_Cancel");
    gtk_dialog_add_button(GTK_DIALOG(dialog), label, no);
  }
  const char* label = options.ok_label ? options.ok_label->c_str() : (yes_no ? "_Yes" : "_OK");
  gtk_dialog_add_button(GTK_DIALOG(dialog), label, yes);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), yes);

  // Keep the dialog alive across the nested loop even if the window goes away.
  g_object_ref(dialog);
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  // Closing the box gives a response that is neither `yes` nor `no`, so it counts as a refusal.
  return response == yes;
}

}  // namespace vw::host
