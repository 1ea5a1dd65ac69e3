// TKMultiLineBaseLabel: word wrap, line painting with the "<blank>" placeholder, fitting, the menu and printing.
#include "objects/Kpmbasel.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"

#include <algorithm>

namespace qm {
namespace {

// Breaks one paragraph (no line breaks in it) into lines no wider than avail.
void WrapParagraph(const QString &para, int avail, const std::function<int(const QString &)> &measure,
                   QStringList &out)
{
    const qsizetype n = para.size();
    if (n == 0) {
        out.append(QString());
        return;
    }
    const auto space = [&para](qsizetype i) { return para.at(i) == QLatin1Char(' '); };
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos; // the end of the words taken so far
        bool any = false;
        qsizetype i = pos;
        qsizetype firstWordEnd = -1;
        while (i < n) {
            qsizetype j = i;
            while (j < n && space(j))
                ++j;
            // a word is followed only as far as a line could hold it, so that a huge word costs no more than a line
            qsizetype k = j;
            while (k < n && !space(k) && k - pos <= avail)
                ++k;
            if (j == n) {
                // nothing but spaces to the end: they hang at the end of the line
                if (!any)
                    end = n;
                i = n;
                any = true;
                break;
            }
            if (firstWordEnd < 0)
                firstWordEnd = k;
            // no character is narrower than a pixel, so a line of more characters than pixels never fits
            if (k - pos > avail || measure(para.mid(pos, k - pos)) > avail)
                break;
            end = k;
            any = true;
            i = k;
        }
        if (!any) {
            // the first word alone is wider than a line: break it inside, keeping at least one character
            const qsizetype wordLength = firstWordEnd - pos;
            qsizetype lo = 1;
            qsizetype hi = std::min<qsizetype>(wordLength, std::max(1, avail));
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (measure(para.mid(pos, mid)) <= avail)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            const QString piece = para.mid(pos, lo);
            out.append(piece);
            pos += lo;
            // leading spaces wider than a line end their line; the text goes on with its first word
            if (TKGraphicControl::TrimSpaces(piece).isEmpty())
                while (pos < n && space(pos))
                    ++pos;
            continue;
        }
        out.append(TKGraphicControl::TrimTrailingSpaces(para.mid(pos, end - pos)));
        pos = end;
        while (pos < n && space(pos))
            ++pos;
    }
}

} // namespace

TKMultiLineBaseLabel::TKMultiLineBaseLabel(QObject *owner)
    : TKGraphicControl(owner), items_(std::make_unique<TStrings>()), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetColor(clBlack);
    connect(items_.get(), &TStrings::Changed, this, [this] {
        if (!IsLoading())
            Invalidate();
    });
    connect(font_.get(), &TFont::Changed, this, [this] {
        if (IsLoading())
            return;
        Invalidate();
        NotifyChanged();
    });
    // the constructor's box is not a move: the first bounds check happens once the object is placed
    SetLoading(true);
    SetBounds(Left(), Top(), 190, 33);
    SetLoading(false);
}

TKMultiLineBaseLabel::~TKMultiLineBaseLabel() = default;

void TKMultiLineBaseLabel::SetItems(TStrings *v)
{
    if (v && v != items_.get())
        SetLines(v->Lines());
}

void TKMultiLineBaseLabel::SetLines(const QStringList &lines)
{
    items_->SetLines(lines);
    if (!IsLoading())
        Invalidate();
}

void TKMultiLineBaseLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    if (!IsLoading())
        Invalidate();
}

void TKMultiLineBaseLabel::SetFont(TFont *v)
{
    if (v)
        font_->Assign(*v);
}

void TKMultiLineBaseLabel::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    // read from a file, the flag comes after the lines, the font and the box, so the text re-flows here too
    if (wordWrap_)
        Rewrap();
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

QStringList TKMultiLineBaseLabel::WrapText(const QString &text, int width,
                                          const std::function<int(const QString &)> &measure)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int avail = std::max(1, width);
    QStringList out;
    for (const QString &para : s.split(QLatin1Char('\n')))
        WrapParagraph(para, avail, measure, out);
    return out;
}

Canvas &TKMultiLineBaseLabel::OwnCanvas()
{
    if (!ownCanvas_)
        ownCanvas_ = std::make_unique<RecordingCanvas>();
    // only its measurements are wanted; the calls themselves need not pile up
    static_cast<RecordingCanvas &>(*ownCanvas_).Clear();
    return *ownCanvas_;
}

void TKMultiLineBaseLabel::Rewrap()
{
    if (!wordWrap_)
        return;
    if (items_->Lines().isEmpty()) {
        wrapped_.clear();
        if (!IsLoading())
            Invalidate();
        return;
    }
    Canvas &canvas = OwnCanvas();
    canvas.SetFont(ScaledFont(*font_));
    wrapped_ = WrapText(items_->Lines().join(QLatin1Char('\n')), Width() - WrapFrame,
                        [&canvas](const QString &t) { return canvas.TextExtent(t).cx; });
    if (!IsLoading())
        Invalidate();
}

QStringList TKMultiLineBaseLabel::PaintedLines() const
{
    QStringList lines = wordWrap_ ? wrapped_ : items_->Lines();
    if (lines.isEmpty())
        lines.append(Placeholder());
    else if (lines.size() == 1 && TrimSpaces(lines.first()).isEmpty())
        lines.append(Placeholder());
    return lines;
}

QStringList TKMultiLineBaseLabel::ShownLines()
{
    const QString typed = items_->Lines().join(QLatin1Char('\n'));
    const QString merged = MergedText(typed);
    if (merged == typed)
        return PaintedLines();
    // filled in from a merge record: re-flowed for this record; empty values leave their lines empty, never the
    // design's "<blank>"
    if (!wordWrap_)
        return merged.split(QLatin1Char('\n'));
    Canvas &measure = OwnCanvas();
    measure.SetFont(ScaledFont(*font_));
    return WrapText(merged, Width() - WrapFrame, [&measure](const QString &t) { return measure.TextExtent(t).cx; });
}

void TKMultiLineBaseLabel::PaintContent(Canvas &canvas)
{
    const QStringList lines = ShownLines();
    canvas.SetFont(ScaledFont(*font_));
    CanvasBrush clear = canvas.Brush();
    clear.Style = bsClear;
    canvas.SetBrush(clear);
    canvas.SetBkMode(BkMode::Transparent);
    const int lineHeight = canvas.TextExtent(QStringLiteral("XXX")).cy;
    const int w = Width();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const long long top = k * static_cast<long long>(lineHeight);
        // lines below the box are cut off by its bounds
        if (top >= Height() || (lineHeight <= 0 && k > 0))
            break;
        const QString &line = lines.at(k);
        int x = 0;
        if (alignment_ != taLeftJustify) {
            const int tw = canvas.TextExtent(line).cx;
            x = alignment_ == taRightJustify ? w - tw - 1 : w / 2 - tw / 2 + 1;
        }
        const int t = static_cast<int>(top);
        // the last line is cut at the box's bottom on paper as on the screen
        canvas.TextRect({0, t, w, std::min(t + lineHeight, Height())}, x, t, line);
    }
}

void TKMultiLineBaseLabel::Paint(Canvas &canvas)
{
    PaintContent(canvas);
}

void TKMultiLineBaseLabel::BoundsChanged()
{
    if (wordWrap_)
        Rewrap();
    TKGraphicControl::BoundsChanged();
}

void TKMultiLineBaseLabel::SetObjectFont(const TFont &font)
{
    font_->Assign(font);
    AfterFontChange();
    if (wordWrap_)
        Rewrap();
}

void TKMultiLineBaseLabel::ChooseFont()
{
    TFont chosen;
    chosen.Assign(*font_);
    if (!Editors::Get().ChooseFont(chosen))
        return;
    font_->Assign(chosen);
    AfterFontChange();
    if (wordWrap_)
        Rewrap();
}

void TKMultiLineBaseLabel::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    auto alignment = menu_.Add(QStringLiteral("Alignment"));
    alignLeftItem_ = alignment->Add(QStringLiteral("Left"), [this] {
        SetAlignment(taLeftJustify);
        NotifyChanged();
    });
    alignCenterItem_ = alignment->Add(QStringLiteral("Center"), [this] {
        SetAlignment(taCenter);
        NotifyChanged();
    });
    alignRightItem_ = alignment->Add(QStringLiteral("Right"), [this] {
        SetAlignment(taRightJustify);
        NotifyChanged();
    });
    UpdatePopupMenu();
}

void TKMultiLineBaseLabel::UpdatePopupMenu()
{
    if (!alignLeftItem_)
        return;
    alignLeftItem_->Checked = alignment_ == taLeftJustify;
    alignCenterItem_->Checked = alignment_ == taCenter;
    alignRightItem_->Checked = alignment_ == taRightJustify;
}

void TKMultiLineBaseLabel::FitLines()
{
    Canvas &canvas = OwnCanvas();
    canvas.SetFont(ScaledFont(*font_));
    if (wordWrap_)
        Rewrap();
    // the placeholder is painted like a line, so it is fitted like one
    const QStringList lines = PaintedLines();
    int widest = Width();
    for (const QString &line : lines)
        widest = std::max(widest, canvas.TextExtent(line).cx);
    const long long height = static_cast<long long>(canvas.TextExtent(QStringLiteral("XXX")).cy) * lines.size();
    SetBounds(Left(), Top(), widest, static_cast<int>(std::min<long long>(height, 1 << 24)));
    Invalidate();
}

void TKMultiLineBaseLabel::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    RecordingCanvas recorder(Width(), Height());
    PaintContent(recorder);
    const TRectF target{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                        Y + (Top() + Height()) / ppi};
    report.StretchDrawMetafile(target, recorder.GetMetafile());
}

} // namespace qm
