// TKImage: a clip-art picture (bitmap or metafile) on the label, stretched or sized to the picture, mirrorable.
#pragma once

#include "imaging/Picture.h"
#include "objects/KGraphc.h"

namespace qm {

class TKImage : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(qm::TPicture *Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Reverse READ Reverse WRITE SetReverse)
    Q_PROPERTY(bool Flip READ Flip WRITE SetFlip)
    Q_CLASSINFO("default:AutoSize", "false")
    Q_CLASSINFO("default:Stretch", "true")

public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    Q_INVOKABLE explicit TKImage(QObject *owner = nullptr);

    bool AutoSize() const { return autoSize_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    TPicture *Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }
    bool Reverse() const { return reverse_; }
    bool Flip() const { return flip_; }
    // the picture's graphic, decoded
    const PictureGraphic &Graphic() const { return picture_->Graphic(); }

    // AutoSize and Stretch hold opposite values; each setter sets the other to its negation (a stream being read
    // sets both as they were saved).
    void SetAutoSize(bool v);
    void SetStretch(bool v);
    void SetBorderStyle(TBorderStyle v);
    void SetPicture(TPicture *v) { if (v) picture_->Assign(*v); }
    void SetReverse(bool v);
    void SetFlip(bool v);

    // Applies AutoSize through BoundsChanged and repaints.
    void ApplyPicture();
    // "Load Image From Disk": the image browser, its picture and sizing ticks taken on OK.
    void LoadImageFromDisk();
    // True when the windowing framework may treat the object as opaque: a bitmap exactly the object's size.
    bool IsOpaque() const { return opaque_; }

    // The picture bitmap stretch-copied onto a bitmap of width × height, mirrored by Reverse and Flip.
    QImage MirroredCopy(int width, int height) const;

    void BuildPopupMenu() override;
    void Paint(Canvas &canvas) override;
    void BoundsChanged() override;
    void UpdatePopupMenu() override;
    void PrintOn(Report &report, double X, double Y) override;

private:
    // the mirrored copy at the object's size, kept while nothing it depends on changes
    const QImage &PrintBitmap() const;

    TImagePicture *picture_;
    bool autoSize_ = false;
    bool stretch_ = true;
    TBorderStyle borderStyle_ = bsNone;
    bool reverse_ = false;
    bool flip_ = false;
    bool opaque_ = false;
    MenuItemPtr borderItem_, stretchItem_, autoSizeItem_, flipItem_, reverseItem_;
    mutable QImage mirrored_;
    mutable qint64 mirroredKey_ = 0;
    mutable QSize mirroredSize_;
    mutable bool mirroredFlip_ = false, mirroredReverse_ = false;
};

} // namespace qm
