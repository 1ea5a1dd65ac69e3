// The metafile player: placeable Windows metafiles and enhanced metafiles drawn record by record onto a Canvas.
#pragma once

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QString>

namespace qm {

struct MetafileInfo {
    bool Enhanced = false;
    // the picture's size in screen pixels (the frame or bounding box at the screen's pixels per inch)
    int Width = 0;
    int Height = 0;
};

// Reads the header of an enhanced metafile (" EMF" signature) or a placeable Windows metafile; false and the
// reason when it is neither or its header does not fit the bytes.
bool ReadMetafileInfo(const QByteArray &bytes, MetafileInfo &info, QString *error = nullptr);

// Plays every record onto the canvas so that the metafile's frame fills `dest` (device units of the canvas).
// Unknown records are skipped. Returns false and the reason when a record runs past the data, the header is
// broken, or the metafile exceeds the player's limits (records, nesting, bitmap memory); what was drawn up to
// that record stays drawn.
bool PlayMetafile(const QByteArray &bytes, Canvas &canvas, const TRect &dest, QString *error = nullptr);

// Plays the metafile into a display list whose reference size keeps the picture's proportions with enough
// units for printing; the list replays scaled onto any canvas, text as text and figures as vectors.
bool RecordMetafile(const QByteArray &bytes, Metafile &out, MetafileInfo *info = nullptr, QString *error = nullptr);

} // namespace qm
