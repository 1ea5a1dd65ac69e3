// TKBaseLabel: the single-line text object's data, layout, painting and menu, shared by text and counter labels.
#pragma once

#include "objects/KGraphc.h"

#include <memory>

namespace qm {

class TKBaseLabel : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int DepthHighlight READ DepthHighlight WRITE SetDepthHighlight)
    Q_PROPERTY(int DepthShadow READ DepthShadow WRITE SetDepthShadow)
    Q_PROPERTY(THighlightDirection DirectionHighlight READ DirectionHighlight WRITE SetDirectionHighlight)
    Q_PROPERTY(TShadowDirection DirectionShadow READ DirectionShadow WRITE SetDirectionShadow)
    Q_PROPERTY(int colorHighlight READ colorHighlight WRITE SetcolorHighlight)
    Q_PROPERTY(int colorShadow READ colorShadow WRITE SetcolorShadow)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("default:Alignment", "taLeftJustify")
    Q_CLASSINFO("default:DepthHighlight", "0")
    Q_CLASSINFO("default:DepthShadow", "0")
    Q_CLASSINFO("default:DirectionHighlight", "hdUpLeft")
    Q_CLASSINFO("default:DirectionShadow", "sdDownRight")
    Q_CLASSINFO("default:colorHighlight", "16776960")
    Q_CLASSINFO("default:colorShadow", "8421504")
    Q_CLASSINFO("default:Angle", "0")
    Q_CLASSINFO("type:colorHighlight", "TColor")
    Q_CLASSINFO("type:colorShadow", "TColor")
    Q_CLASSINFO("type:BackColor", "TColor")

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum THighlightDirection { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
    Q_ENUM(THighlightDirection)
    enum TShadowDirection { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
    Q_ENUM(TShadowDirection)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    // The layout of the last measurement: margins, the main, shadow and highlight rectangles and origins.
    struct TextLayout {
        int H = 0;        // text height: cell height + internal leading + external leading
        int W = 0;        // width of the caption followed by one space
        TPoint Margin;    // (mx, my)
        TRect Main, Shadow, Highlight;
        TPoint MainOrigin, ShadowOrigin, HighlightOrigin;
        friend bool operator==(const TextLayout &, const TextLayout &) = default;
    };

    Q_INVOKABLE explicit TKBaseLabel(QObject *owner = nullptr);
    ~TKBaseLabel() override;

    TAlignment Alignment() const { return alignment_; }
    int DepthHighlight() const { return depthHighlight_; }
    int DepthShadow() const { return depthShadow_; }
    THighlightDirection DirectionHighlight() const { return directionHighlight_; }
    TShadowDirection DirectionShadow() const { return directionShadow_; }
    TColor colorHighlight() const { return colorHighlight_; }
    TColor colorShadow() const { return colorShadow_; }
    int Angle() const { return angle_; }
    QString Caption() const { return caption_; }
    TFont *Font() const { return font_.get(); }
    bool Transparent() const { return transparent_; }
    TColor BackColor() const { return backColor_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }

    void SetAlignment(TAlignment v);
    void SetDepthHighlight(int v);
    void SetDepthShadow(int v);
    void SetDirectionHighlight(THighlightDirection v);
    void SetDirectionShadow(TShadowDirection v);
    void SetcolorHighlight(TColor v);
    void SetcolorShadow(TColor v);
    // Only 0, 90, 180 and 270 are taken; a turn between upright and sideways swaps the box's sides.
    void SetAngle(int v);
    void SetCaption(const QString &v);
    // Copies the font (the object always keeps its own).
    void SetFont(TFont *v);
    void SetTransparent(bool v);
    void SetBackColor(TColor v);
    void SetBorderStyle(TBorderStyle v);

    void BuildPopupMenu() override;
    // Screen painting: a collapsed box is re-measured first, then the content is drawn.
    void Paint(Canvas &canvas) override;
    void BoundsChanged() override;
    void UpdatePopupMenu() override;
    void SetObjectFont(const TFont &font) override;
    // Records the painting into a screen-referenced metafile and stretches it into the label's inch rectangle.
    void PrintOn(Report &report, double X, double Y) override;

    // Draws the background, the shadow, highlight and main text and the border onto any canvas, in the
    // object's own coordinates; printing records this into a metafile.
    void PaintContent(Canvas &canvas);
    // Opens the font dialog on the object's font.
    virtual void ChooseFont();
    // Enlarges the box so that the caption fits (upright text only).
    void FitToText();
    // Opens the 3-D effects dialog; true when it closed with OK.
    bool Edit3DEffects();

    // The layout cache: offsets follow depth and direction; the rest is valid after a layout.
    bool LayoutStale() const { return layoutStale_; }
    void MarkLayoutStale() { layoutStale_ = true; }
    TPoint ShadowOffset() const { return shadowOffset_; }
    TPoint HighlightOffset() const { return highlightOffset_; }
    const TextLayout &LastLayout() const { return layout_; }
    // Measures the caption and fits the box and the rectangles to it, on the object's own canvas.
    void UpdateLayout();

    // The shadow and highlight offsets in the text's own frame for a depth and direction.
    static TPoint ShadowOffsetFor(TShadowDirection direction, int depth);
    static TPoint HighlightOffsetFor(THighlightDirection direction, int depth);

protected:
    // The canvas the object measures on (the stand-in for its own screen canvas).
    Canvas &OwnCanvas();
    // Gives a canvas the object's font at the current zoom, turned by the angle.
    void SetupFont(Canvas &canvas) const;
    // Sets the canvas escapement back to 0.
    void ResetEscapement(Canvas &canvas) const;
    // Adds "-" and the "Rotation" submenu to the context menu.
    void AddRotationMenu();
    void RunLayout(Canvas &canvas);
    // Whether the layout must be made again: it is stale, or the merge record changed the text shown.
    bool NeedsLayout() const;

private:
    void FontChanged();

    TAlignment alignment_ = taLeftJustify;
    int depthHighlight_ = 0;
    int depthShadow_ = 0;
    THighlightDirection directionHighlight_ = hdUpLeft;
    TShadowDirection directionShadow_ = sdDownRight;
    TColor colorHighlight_ = 16776960;
    TColor colorShadow_ = 8421504;
    int angle_ = 0;
    QString caption_ = QStringLiteral("Text");
    std::unique_ptr<TFont> font_;
    bool transparent_ = true;
    TColor backColor_ = 16777215;
    TBorderStyle borderStyle_ = bsNone;

    bool layoutStale_ = true;
    QString laidOutText_;       // the text with its placeholders filled in that the layout was made for
    bool laidOutForRecord_ = false; // the layout was made for a merge record's values
    TPoint shadowOffset_;
    TPoint highlightOffset_;
    TextLayout layout_;
    std::unique_ptr<Canvas> ownCanvas_;

    MenuItemPtr borderItem_;
    MenuItemPtr transparentItem_;
    MenuItemPtr alignLeftItem_, alignCenterItem_, alignRightItem_;
    std::vector<MenuItemPtr> rotationItems_; // empty when the object has no rotation submenu
};

} // namespace qm
