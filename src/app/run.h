#pragma once
// The process entry of the native side.

namespace qb::app {

// Builds the shell and runs the program until it ends; answers the exit status.
int run(int argc, char** argv);

}  // namespace qb::app
