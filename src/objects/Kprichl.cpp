// TKPRichBaseLabel: properties, the master engine look-up, menu, editor, painting and printing.
#include "objects/Kprichl.h"

#include "objects/MergeFields.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"
#include "richtext/WPRichText.h"

#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace qm {

TKPRichBaseLabel::TKPRichBaseLabel(QObject *owner)
    : TKGraphicControl(owner), rtf_(new TRichTextStore(this)), document_(std::make_unique<QTextDocument>())
{
    SetBounds(0, 0, 190, 33);
    // Any change in the holder only marks the parsed document stale; Document() parses the RTF
    // again the next time it is asked for, not on every change.
    connect(rtf_, &TRichTextStore::Changed, this, [this] {
        documentStale_ = true;
        Invalidate();
    });
}

TKPRichBaseLabel::~TKPRichBaseLabel() = default;

void TKPRichBaseLabel::SetRTFText(TRichTextStore *v)
{
    // A null holder or the object's own holder is ignored; while loading the text is only copied,
    // with no repaint and no change notice.
    if (!v || v == rtf_)
        return;
    rtf_->Assign(*v);
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKPRichBaseLabel::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKPRichBaseLabel::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    if (IsLoading())
        return;
    Invalidate();
}

void TKPRichBaseLabel::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

const QTextDocument &TKPRichBaseLabel::Document()
{
    // documentStale_ starts true, so the first call always parses the holder's RTF.
    if (documentStale_) {
        // damaged RTF shows what could be read of it; the holder keeps the bytes as they came
        ReadRtf(rtf_->Rtf(), *document_);
        documentStale_ = false;
    }
    return *document_;
}

void TKPRichBaseLabel::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    // The engine is looked up afresh on every menu build; with none found nothing of this class is
    // added, and PaintContent paints nothing while master_ stays null.
    master_ = FindMasterRichText(Owner());
    if (!master_)
        throw ENoMasterWPRich();
    menu_.Add(QStringLiteral("-"));
    transparentItem_ = menu_.Add(QStringLiteral("Transparent"), [this] { SetTransparent(!transparent_); });
    menu_.Add(QStringLiteral("Background Color"), [this] {
        TColor color = bgColor_;
        if (!Editors::Get().ChooseColor(color))
            return;
        // Picking a colour also makes the box opaque, so the chosen colour is actually filled in.
        SetBGColor(color);
        NotifyChanged();
        SetTransparent(false);
        Invalidate();
    });
    borderItem_ = menu_.Add(QStringLiteral("Border"), [this] {
        SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle);
    });
    menu_.Add(QStringLiteral("Edit"), [this] { Edit(); });
    // OnEdit leads to the same rich text editor as the "Edit" menu item.
    OnEdit = [this](QObject *) { Edit(); };
    UpdatePopupMenu();
}

void TKPRichBaseLabel::UpdatePopupMenu()
{
    if (transparentItem_)
        transparentItem_->Checked = transparent_;
    if (borderItem_)
        borderItem_->Checked = borderStyle_ == bsSingle;
}

int TKPRichBaseLabel::PageWidthTwips() const
{
    // For example, width 190 at scale 1 and 96 ppi gives trunc(190 / 96 × 1440) = 2850 twips;
    // width 380 at scale 2 gives the same 2850, so the page stays at scale 1 and the zoom does the
    // enlarging.
    return static_cast<int>(Trunc(static_cast<long double>(Width()) / ScaleFactor() / ScreenPPI() * 1440));
}

int TKPRichBaseLabel::PageHeightTwips() const
{
    return static_cast<int>(Trunc(static_cast<long double>(Height()) / ScaleFactor() / ScreenPPI() * 1440));
}

namespace {

// A copy of the document with its placeholders filled in from the record, each value in the format of the text it
// replaces; null when the document holds none.
std::unique_ptr<QTextDocument> MergedDocument(const QTextDocument &document, const TMergeRecord &record)
{
    const QString raw = document.toRawText();
    // Text without a '$' is taken to hold no fields, which skips the span search and the clone.
    if (!raw.contains(QLatin1Char('$')))
        return nullptr;
    const std::vector<TFieldSpan> spans = FieldSpans(raw);
    if (spans.empty())
        return nullptr;
    std::unique_ptr<QTextDocument> copy(document.clone());
    // The copy has no QObject parent, so the unique_ptr alone owns and frees it.
    copy->setParent(nullptr);
    // from the end, so that the earlier positions stay where they are
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(int(it->From));
        cursor.setPosition(int(it->From + it->Length), QTextCursor::KeepAnchor);
        cursor.insertText(FieldSpanText(raw, *it, &record));
    }
    return copy;
}

} // namespace

void TKPRichBaseLabel::PaintContent(Canvas &canvas)
{
    if (!master_)
        return;
    const int W = Width();
    const int H = Height();
    CanvasPen pen;
    canvas.SetPen(pen);
    CanvasBrush brush;
    brush.Color = clWhite;
    // Transparent: no fill, and the engine is told white; opaque: the box is filled with bgColor_
    // and the engine is given the same colour so its background matches.
    if (transparent_) {
        brush.Style = bsClear;
        canvas.SetBrush(brush);
        canvas.SetBkColor(clWhite);
        master_->SetBackgroundColor(clWhite);
    } else {
        brush.Color = bgColor_;
        canvas.SetBrush(brush);
        canvas.SetBkColor(bgColor_);
        master_->SetBackgroundColor(bgColor_);
        canvas.FillRect({0, 0, W, H});
    }
    const LabelHost *host = Host();
    const TMergeRecord *record = host ? host->MergeRecord() : nullptr;
    // A filled-in copy is used only when the host has a merge record and the document holds
    // fields; otherwise the engine gets the parsed document itself.
    std::unique_ptr<QTextDocument> merged = record ? MergedDocument(Document(), *record) : nullptr;
    master_->SetDocument(merged ? *merged : Document());
    // A scale of 1.5 gives a zoom of 150, which with the scale-1 page from PageWidthTwips fills
    // the scaled box.
    master_->SetZoom(static_cast<int>(Trunc(static_cast<long double>(ScaleFactor()) * 100)));
    master_->SetPage({PageWidthTwips(), PageHeightTwips(), 0, 0, 0, 0});
    master_->SetWordWrap(true);
    master_->PaintFirstPage(canvas, 0, 0, W, H);
    // The frame is drawn after the content so the engine's painting cannot cover it; the clear
    // brush leaves only the outline.
    if (borderStyle_ == bsSingle) {
        CanvasPen frame;
        frame.Color = clBlack;
        frame.Width = 1;
        frame.Style = psSolid;
        canvas.SetPen(frame);
        CanvasBrush clear;
        clear.Style = bsClear;
        canvas.SetBrush(clear);
        canvas.Rectangle(0, 0, W, H);
    }
}

void TKPRichBaseLabel::Paint(Canvas &canvas)
{
    PaintContent(canvas);
}

void TKPRichBaseLabel::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    // The recording is made in the object's own pixels, and the target turns them into inches;
    // e.g. Left 96, Width 192 at 96 ppi with X 0.5 spans 1.5 to 3.5 inches.
    RecordingCanvas recorder(Width(), Height());
    PaintContent(recorder);
    const TRectF target{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                        Y + (Top() + Height()) / ppi};
    report.StretchDrawMetafile(target, recorder.GetMetafile());
}

bool TKPRichBaseLabel::Edit()
{
    RichTextEdit edit;
    edit.Rtf = rtf_->Rtf();
    edit.Transparent = transparent_;
    edit.PageColor = bgColor_;
    edit.PanelWidth = Width() + 1;
    edit.PanelHeight = Height() + 1;
    edit.PageWidth = PageWidthTwips();
    edit.PageHeight = PageHeightTwips();
    edit.Zoom = static_cast<int>(Round(static_cast<long double>(ScaleFactor()) * 100));
    if (!Editors::Get().EditRichText(edit))
        return false;
    // Only a modified text is copied back through SetRTFText; an OK without changes still repaints
    // and notifies.
    if (edit.Modified) {
        TRichTextStore edited;
        edited.SetRtf(edit.Rtf);
        SetRTFText(&edited);
    }
    Invalidate();
    NotifyChanged();
    return true;
}

} // namespace qm
