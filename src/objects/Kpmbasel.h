// TKMultiLineBaseLabel: several lines of plain text in one font, aligned and optionally re-flowed to the width.
#pragma once

#include "objects/KGraphc.h"
#include "platform/Holders.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace qm {

class TKMultiLineBaseLabel : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(qm::TStrings *Items READ Items WRITE SetItems)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("default:Alignment", "taLeftJustify")
    Q_CLASSINFO("default:WordWrap", "false")

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    // The pixels of the box's width that the wrapping leaves free, as an edit box's frame and margins would.
    static constexpr int WrapFrame = 6;
    // What "<blank>" stands in for: no lines, or one line of nothing but spaces.
    static QString Placeholder() { return QStringLiteral("<blank>"); }

    Q_INVOKABLE explicit TKMultiLineBaseLabel(QObject *owner = nullptr);
    ~TKMultiLineBaseLabel() override;

    TStrings *Items() const { return items_.get(); }
    bool AutoSize() const { return autoSize_; }
    TAlignment Alignment() const { return alignment_; }
    TFont *Font() const { return font_.get(); }
    bool WordWrap() const { return wordWrap_; }

    // Copies the lines and repaints; the text is not re-flowed until the next move, resize, font or wrap change.
    void SetItems(TStrings *v);
    void SetLines(const QStringList &lines);
    void SetAutoSize(bool v) { autoSize_ = v; }
    void SetAlignment(TAlignment v);
    // Copies the font.
    void SetFont(TFont *v);
    // Turning wrapping on re-flows at once.
    void SetWordWrap(bool v);

    // The lines of the last re-flow.
    const QStringList &WrappedLines() const { return wrapped_; }
    // The lines painting shows: the wrapped ones when wrapping, else the items, with the "<blank>" placeholder.
    QStringList PaintedLines() const;
    // The lines painting and printing show: PaintedLines, or with a merge record the filled-in text's lines.
    QStringList ShownLines();
    // Re-flows the items to the box's width (only when wrapping).
    void Rewrap();

    void BuildPopupMenu() override;
    void Paint(Canvas &canvas) override;
    // Re-flows before the base handling of a move or resize.
    void BoundsChanged() override;
    void UpdatePopupMenu() override;
    void SetObjectFont(const TFont &font) override;
    // Records the painting into a screen-referenced metafile and stretches it into the label's inch rectangle.
    void PrintOn(Report &report, double X, double Y) override;

    // Draws the lines onto any canvas, in the object's own coordinates.
    void PaintContent(Canvas &canvas);
    // The font dialog on the object's font.
    void ChooseFont();
    // Fits the box to the lines: never narrower, and exactly as many text heights of "XXX" as lines painted.
    void FitLines();

    // Breaks text into lines no wider than width as a word-wrapping edit box does: at spaces, inside a word that is
    // longer than a line, and at every line break of the text. measure gives a text's width in pixels.
    static QStringList WrapText(const QString &text, int width, const std::function<int(const QString &)> &measure);

protected:
    // The canvas the object measures on (the stand-in for its own screen canvas).
    Canvas &OwnCanvas();

private:
    std::unique_ptr<TStrings> items_;
    bool autoSize_ = false;
    TAlignment alignment_ = taLeftJustify;
    std::unique_ptr<TFont> font_;
    bool wordWrap_ = false;

    QStringList wrapped_;
    std::unique_ptr<Canvas> ownCanvas_;
    MenuItemPtr alignLeftItem_, alignCenterItem_, alignRightItem_;
};

} // namespace qm
