// Printing of the single-line text object: its painting recorded at screen resolution, stretched onto the page.
#include "objects/Kpbasel.h"

#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"

namespace qm {

void TKBaseLabel::PrintOn(Report &report, double X, double Y)
{
    // a stale layout may still resize the box, and the recording must have the final size
    if (NeedsLayout())
        UpdateLayout();
    const double ppi = ScreenPPI();
    RecordingCanvas recorder(Width(), Height());
    PaintContent(recorder);
    const TRectF target{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                        Y + (Top() + Height()) / ppi};
    report.StretchDrawMetafile(target, recorder.GetMetafile());
}

} // namespace qm
