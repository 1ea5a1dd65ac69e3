// TKImage: properties, menu, screen painting and printing of clip-art pictures.
#include "objects/Kimage.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QPainter>

namespace qm {

// Shows a picture held in an owned TImagePicture: Paint composes it on an offscreen image and
// draws it to the screen, and PrintOn draws it to a Report in inches. Each change to the picture
// clears the cached mirrored copy and runs ApplyPicture, which resizes under AutoSize through
// BoundsChanged, recomputes the opaque flag and repaints. Outside loading, the setters keep
// AutoSize and Stretch as negations of each other. Flip and Reverse only affect bitmaps: Paint
// builds a new mirrored copy on every paint, while printing reuses one cached copy keyed on the
// bitmap, the size and both flags.
TKImage::TKImage(QObject *owner) : TKGraphicControl(owner), picture_(new TImagePicture(this))
{
    SetBounds(0, 0, 105, 105);
    connect(picture_, &TPicture::Changed, this, [this] {
        // The cached copy belongs to the old bitmap, so clearing it makes PrintBitmap rebuild from
        // the new one.
        mirrored_ = QImage();
        ApplyPicture();
    });
}

void TKImage::SetAutoSize(bool v)
{
    // While a stream is read, only the field is set: Stretch arrives as its own saved value, and
    // no resize or change notice runs on a half-built object.
    if (IsLoading()) {
        autoSize_ = v;
        return;
    }
    autoSize_ = v;
    // With AutoSize on, Stretch is switched off, and ApplyPicture then sizes the object to the
    // picture.
    stretch_ = !v;
    ApplyPicture();
    NotifyChanged();
}

void TKImage::SetStretch(bool v)
{
    if (IsLoading()) {
        stretch_ = v;
        return;
    }
    stretch_ = v;
    autoSize_ = !v;
    Invalidate(); // the size follows at the next BoundsChanged
}

void TKImage::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Invalidate();
    NotifyChanged();
}

void TKImage::SetReverse(bool v)
{
    if (v == reverse_)
        return;
    reverse_ = v;
    Invalidate();
    NotifyChanged();
}

void TKImage::SetFlip(bool v)
{
    if (v == flip_)
        return;
    flip_ = v;
    Invalidate();
    NotifyChanged();
}

void TKImage::ApplyPicture()
{
    // BoundsChanged performs the AutoSize resize; during loading the bounds come from the stream
    // instead.
    if (!IsLoading())
        BoundsChanged();
    const PictureGraphic &g = Graphic();
    // Only a bitmap that covers every pixel counts as opaque. For example, a 105×105 bitmap in a
    // 105×105 object qualifies, but a metafile or a bitmap of any other size never does.
    opaque_ = g.IsBitmap() && g.Width == Width() && g.Height == Height();
    Invalidate();
}

void TKImage::BoundsChanged()
{
    TKGraphicControl::BoundsChanged();
    if (!autoSize_ || IsLoading())
        return;
    const PictureGraphic &g = Graphic();
    // An empty or zero-sized graphic leaves the bounds unchanged.
    if (g.Width > 0 && g.Height > 0) {
        const float s = ScaleFactor();
        // The size is the picture's size times ScaleFactor, rounded: a 200×100 bitmap at scale 1.5
        // becomes 300×150.
        SetBounds(Left(), Top(), static_cast<int>(Round(static_cast<double>(g.Width * s))),
                  static_cast<int>(Round(static_cast<double>(g.Height * s))));
    }
}

void TKImage::LoadImageFromDisk()
{
    // The browser may change the process's current directory. It is saved here and restored at the
    // end, whether the load succeeds or not.
    const QString directory = QDir::currentPath();
    // The browser edits copies of the flags, so cancelling or a failed load leaves the object's
    // own flags untouched.
    bool stretch = stretch_;
    bool autoSize = autoSize_;
    TImagePicture chosen;
    if (Editors::Get().BrowseImage(chosen, stretch, autoSize) && !chosen.IsEmpty()) {
        picture_->Assign(chosen);
        // If the graphic failed to decode, the picture is emptied again after the message.
        if (!picture_->GraphicError().isEmpty()) {
            Messages::Get().Error(QStringLiteral("Error loading file!"));
            picture_->Clear();
        } else {
            // Assigned directly, bypassing the setters, so both ticks are kept exactly as chosen
            // in the browser.
            stretch_ = stretch;
            autoSize_ = autoSize;
            ApplyPicture();
            NotifyChanged();
        }
    }
    QDir::setCurrent(directory);
}

QImage TKImage::MirroredCopy(int width, int height) const
{
    const QImage &src = Graphic().Bitmap;
    // An empty bitmap or a non-positive size yields a null image, which PrintOn treats as nothing
    // to print.
    if (src.isNull() || width <= 0 || height <= 0)
        return {};
    QImage target(width, height, QImage::Format_RGB32);
    // The white fill shows wherever the stretched source does not cover the target.
    target.fill(Qt::white);
    QPainter painter(&target);
    QPainterCanvas canvas(&painter, ScreenPPI(), ScreenPPI());
    // negative extents mirror: left W - 1 and right -1 when reversed, top H - 1 and bottom -1 when flipped
    const int left = reverse_ ? width - 1 : 0;
    const int right = reverse_ ? -1 : width;
    const int top = flip_ ? height - 1 : 0;
    const int bottom = flip_ ? -1 : height;
    // With width 100 and Reverse on, left is 99 and the extent is -100. The destination then runs
    // from column 99 down to 0, so source column 0 lands at column 99.
    canvas.StretchBlt(left, top, right - left, bottom - top, src, 0, 0, src.width(), src.height(), SRCCOPY);
    return target;
}

const QImage &TKImage::PrintBitmap() const
{
    const PictureGraphic &g = Graphic();
    // An unmirrored print uses the picture's own bitmap, with no copy.
    if (!flip_ && !reverse_)
        return g.Bitmap;
    const QSize size(Width(), Height());
    // The copy is rebuilt when the bitmap content (its cacheKey), the object size or either flag
    // differs. The mutable fields let this const method fill the cache.
    if (mirrored_.isNull() || mirroredKey_ != g.Bitmap.cacheKey() || mirroredSize_ != size || mirroredFlip_ != flip_
        || mirroredReverse_ != reverse_) {
        // one copy for the whole print run, so a page description holds the picture once
        mirrored_ = MirroredCopy(size.width(), size.height());
        mirroredKey_ = g.Bitmap.cacheKey();
        mirroredSize_ = size;
        mirroredFlip_ = flip_;
        mirroredReverse_ = reverse_;
    }
    return mirrored_;
}

void TKImage::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Load Image From Disk"), [this] { LoadImageFromDisk(); });
    menu_.Add(QStringLiteral("-"));
    borderItem_ = menu_.Add(QStringLiteral("Border"), [this] { SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle); });
    stretchItem_ = menu_.Add(QStringLiteral("Stretch to Fit"), [this] {
        SetStretch(!stretch_);
        Invalidate();
    });
    autoSizeItem_ = menu_.Add(QStringLiteral("AutoSize"), [this] {
        SetAutoSize(!autoSize_);
        Invalidate();
    });
    flipItem_ = menu_.Add(QStringLiteral("Flip"), [this] { SetFlip(!flip_); });
    reverseItem_ = menu_.Add(QStringLiteral("Reverse"), [this] { SetReverse(!reverse_); });
}

void TKImage::UpdatePopupMenu()
{
    // The items exist only after BuildPopupMenu has run; until then there is nothing to tick.
    if (!borderItem_)
        return;
    borderItem_->Checked = borderStyle_ == bsSingle;
    stretchItem_->Checked = stretch_;
    autoSizeItem_->Checked = autoSize_;
    flipItem_->Checked = flip_;
    reverseItem_->Checked = reverse_;
    // Mirroring works only on bitmaps, so Flip and Reverse are greyed out for any other kind of
    // graphic.
    const bool bitmap = picture_->Kind() == TPicture::GraphicKind::Bitmap;
    flipItem_->Enabled = bitmap;
    reverseItem_->Enabled = bitmap;
}

void TKImage::Paint(Canvas &canvas)
{
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0)
        return;
    // composed offscreen at the canvas's resolution, so the picture is as sharp as the screen shows it
    QImage off = OffscreenImage(canvas, W, H);
    if (off.isNull())
        return;
    {
        QPainter painter(&off);
        QPainterCanvas oc(&painter, canvas.PixelsPerInchX(), canvas.PixelsPerInchY());
        const PictureGraphic &g = Graphic();
        if (g.IsBitmap() && (flip_ || reverse_)) {
            // The copy is made at the offscreen image's pixel size and given its device pixel
            // ratio. This way, drawing it at 0,0 fills exactly W×H logical units instead of being
            // enlarged.
            QImage mirrored = MirroredCopy(off.width(), off.height());
            mirrored.setDevicePixelRatio(off.devicePixelRatio());
            painter.drawImage(0, 0, mirrored);
        } else if (g.IsBitmap()) {
            oc.StretchDraw({0, 0, W, H}, g.Bitmap);
        } else if (g.IsMetafile()) {
            oc.StretchDrawMetafile({0, 0, W, H}, *g.Vector);
        } else {
            // an empty picture: the default pen and brush, a white box with a black outline
            oc.SetPen(CanvasPen{});
            oc.SetBrush(CanvasBrush{});
            oc.Rectangle(0, 0, W, H);
        }
        // The border is drawn last, with a clear brush, so only the outline covers the picture's
        // edge.
        if (borderStyle_ == bsSingle) {
            CanvasPen pen;
            pen.Color = clBlack;
            pen.Width = 1;
            pen.Style = psSolid;
            oc.SetPen(pen);
            CanvasBrush brush;
            brush.Style = bsClear;
            oc.SetBrush(brush);
            oc.Rectangle(0, 0, W, H);
        }
    }
    canvas.Draw(0, 0, off);
}

void TKImage::PrintOn(Report &report, double X, double Y)
{
    const PictureGraphic &g = Graphic();
    // An empty picture prints nothing, unlike the screen, which shows an outlined box.
    if (g.IsEmpty())
        return;
    const double ppi = ScreenPPI();
    // Pixels become inches by dividing by the screen resolution: at 96 PPI, Left 96 and Width 192
    // span from X + 1 to X + 3.
    const TRectF target{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi, Y + (Top() + Height()) / ppi};
    if (g.IsBitmap()) {
        const QImage &bitmap = PrintBitmap();
        if (bitmap.isNull())
            return;
        report.StretchDrawImage(target, bitmap);
    } else {
        report.StretchDrawMetafile(target, *g.Vector);
    }
    if (borderStyle_ == bsSingle) {
        // A 1-unit black outline with a clear brush, drawn over the picture.
        report.SetPen(clBlack, psSolid, 1, pmCopy);
        report.SetBrush(clWhite, bsClear);
        report.Rectangle(target.Left, target.Top, target.Right, target.Bottom);
    }
}

} // namespace qm
