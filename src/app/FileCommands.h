// The headless label-file subcommands: dump (the design as JSON), convert (read and save back), render (the
// design as a picture) and catalogue (the template catalogue as text).
#pragma once

#include <QStringList>

namespace qm {

// quillmark dump FILE.QM: the layout record and every object with its streamed properties, as JSON on stdout.
int RunDump(int argc, char **argv, const QStringList &args);
// quillmark convert IN.QM OUT.QM: reads a label file and writes it back as the main window saves it.
int RunConvert(int argc, char **argv, const QStringList &args);

// quillmark render FILE.QM -o OUT.png [--zoom Z]: the design panel as a picture.
int RunRender(int argc, char **argv, const QStringList &args);
// quillmark catalogue: the template catalogue as tab-separated text, one sheet a line.
int RunCatalogue(int argc, char **argv, const QStringList &args);

} // namespace qm
