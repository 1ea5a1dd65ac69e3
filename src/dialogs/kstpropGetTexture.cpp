// TSuperTextBrushImageBrowser: the SuperText texture browser.
#include "dialogs/kstpropGetTexture.h"

#include "objects/ksstext.h"
#include "platform/Holders.h"

namespace qm {

TSuperTextBrushImageBrowser::TSuperTextBrushImageBrowser(QWidget *parent)
    : TTextureBrowser(parent), sample_(std::make_unique<TKSuperText>(this))
{
    setObjectName(QStringLiteral("TSuperTextBrushImageBrowser"));
    sample_->setObjectName(QStringLiteral("Sample"));
    sample_->SetCaption(QStringLiteral("Text"));
    // The sample's current font is copied, so only its name and height change before it is set
    // back as the object font.
    TFont font;
    font.Assign(*sample_->Font());
    font.SetName(QStringLiteral("Times New Roman"));
    font.SetHeight(-64);
    sample_->SetObjectFont(font);
    sample_->SetSurfaceType(TSuperShape::stBrushImage);
    // The sample gets bounds first and is then fitted around "Text".
    sample_->SetBounds(0, 0, 100, 100);
    sample_->FitToText();
    SetSample(*sample_);
}

TSuperTextBrushImageBrowser::~TSuperTextBrushImageBrowser() = default;

void TSuperTextBrushImageBrowser::SetSampleTexture(const QByteArray &dibFile)
{
    TBitmap bitmap;
    // Empty data, or a non-empty result from SetDibFile, clears the sample's image; otherwise the
    // decoded bitmap becomes its image.
    if (dibFile.isEmpty() || !bitmap.SetDibFile(dibFile).isEmpty())
        sample_->SetImage(nullptr);
    else
        sample_->SetImage(&bitmap);
}

} // namespace qm
