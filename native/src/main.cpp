// Process entry: the application in its GTK window.
#include "host/gtk/gtk_framework.h"
#include "lib/run.h"

int main() {
  vw::host::GtkFramework framework;
  return vw::run(framework);
}
