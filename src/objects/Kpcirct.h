// TKPCircleText: a caption written letter by letter along a quarter, half, three-quarter or full circle.
#pragma once

#include "objects/KGraphc.h"

#include <QVector>

#include <memory>

namespace qm {

class TKPCircleText : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TDegrees StartingVector READ StartingVector WRITE SetStartingVector)
    Q_PROPERTY(TDegrees Degrees READ Degrees WRITE SetDegrees)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(bool Mirror READ Mirror WRITE SetMirror)
    Q_PROPERTY(bool DrawLettersAngled READ DrawLettersAngled WRITE SetDrawLettersAngled)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ControlTransparent READ ControlTransparent WRITE SetControlTransparent)
    Q_PROPERTY(int BGColor READ BGColor WRITE SetBGColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_CLASSINFO("type:BGColor", "TColor")

public:
    // Where the first letter sits (dg90 top, dg180 left, dg270 bottom, dg360 right) and how long the arc is.
    enum TDegrees { dg90, dg180, dg270, dg360 };
    Q_ENUM(TDegrees)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    // Letters beyond this many are not drawn; a caption that long covers the circle many times over already.
    static constexpr int MaxDrawnLetters = 4096;

    // What the letter placement needs: the box, the arc, the flags and the canvas font's metrics.
    struct ArcInput {
        int Width = 0;
        int Height = 0;
        TDegrees StartingVector = dg180;
        TDegrees Degrees = dg360;
        bool Mirror = false;
        bool DrawLettersAngled = true;
        int CellHeight = 0;   // T
        int AveCharWidth = 0; // A
    };
    // One letter on the arc: the character, the middle of its cell's bottom edge, its escapement (tenths of a
    // degree), and whether that point lies inside the box (letters outside are not drawn).
    struct PlacedLetter {
        QChar Letter;
        int X = 0;
        int Y = 0;
        int Escapement = 0;
        bool Inside = false;
        friend bool operator==(const PlacedLetter &, const PlacedLetter &) = default;
    };
    // The centre, radius and step of the arc for a caption of n letters.
    struct Arc {
        int CX = 0, CY = 0;
        int Radius = 0;
        int Start = 0; // degrees
        int Sweep = 0; // degrees
        float Step = 0;
    };

    Q_INVOKABLE explicit TKPCircleText(QObject *owner = nullptr);
    ~TKPCircleText() override;

    TDegrees StartingVector() const { return startingVector_; }
    TDegrees Degrees() const { return degrees_; }
    TFont *Font() const { return font_.get(); }
    bool Mirror() const { return mirror_; }
    bool DrawLettersAngled() const { return drawLettersAngled_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    bool ControlTransparent() const { return controlTransparent_; }
    TColor BGColor() const { return bgColor_; }
    QString Caption() const { return caption_; }

    void SetStartingVector(TDegrees v);
    void SetDegrees(TDegrees v);
    // Copies the font.
    void SetFont(TFont *v);
    void SetMirror(bool v);
    void SetDrawLettersAngled(bool v);
    void SetBorderStyle(TBorderStyle v);
    void SetControlTransparent(bool v);
    void SetBGColor(TColor v);
    void SetCaption(const QString &v);

    void BuildPopupMenu() override;
    // Screen painting, guarded against painting while already painting or while being copied.
    void Paint(Canvas &canvas) override;
    void BoundsChanged() override;
    void UpdatePopupMenu() override;
    void SetObjectFont(const TFont &font) override;
    // Records the painting into a screen-referenced metafile and stretches it into the label's inch rectangle.
    void PrintOn(Report &report, double X, double Y) override;

    // Draws the background, the border and the letters onto any canvas, in the object's own coordinates.
    void PaintContent(Canvas &canvas);
    // The font dialog (outline fonts only) on the object's font.
    void ChooseFont();
    // Takes the caption, font, colours, border, size, arc and letter settings of another CircleText.
    void CopyCircleText(const TKPCircleText &source);
    // The properties dialog: edits a copy; on OK the object takes it back.
    void EditProperties();

    // The arc's geometry for a caption of n letters.
    static Arc ArcFor(const ArcInput &in, int n);
    // Where each letter of a caption goes, in drawing order.
    static QVector<PlacedLetter> PlaceLetters(const ArcInput &in, const QString &caption);

private:
    void Changed(bool notify);

    TDegrees startingVector_ = dg180;
    TDegrees degrees_ = dg360;
    std::unique_ptr<TFont> font_;
    bool mirror_ = false;
    bool drawLettersAngled_ = true;
    TBorderStyle borderStyle_ = bsNone;
    bool controlTransparent_ = true;
    TColor bgColor_ = 16777215;
    QString caption_ = QStringLiteral("ABC DEF GHI JKL");

    bool painting_ = false; // the painting guard
    MenuItemPtr transparentItem_;
    MenuItemPtr borderItem_;
};

} // namespace qm
