// The executable: the program's main routine, run by the platform.
#include "platform/entry.h"
#include "shell/shell.h"

int main(int argc, char** argv) { qorv::platform::RunProgram(argc, argv, qorv::RunMainProgram); }
