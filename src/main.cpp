// Quillmark's entry point: the desktop program, or a command-line subcommand.
#include "app/CommandLine.h"

int main(int argc, char **argv)
{
    return qm::RunQuillmark(argc, argv);
}
