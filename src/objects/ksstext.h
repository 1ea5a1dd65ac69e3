// TKSuperText: one line of large text whose glyphs are filled with a colour, a texture or a gradient, outlined
// and shadowed.
#pragma once

#include "objects/KGraphc.h"
#include "objects/Ksshape.h"

#include <memory>

namespace qm {

class TKSuperText : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int ShadowDepth READ ShadowDepth WRITE SetShadowDepth)
    Q_PROPERTY(TShadowOrientation ShadowOrientation READ ShadowOrientation WRITE SetShadowOrientation)
    Q_PROPERTY(int Shadowcolor READ Shadowcolor WRITE SetShadowcolor)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ControlTransparent READ ControlTransparent WRITE SetControlTransparent)
    Q_PROPERTY(int BGColor READ BGColor WRITE SetBGColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(qm::TSuperShape::TFillDirection FillDirection READ FillDirection WRITE SetFillDirection)
    Q_PROPERTY(int GradientToColor READ GradientToColor WRITE SetGradientToColor)
    Q_PROPERTY(int GradientFromColor READ GradientFromColor WRITE SetGradientFromColor)
    Q_PROPERTY(qm::TBitmap *Image READ Image WRITE SetImage)
    Q_PROPERTY(int OutlineColor READ OutlineColor WRITE SetOutlineColor)
    Q_PROPERTY(qm::TPenStyle OutlineStyle READ OutlineStyle WRITE SetOutlineStyle)
    Q_PROPERTY(int OutlineWidth READ OutlineWidth WRITE SetOutlineWidth)
    Q_PROPERTY(qm::TSuperShape::TSurfaceType SurfaceType READ SurfaceType WRITE SetSurfaceType)
    Q_PROPERTY(QString LastBitmapFileNameandPath READ LastBitmapFileNameandPath WRITE SetLastBitmapFileNameandPath)
    Q_CLASSINFO("default:ShadowDepth", "0")
    Q_CLASSINFO("default:ShadowOrientation", "sdDownRight")
    Q_CLASSINFO("default:Shadowcolor", "8421504")
    Q_CLASSINFO("type:Shadowcolor", "TColor")
    Q_CLASSINFO("type:BGColor", "TColor")
    Q_CLASSINFO("type:GradientToColor", "TColor")
    Q_CLASSINFO("type:GradientFromColor", "TColor")
    Q_CLASSINFO("type:OutlineColor", "TColor")

public:
    enum TShadowOrientation { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
    Q_ENUM(TShadowOrientation)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)
    using TSurfaceType = TSuperShape::TSurfaceType;
    using TFillDirection = TSuperShape::TFillDirection;

    // The result of the layout: the text rectangle T, the shadow rectangle S and where text and shadow start
    // (object-local pixels).
    struct Layout {
        TRect T;
        TRect S;
        TPoint TextOrigin;
        TPoint ShadowOrigin;
        friend bool operator==(const Layout &, const Layout &) = default;
    };

    Q_INVOKABLE explicit TKSuperText(QObject *owner = nullptr);
    ~TKSuperText() override;

    int ShadowDepth() const { return shadowDepth_; }
    TShadowOrientation ShadowOrientation() const { return shadowOrientation_; }
    TColor Shadowcolor() const { return shadowColor_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    bool ControlTransparent() const { return controlTransparent_; }
    TColor BGColor() const { return bgColor_; }
    QString Caption() const { return caption_; }
    TFont *Font() const { return font_.get(); }
    TFillDirection FillDirection() const { return fillDirection_; }
    TColor GradientToColor() const { return gradientToColor_; }
    TColor GradientFromColor() const { return gradientFromColor_; }
    TBitmap *Image() const { return image_; }
    TColor OutlineColor() const { return outlineColor_; }
    TPenStyle OutlineStyle() const { return outlineStyle_; }
    int OutlineWidth() const { return outlineWidth_; }
    TSurfaceType SurfaceType() const { return surfaceType_; }
    QString LastBitmapFileNameandPath() const { return lastBitmapFile_; }

    void SetShadowDepth(int v);
    void SetShadowOrientation(TShadowOrientation v);
    void SetShadowcolor(TColor v);
    void SetBorderStyle(TBorderStyle v);
    void SetControlTransparent(bool v);
    void SetBGColor(TColor v);
    void SetCaption(const QString &v);
    // Copies the font and relays out the text.
    void SetFont(TFont *v);
    void SetFillDirection(TFillDirection v);
    void SetGradientToColor(TColor v);
    void SetGradientFromColor(TColor v);
    // Null empties the image; a bitmap is copied. No repaint.
    void SetImage(TBitmap *v);
    void SetOutlineColor(TColor v);
    void SetOutlineStyle(TPenStyle v);
    void SetOutlineWidth(int v);
    // Any surface but a texture drops the image; "Transparent" (hollow glyphs) turns a clear outline solid.
    void SetSurfaceType(TSurfaceType v);
    void SetLastBitmapFileNameandPath(const QString &v) { lastBitmapFile_ = v; }

    // Takes the values of another SuperText through the setters, its size and texture path included (the
    // dialog's sample gets the object this way).
    void CopyAll(const TKSuperText &source);
    // Takes back what a properties dialog edited: the surface, gradient, texture, outline, shadow, texture path,
    // the font with its colour and the caption (not the background, border or size); then lays out and repaints.
    void TakeEdited(const TKSuperText &source);
    // The properties dialog on a copy; on OK the object takes the values back.
    void EditProperties();
    // Resizes the object around its text; true when afterwards the text fits inside.
    bool FitToText();

    void BuildPopupMenu() override;
    void UpdatePopupMenu() override;
    void Paint(Canvas &canvas) override;
    // Relays out the text; a width or height below 1 becomes 1.
    void BoundsChanged() override;
    void SetObjectFont(const TFont &font) override;
    void PrintOn(Report &report, double X, double Y) override;

    // The shadow offset (dx, dy) at zoom 1.0.
    TPoint ShadowOffset() const { return {dx_, dy_}; }
    // Runs the layout on a canvas when it is dirty (it may change the height, and a narrow object's width);
    // returns the current layout.
    const Layout &RunLayout(Canvas &canvas);
    const Layout &CurrentLayout() const { return layout_; }
    void MarkLayoutDirty() { layoutDirty_ = true; }
    bool LayoutDirty() const { return layoutDirty_; }
    // The caption without the trailing characters that do not fit between the text start and the right edge,
    // measured on the canvas in its current font.
    QString TrimmedCaption(Canvas &canvas) const;

    // The cached gradient bitmap (as last built) and the texture decoded.
    const surface::GradientBitmap &Gradient() const { return gradient_; }
    const QImage &Texture() const;
    // Builds the gradient bitmap at the object's current size and repaints.
    void BuildGradient();

private:
    void Repaint();
    // The gradient bitmap at the object's current size, without a repaint.
    void MakeGradient();
    void ComputeShadowOffset();
    void ClearImage();
    // The canvas font of the text at the current zoom.
    CanvasFont TextFont() const;

    int shadowDepth_ = 0;
    TShadowOrientation shadowOrientation_ = sdDownRight;
    TColor shadowColor_ = 8421504;
    TBorderStyle borderStyle_ = bsNone;
    bool controlTransparent_ = true;
    TColor bgColor_ = clWhite;
    QString caption_ = QStringLiteral("Text");
    std::unique_ptr<TFont> font_;
    TFillDirection fillDirection_ = TSuperShape::gdRight;
    TColor gradientToColor_ = clYellow;
    TColor gradientFromColor_ = clBlue;
    TBitmap *image_;
    TColor outlineColor_ = clBlack;
    TPenStyle outlineStyle_ = psSolid;
    int outlineWidth_ = 1;
    TSurfaceType surfaceType_ = TSuperShape::stGradientFill;
    QString lastBitmapFile_;

    int dx_ = 0;
    int dy_ = 0;
    Layout layout_;
    bool layoutDirty_ = true;
    bool layingOut_ = false;
    bool painting_ = false;
    surface::GradientBitmap gradient_;
    surface::TextureCache texture_;
    MenuItemPtr transparentItem_;
    MenuItemPtr borderItem_;
};

} // namespace qm
