// Process entry: the application in its GTK window, running the program's commands.
#include "app_commands.h"
#include "host/gtk/gtk_framework.h"
#include "lib/run.h"

int main() {
  vw::host::GtkFramework framework;
  return vw::run(framework, &vw::dispatch_command);
}
