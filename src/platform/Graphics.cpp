// Pen, brush and font.
#include "platform/Graphics.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"

namespace qm {

// The height starts at 8 points converted through PointsToHeight, so a font's default pixel height
// depends on the screen's pixels per inch when the font is created.
TFont::TFont(QObject *parent) : QObject(parent), height_(PointsToHeight(8)) {}

int TFont::Size() const
{
    // Size inverts PointsToHeight at the current pixels per inch, so a stored height reads as a
    // different Size after SetScreenPPI changes that value.
    return -MulDiv(height_, 72, ScreenPPI());
}

void TFont::SetSize(int points)
{
    SetHeight(PointsToHeight(points));
}

void TFont::Assign(const TFont &o)
{
    // Equal fonts return at once and emit nothing; otherwise every field is copied directly and
    // Changed is emitted once rather than once per field.
    if (SameAs(o))
        return;
    charset_ = o.charset_;
    color_ = o.color_;
    height_ = o.height_;
    name_ = o.name_;
    pitch_ = o.pitch_;
    style_ = o.style_;
    emit Changed();
}

bool TFont::SameAs(const TFont &o) const
{
    return charset_ == o.charset_ && color_ == o.color_ && height_ == o.height_ && name_ == o.name_
        && pitch_ == o.pitch_ && style_ == o.style_;
}

} // namespace qm
