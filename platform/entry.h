// How the executable starts the program: main() hands the program's main
// routine to the platform, which runs it on the back end the executable was
// built with. Nothing that includes this knows which back end that is.
#pragma once

namespace qorv::platform {

// The logic thread's entry point.
using MainRoutine = void (*)();

// Makes the executable's folder the working folder, starts the back end and
// runs `main_routine` on it; the process ends when the program ends.
[[noreturn]] void RunProgram(int argc, char** argv, MainRoutine main_routine);

}  // namespace qorv::platform
