// Placeholder entry point until the window back end lands.
#include "shell/shell.h"

int main() {
  qorv::RunMainProgram();
  return 0;
}
