// TSuperShape: a figure (rectangle to star) filled with a colour, a texture or a gradient, with a shadow and outline.
#pragma once

#include "objects/KGraphc.h"
#include "platform/Holders.h"

#include <QImage>
#include <QVector>

#include <array>

namespace qm {

// The texture and gradient surfaces that the shape and the special-effects text share.
namespace surface {

// The 256 band colours of a gradient from one colour to another: channel = from + MulDiv(i, to − from, 255).
std::array<TColor, 256> GradientColors(TColor from, TColor to);

// Where band i of a gradient over a length lies: MulDiv(i, length, 256) up to MulDiv(i + 1, length, 256).
int BandStart(int band, int length);

// The largest gradient bitmap kept, a side; a larger object keeps a smaller bitmap drawn stretched to its size.
inline constexpr int kMaxGradientSide = 2048;

// A gradient kept as a bitmap of the size it was built for (Width × Height, the tile it paints as); the pixels
// may be fewer than that for a very large object.
struct GradientBitmap {
    QImage Pixels;
    int Width = 0;
    int Height = 0;
    bool IsEmpty() const { return Pixels.isNull() || Width < 1 || Height < 1; }
};

// Builds the 256 bands over width × height: vertical bands (left to right) when horizontal is true, else
// horizontal bands (top to bottom).
GradientBitmap MakeGradient(const std::array<TColor, 256> &colors, bool horizontal, int width, int height);

// The colours at the two ends of a gradient for a fill direction (0 up, 1 down, 2 left, 3 right): up and left
// start from `to`, down and right end at it.
void GradientEnds(int direction, TColor base, TColor to, TColor &from, TColor &end);

// Lays a bitmap as tiles of tileWidth × tileHeight from the canvas origin over width × height; the clip on the
// canvas limits what shows. Nothing for an empty bitmap or a tile below one pixel.
void DrawTiles(Canvas &canvas, const QImage &bitmap, int tileWidth, int tileHeight, int width, int height);

// Prints a bitmap as tiles over the dot rectangle D (dots from the sheet's printable corner plus the label
// origin, as the shape computes it): each tile keeps the bitmap's proportions at the printer's horizontal and
// vertical resolution and overlaps its neighbours by a hundredth of an inch. originX and originY are the inches
// that dot 0 stands for.
void PrintTiles(Report &report, const QImage &bitmap, const TRect &D, double sx, double sy, double originX,
                double originY);

// Prints 256 gradient bands over a dot rectangle of width × height whose corner is at (left, top), each filled
// with a solid brush of its colour; the clip on the report limits them.
void PrintGradient(Report &report, const std::array<TColor, 256> &colors, bool horizontal, int left, int top,
                   int width, int height);

// The decoded picture of a texture bitmap (null for an empty or damaged one), kept until the bitmap changes.
class TextureCache {
public:
    const QImage &Image(const TBitmap &bitmap) const;
private:
    mutable QByteArray key_;
    mutable QImage image_;
};

} // namespace surface

class TSuperShape : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TFillDirection FillDirection READ FillDirection WRITE SetFillDirection)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(int GradientToColor READ GradientToColor WRITE SetGradientToColor)
    Q_PROPERTY(qm::TBitmap *Image READ Image WRITE SetImage)
    Q_PROPERTY(int InVectorPercent READ InVectorPercent WRITE SetInVectorPercent)
    Q_PROPERTY(int OutlineColor READ OutlineColor WRITE SetOutlineColor)
    Q_PROPERTY(qm::TPenStyle OutlineStyle READ OutlineStyle WRITE SetOutlineStyle)
    Q_PROPERTY(int OutlineWidth READ OutlineWidth WRITE SetOutlineWidth)
    Q_PROPERTY(qm::TBrushStyle Pattern READ Pattern WRITE SetPattern)
    Q_PROPERTY(int RoundPerc READ RoundPerc WRITE SetRoundPerc)
    Q_PROPERTY(int ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int ShadowDepth READ ShadowDepth WRITE SetShadowDepth)
    Q_PROPERTY(TShadowOrient ShadowOrient READ ShadowOrient WRITE SetShadowOrient)
    Q_PROPERTY(TKPShapeType Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int StartingAngle READ StartingAngle WRITE SetStartingAngle)
    Q_PROPERTY(TSurfaceType SurfaceType READ SurfaceType WRITE SetSurfaceType)
    Q_PROPERTY(int Vectors READ Vectors WRITE SetVectors)
    Q_PROPERTY(QString LastBitmapFileNameandPath READ LastBitmapFileNameandPath WRITE SetLastBitmapFileNameandPath)
    Q_CLASSINFO("type:BackColor", "TColor")
    Q_CLASSINFO("type:ForeColor", "TColor")
    Q_CLASSINFO("type:GradientToColor", "TColor")
    Q_CLASSINFO("type:OutlineColor", "TColor")
    Q_CLASSINFO("type:ShadowColor", "TColor")

public:
    enum TKPShapeType {
        kstRectangle, kstRoundRect, kstEllipse, kstDiamond, kstStar, kstTriangleLeft, kstTriangleRight,
        kstTriangleUp, kstTriangleDown, kstPolyGon
    };
    Q_ENUM(TKPShapeType)
    // The dialogs call them "Transparent", "Solid", "Texture", "Gradient Fill" (SuperText: "Normal",
    // "Transparent", "Texture", "Gradient Fill").
    enum TSurfaceType { stBrushTransparent, stBrushPattern, stBrushImage, stGradientFill };
    Q_ENUM(TSurfaceType)
    enum TFillDirection { gdUp, gdDown, gdLeft, gdRight };
    Q_ENUM(TFillDirection)
    enum TShadowOrient { soNone, soLowerRight, soUpperRight, soUpperLeft, soLowerLeft };
    Q_ENUM(TShadowOrient)

    // The figure the shape draws on a rectangle: a rectangle, rounded rectangle, ellipse or closed polygon.
    struct Figure {
        enum Kind { Rect, RoundRect, Ellipse, Polygon };
        Kind kind = Rect;
        TRect Bounds;          // Rect, RoundRect, Ellipse
        int Corner = 0;        // RoundRect: the corner ellipse is Corner × Corner
        QVector<TPoint> Points; // Polygon
        friend bool operator==(const Figure &, const Figure &) = default;
    };

    // The shape rectangle S and the shadow rectangle Q (object-local pixels); Q is empty without a shadow.
    struct Rects {
        TRect S;
        TRect Q;
        bool HasShadow = false;
        friend bool operator==(const Rects &, const Rects &) = default;
    };

    Q_INVOKABLE explicit TSuperShape(QObject *owner = nullptr);
    ~TSuperShape() override;

    TColor BackColor() const { return backColor_; }
    TFillDirection FillDirection() const { return fillDirection_; }
    TColor ForeColor() const { return foreColor_; }
    TColor GradientToColor() const { return gradientToColor_; }
    TBitmap *Image() const { return image_; }
    int InVectorPercent() const { return inVectorPercent_; }
    TColor OutlineColor() const { return outlineColor_; }
    TPenStyle OutlineStyle() const { return outlineStyle_; }
    int OutlineWidth() const { return outlineWidth_; }
    TBrushStyle Pattern() const { return pattern_; }
    int RoundPerc() const { return roundPerc_; }
    TColor ShadowColor() const { return shadowColor_; }
    int ShadowDepth() const { return shadowDepth_; }
    TShadowOrient ShadowOrient() const { return shadowOrient_; }
    TKPShapeType Shape() const { return shape_; }
    int StartingAngle() const { return startingAngle_; }
    TSurfaceType SurfaceType() const { return surfaceType_; }
    int Vectors() const { return vectors_; }
    QString LastBitmapFileNameandPath() const { return lastBitmapFile_; }

    void SetBackColor(TColor v);
    void SetFillDirection(TFillDirection v);
    void SetForeColor(TColor v);
    void SetGradientToColor(TColor v);
    // Null empties the image; a bitmap is copied. No repaint.
    void SetImage(TBitmap *v);
    // 0 to 100; other values are ignored.
    void SetInVectorPercent(int v);
    void SetOutlineColor(TColor v);
    void SetOutlineStyle(TPenStyle v);
    void SetOutlineWidth(int v);
    void SetPattern(TBrushStyle v);
    void SetRoundPerc(int v);
    void SetShadowColor(TColor v);
    // Ignored while the current depth exceeds half the width or half the height.
    void SetShadowDepth(int v);
    // soNone to soLowerLeft; other values are ignored.
    void SetShadowOrient(TShadowOrient v);
    // A star gets sensible star settings (InVectorPercent 50 for 0, at least 10 vectors, StartingAngle 90).
    void SetShape(TKPShapeType v);
    // 0 to 359; other values are ignored.
    void SetStartingAngle(int v);
    // Any surface but a texture drops the image; "Transparent" also drops the shadow and the pattern and turns a
    // clear outline solid.
    void SetSurfaceType(TSurfaceType v);
    // 3 to 60; other values are ignored.
    void SetVectors(int v);
    void SetLastBitmapFileNameandPath(const QString &v) { lastBitmapFile_ = v; }

    // Takes every value of another shape through the setters (the dialog's sample gets the object this way),
    // then its width and height.
    void CopyAll(const TSuperShape &source);
    // Takes the values a properties dialog edited, as copy-all does but without the size.
    void TakeEdited(const TSuperShape &source);
    // The properties dialog on a copy; on OK the object takes the values and the texture path back.
    void EditProperties();

    void BuildPopupMenu() override;
    // A shape read from a file builds its gradient at the size it was read with.
    void AfterLoad() override;
    void Paint(Canvas &canvas) override;
    // Rebuilds the gradient for the new size, then reports the change as every object does.
    void BoundsChanged() override;
    void PrintOn(Report &report, double X, double Y) override;

    // S and Q at the current size and zoom.
    Rects ShapeRects() const;
    // The figure of the current shape on a rectangle.
    Figure FigureOn(const TRect &r) const;
    // The shadow offset at the current zoom: ShadowDepth, or trunc(ShadowDepth × ScaleFactor) when zoomed.
    int ScaledShadowDepth() const;
    // The corner of the rounded rectangle: trunc(max(W, H) × RoundPerc × 0.01) in extended precision.
    int CornerSize() const;
    // The star or polygon points on a rectangle (Vectors of them).
    static QVector<TPoint> StarPoints(const TRect &r, int vectors, int startingAngle, int inVectorPercent);

    // The cached surfaces: the gradient (as last built) and the solid-colour bitmap.
    const surface::GradientBitmap &Gradient() const { return gradient_; }
    const QImage &SolidBitmap() const { return solid_; }
    // The texture decoded (null when the image is empty or cannot be read).
    const QImage &Texture() const;
    // Builds the gradient bitmap at the object's current size and repaints.
    void BuildGradient();

private:
    void Repaint();
    // The gradient bitmap at the object's current size, without a repaint.
    void MakeGradient();
    void FillSolid();
    void ClearImage();
    void DrawFigure(Canvas &canvas, const Figure &f) const;
    const QImage &SurfaceSource() const;

    TColor backColor_ = clRed;
    TFillDirection fillDirection_ = gdUp;
    TColor foreColor_ = clBlack;
    TColor gradientToColor_ = clBlue;
    TBitmap *image_;
    int inVectorPercent_ = 50;
    TColor outlineColor_ = clBlack;
    TPenStyle outlineStyle_ = psSolid;
    int outlineWidth_ = 1;
    TBrushStyle pattern_ = bsClear;
    int roundPerc_ = 25;
    TColor shadowColor_ = clBlack;
    int shadowDepth_ = 5;
    TShadowOrient shadowOrient_ = soNone;
    TKPShapeType shape_ = kstStar;
    int startingAngle_ = 90;
    TSurfaceType surfaceType_ = stGradientFill;
    int vectors_ = 10;
    QString lastBitmapFile_;

    surface::GradientBitmap gradient_;
    QImage solid_;
    surface::TextureCache texture_;
};

} // namespace qm
