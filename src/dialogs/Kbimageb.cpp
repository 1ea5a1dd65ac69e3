// TKBrushImageBrowser: the shape texture browser.
#include "dialogs/Kbimageb.h"

#include "objects/Ksshape.h"
#include "platform/Holders.h"

namespace qm {

TKBrushImageBrowser::TKBrushImageBrowser(QWidget *parent)
    : TTextureBrowser(parent), sample_(std::make_unique<TSuperShape>(this))
{
    // The sample is a 96×96 shape at (10, 10) drawn with the brush-image surface, and it is handed
    // to the base browser as the sample it shows.
    setObjectName(QStringLiteral("TKBrushImageBrowser"));
    sample_->setObjectName(QStringLiteral("Sample"));
    sample_->SetBounds(10, 10, 96, 96);
    sample_->SetSurfaceType(TSuperShape::stBrushImage);
    SetSample(*sample_);
}

TKBrushImageBrowser::~TKBrushImageBrowser() = default;

void TKBrushImageBrowser::SetSampleTexture(const QByteArray &dibFile)
{
    TBitmap bitmap;
    // Empty data, or a non-empty result from SetDibFile, clears the sample's image instead of
    // setting one.
    if (dibFile.isEmpty() || !bitmap.SetDibFile(dibFile).isEmpty()) {
        sample_->SetImage(nullptr);
        return;
    }
    sample_->SetImage(&bitmap);
}

} // namespace qm
