// TWPRichText: the document, the page and the painting of its first page line by line onto a Canvas.
#include "richtext/WPRichText.h"

#include "platform/Fonts.h"
#include "richtext/RtfFormat.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qm {
namespace {

// The pixel size of a run's font on a canvas of the given pixels per inch and zoom.
int PixelSize(const QTextCharFormat &f, const QFont &fallback, double pixelsPerPoint)
{
    // A run without a point size takes the fallback's, then 12; for example 12 pt at 96 pixels per
    // inch and 100% zoom is 12 × 1.333 = 16 pixels.
    double points = f.fontPointSize();
    if (points <= 0)
        points = fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 12;
    // Capped at the same limit the RTF writer clamps half-points to, and never below 1 pixel.
    points = std::min(points, kMaxHalfPoints / 2.0);
    return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
}

QString FaceOf(const QTextCharFormat &f, const QFont &fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    return !families.isEmpty() && !families.first().isEmpty() ? families.first() : fallback.family();
}

TFontStyles StylesOf(const QTextCharFormat &f)
{
    TFontStyles s;
    s.setFlag(fsBold, f.fontWeight() >= QFont::DemiBold);
    s.setFlag(fsItalic, f.fontItalic());
    s.setFlag(fsUnderline, f.fontUnderline());
    s.setFlag(fsStrikeOut, f.fontStrikeOut());
    return s;
}

// The font a run is drawn with: the canvas's own font for its face, pixel height and style.
CanvasFont RunFont(const QTextCharFormat &f, const QFont &fallback, double pixelsPerPoint)
{
    CanvasFont font;
    font.Name = FaceOf(f, fallback);
    // Height is the negated pixel size, the same value LayoutFont gives MakeQFont, so the glyphs
    // drawn have the size the layout measured.
    font.Height = -PixelSize(f, fallback, pixelsPerPoint);
    font.Style = StylesOf(f);
    // Runs without a foreground brush are drawn in black.
    font.Color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                     ? FromQColor(f.foreground().color())
                     : clBlack;
    // The charset is set only when the run carries one, so other runs keep the canvas font's own
    // default.
    if (f.hasProperty(kRtfCharsetProperty))
        font.Charset = static_cast<TFontCharset>(f.intProperty(kRtfCharsetProperty));
    return font;
}

// The same font as the layout measures it.
QFont LayoutFont(const QTextCharFormat &f, const QFont &fallback, double pixelsPerPoint)
{
    return MakeQFont(FaceOf(f, fallback), -PixelSize(f, fallback, pixelsPerPoint), StylesOf(f));
}

// Pieces of a line's run that are drawn by themselves: split at tabs and line breaks, and at spaces where
// justification spreads them.
void ForEachPiece(const QString &text, int from, int to, bool splitSpaces, const std::function<void(int, int)> &draw)
{
    // Each piece is the text between break characters, which are never drawn themselves; for
    // "a\tbc" over 0 to 4 it draws (0, 1) and (2, 4). Back-to-back breaks give empty pieces,
    // skipped by the i > start test, and each piece is placed at its own layout position.
    int start = from;
    for (int i = from; i <= to; ++i) {
        const bool end = i == to;
        const QChar ch = end ? QChar() : text.at(i);
        const bool breakHere = end || ch == QLatin1Char('\t') || ch == QChar::LineSeparator
                               || (splitSpaces && ch == QLatin1Char(' '));
        if (!breakHere)
            continue;
        if (i > start)
            draw(start, i);
        start = i + 1;
    }
}

} // namespace

// The engine always holds a document, so Document() has something to return from construction on.
TWPRichText::TWPRichText(QObject *parent) : QObject(parent), document_(std::make_unique<QTextDocument>()) {}

TWPRichText::~TWPRichText() = default;

void TWPRichText::SetDocument(const QTextDocument &document)
{
    // The copy is detached from any QObject parent so that the unique_ptr alone owns and deletes
    // it.
    document_.reset(document.clone());
    document_->setParent(nullptr);
}

RtfReadResult TWPRichText::LoadRtf(const QByteArray &rtf)
{
    return ReadRtf(rtf, *document_);
}

void TWPRichText::SetZoom(int percent)
{
    // For example 0 becomes 1 and 5000 becomes 1000.
    zoom_ = std::clamp(percent, 1, 1000);
}

void TWPRichText::PaintFirstPage(Canvas &canvas, int x, int y, int width, int height) const
{
    const double ppi = ScreenPPI();
    const double zoom = zoom_ / 100.0;
    // At 96 pixels per inch and 100% zoom a twip is 96 / 1440 ≈ 0.0667 pixels, so a 12240-twip
    // page is 816 pixels wide.
    const double perTwip = ppi / 1440.0 * zoom;
    const double perDocPixel = ppi / 96.0 * zoom; // paragraph lengths are pixels at 96 per inch
    const double pixelsPerPoint = ppi / 72.0 * zoom;
    const double pageWidth = page_.Width * perTwip;
    const double pageBottom = (page_.Height - page_.MarginBottom) * perTwip;
    const double textLeft = page_.MarginLeft * perTwip;
    const double textWidth = std::max(1.0, pageWidth - (page_.MarginLeft + page_.MarginRight) * perTwip);
    const QFont fallback = document_->defaultFont();

    // The clip, background mode and text alignment are undone by RestoreDC at the end; baseline
    // alignment is needed because each line is drawn at its ascent below the line top.
    canvas.SaveDC();
    canvas.SelectClipRegion(Region::Rect({x, y, x + width, y + height}));
    canvas.SetBkMode(BkMode::Transparent);
    canvas.SetTextAlign(TA_LEFT | TA_BASELINE);

    double top = page_.MarginTop * perTwip;
    bool firstLine = true;
    bool pageFull = false;
    for (QTextBlock block = document_->begin(); block.isValid() && !pageFull; block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const QString text = block.text();
        const int base = block.position();
        // Layout positions are relative to the page origin, starting at its left and top margins;
        // x and y are added only when drawing.
        QTextLayout layout(text, LayoutFont(block.charFormat(), fallback, pixelsPerPoint));
        QList<QTextLayout::FormatRange> ranges;
        // runFormats stays parallel to ranges by index k, since setFont below replaces each
        // range's face and size with the layout's pixel font, while RunFont needs the run's point
        // size and face to build the drawing font.
        QList<QTextCharFormat> runFormats; // the runs' own formats, before the layout's fonts replace theirs
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextLayout::FormatRange r;
            r.start = fragment.position() - base;
            r.length = fragment.length();
            r.format = fragment.charFormat();
            runFormats.append(r.format);
            r.format.setFont(LayoutFont(fragment.charFormat(), fallback, pixelsPerPoint));
            ranges.append(r);
        }
        layout.setFormats(ranges);
        QTextOption option;
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        // Alignments other than right, centre and justify are drawn left-aligned.
        option.setAlignment(align == Qt::AlignRight     ? Qt::AlignRight
                            : align == Qt::AlignHCenter ? Qt::AlignHCenter
                            : align == Qt::AlignJustify ? Qt::AlignJustify
                                                        : Qt::AlignLeft);
        option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        // Clamped to one pixel so very small zooms still give a positive tab distance.
        option.setTabStopDistance(std::max(1.0, 720 * perTwip)); // a tab stop every half inch
        layout.setTextOption(option);

        // Block lengths are scaled by perDocPixel; for example a 48-pixel left margin at 144
        // pixels per inch and 100% zoom starts 72 pixels inside the text left.
        const double left = textLeft + bf.leftMargin() * perDocPixel;
        const double right = bf.rightMargin() * perDocPixel;
        const double indent = bf.textIndent() * perDocPixel;
        // The top margin is added before the first line and the bottom margin after the last, so
        // the spacing of neighbouring blocks adds up.
        top += bf.topMargin() * perDocPixel;
        layout.beginLayout();
        double lineTop = top;
        for (int n = 0;; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Only a block's first line takes the text indent.
            const double lineLeft = left + (n == 0 ? indent : 0);
            line.setLeadingIncluded(true);
            // With wrapping, the width is what remains of the text width after this line's left
            // offset and the right margin; without it, 1e6 pixels is wide enough that lines end
            // only at line separators.
            line.setLineWidth(std::max(1.0, wordWrap_ ? textWidth - (lineLeft - textLeft) - right : 1e6));
            line.setPosition(QPointF(lineLeft, lineTop));
            // Lines include leading, so stacking their heights keeps them from overlapping.
            lineTop += line.height();
        }
        layout.endLayout();

        for (int n = 0; n < layout.lineCount(); ++n) {
            const QTextLine line = layout.lineAt(n);
            // the first page ends with the last line that fits above its bottom margin
            if (!firstLine && line.y() + line.height() > pageBottom + 0.5) {
                // This also ends the block loop, so nothing after the first line that does not fit
                // is painted; the document's first line is exempt, so a document with text always
                // paints at least one line.
                pageFull = true;
                break;
            }
            firstLine = false;
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const double baseline = y + line.y() + line.ascent();
            const bool justify = align == Qt::AlignJustify;
            for (qsizetype k = 0; k < ranges.size(); ++k) {
                const QTextLayout::FormatRange &r = ranges.at(k);
                // Only the part of each run inside this line is drawn; runs that do not touch the
                // line give an empty span and are skipped.
                const int from = std::max(lineStart, r.start);
                const int to = std::min(lineEnd, r.start + r.length);
                if (from >= to)
                    continue;
                const QTextCharFormat &f = runFormats.at(k);
                if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
                    CanvasBrush brush;
                    brush.Color = FromQColor(f.background().color());
                    canvas.SetBrush(brush);
                    const int l = x + static_cast<int>(std::lround(line.cursorToX(from)));
                    const int rr = x + static_cast<int>(std::lround(line.cursorToX(to)));
                    // min and max order the edges whichever of the two cursor positions is further
                    // left; the fill covers the full line height.
                    canvas.FillRect({std::min(l, rr), y + static_cast<int>(std::lround(line.y())), std::max(l, rr),
                                     y + static_cast<int>(std::lround(line.y() + line.height()))});
                }
                canvas.SetFont(RunFont(f, fallback, pixelsPerPoint));
                // In justified paragraphs spaces are split out as well, so each word sits at the
                // position the layout spread it to rather than where the canvas font's spacing
                // would put it.
                ForEachPiece(text, from, to, justify, [&](int a, int b) {
                    const double px = line.cursorToX(a);
                    canvas.TextOut(x + static_cast<int>(std::lround(px)), static_cast<int>(std::lround(baseline)),
                                   text.mid(a, b - a));
                });
            }
        }
        // The next block starts below this block's last laid-out line, even if not all its lines
        // were painted.
        top = lineTop + bf.bottomMargin() * perDocPixel;
    }
    canvas.RestoreDC();
}

TWPRichText *AddMasterRichText(QObject *form)
{
    // Only direct children are searched here; a new engine is made a child of the form, so the
    // form owns and deletes it.
    if (!form)
        return nullptr;
    for (QObject *child : form->children())
        if (auto *engine = qobject_cast<TWPRichText *>(child))
            if (engine->objectName().toUpper() == QLatin1String(kMasterRichTextName))
                return engine;
    auto *engine = new TWPRichText(form);
    engine->setObjectName(QLatin1String(kMasterRichTextName));
    return engine;
}

TWPRichText *FindMasterRichText(QObject *owner)
{
    QObject *form = owner;
    // Climbs until an object that is a window widget or has no parent; form only ends up null when
    // owner is null.
    while (form) {
        const auto *widget = form->isWidgetType() ? static_cast<QWidget *>(form) : nullptr;
        if ((widget && widget->isWindow()) || !form->parent())
            break;
        form = form->parent();
    }
    if (!form)
        return nullptr;
    // findChildren searches all descendants, not only direct children, and the first match in its
    // order is returned.
    const auto engines = form->findChildren<TWPRichText *>();
    for (TWPRichText *engine : engines)
        if (engine->objectName().toUpper() == QLatin1String(kMasterRichTextName))
            return engine;
    return nullptr;
}

} // namespace qm
