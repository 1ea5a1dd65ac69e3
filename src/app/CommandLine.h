// The quillmark command: the desktop program, or a headless subcommand.
#pragma once

namespace qm {

// Runs the program for a command line; returns the process exit code.
int RunQuillmark(int argc, char **argv);

// Before a headless subcommand creates its application: Qt's offscreen platform when no display is set.
void PrepareHeadless();

} // namespace qm
