// Helpers for the tests of the multi-line, symbol and CircleText objects: a counting panel stand-in, editors that
// answer from a script, and a report that keeps the metafiles it is handed.
#pragma once

#include "objects/MergeFields.h"
#include "objects/KGraphc.h"
#include "platform/Editors.h"
#include "platform/RecordingCanvas.h"
#include "platform/Report.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace qm::testing {

// A LabelHost for tests with a fixed 400 × 300 size, zoom 1, no printing and an always-empty
// selection. Change notices, refit requests and invalidations only bump public counters, which a
// test reads and resets between steps. Objects keeps insertion order because the ordering and
// selection calls do nothing.
class CountingHost : public QObject, public LabelHost {
public:
    QObject *HostObject() override { return this; }
    QList<TKGraphicControl *> Objects() const override { return objects; }
    void AddObject(TKGraphicControl *o) override
    {
        // Parenting the object to the host makes Qt delete it along with the host, so tests need
        // not free objects they add.
        o->setParent(this);
        objects.append(o);
    }
    void BringObjectToFront(TKGraphicControl *) override {}
    void SendObjectToBack(TKGraphicControl *) override {}
    int HostWidth() const override { return 400; }
    int HostHeight() const override { return 300; }
    float HostZoom() const override { return 1.0f; }
    bool IsPrinting() const override { return false; }
    // Returns whatever record the test stored in record, which is null until a test sets it.
    const TMergeRecord *MergeRecord() const override { return record; }
    void FireLabelChanged() override { ++changes; }
    void PostRefitRequest() override { ++refits; }
    // Both invalidation kinds bump the same counter, so a test cannot tell a rectangle
    // invalidation from a full one.
    void InvalidateRect(const TRect &) override { ++invalidations; }
    void InvalidateAll() override { ++invalidations; }
    bool IsSelected(const TKGraphicControl *) const override { return false; }
    int SelectionCount() const override { return 0; }
    void AddToSelection(TKGraphicControl *) override {}
    void RemoveFromSelection(TKGraphicControl *) override {}
    void ClearSelection() override {}
    TColor GripColor() const override { return clBlack; }
    TColor GripSecondaryColor() const override { return clGray; }
    void ObjectClipboard(TKGraphicControl *, ClipKind) override {}
    // Duplication always fails here by returning nullptr.
    TKGraphicControl *DuplicateObject(TKGraphicControl *) override { return nullptr; }
    void RehookObjects() override {}

    QList<TKGraphicControl *> objects;
    int changes = 0;
    int refits = 0;
    const TMergeRecord *record = nullptr; // the record merged labels are printing
    int invalidations = 0;
};

// Editors whose answers a test sets; every dialog cancels unless the test gave it an answer.
class ScriptedEditors : public Editors {
public:
    // If no colour is scripted, the dialog counts as cancelled and c is left as it was. Otherwise
    // c is overwritten and the answer is OK.
    bool ChooseColor(TColor &c) override
    {
        if (!color)
            return false;
        c = *color;
        return true;
    }
    // An empty std::function counts as Cancel. When a callback is set, its return value is the
    // answer, and it may change the font before returning.
    bool ChooseFont(TFont &f) override { return font && font(f); }
    bool ChooseOutlineFont(TFont &f) override
    {
        // Counts every request, including ones that end in Cancel, so a test can check the outline
        // font dialog was shown.
        ++outlineFontAsked;
        return font && font(f);
    }
    bool EditMultiLineText(const TFont &f, QStringList &lines) override
    {
        // Records what the dialog was shown before deciding, so a test can check the font name and
        // lines even when the dialog cancels.
        shownFontName = f.Name();
        shownLines = lines;
        if (!multiLine)
            return false;
        // Accepting replaces the whole list with the scripted lines.
        lines = *multiLine;
        return true;
    }
    bool ChooseSymbol(TFont &f, int &entry) override
    {
        shownFontName = f.Name();
        // Records the entry as it was passed in, before the callback gets a chance to change it.
        shownEntry = entry;
        return symbol && symbol(f, entry);
    }
    bool EditCircleText(TKPCircleText &c) override { return circleText && circleText(c); }
    bool EditSuperShape(TSuperShape &s) override { return superShape && superShape(s); }
    bool EditSuperText(TKSuperText &t) override { return superText && superText(t); }

    // Each answer is unset by default, which makes the matching dialog cancel; tests set only the
    // answers they need.
    std::optional<TColor> color;
    std::function<bool(TFont &)> font;
    std::optional<QStringList> multiLine;
    std::function<bool(TFont &, int &)> symbol;
    std::function<bool(TKPCircleText &)> circleText;
    std::function<bool(TSuperShape &)> superShape;
    std::function<bool(TKSuperText &)> superText;
    int outlineFontAsked = 0;
    QString shownFontName;
    QStringList shownLines;
    // Stays -999 until ChooseSymbol is called, because only ChooseSymbol writes it.
    int shownEntry = -999;
};

// Installs editors for the life of a test.
class EditorsGuard {
public:
    // The destructor installs nullptr rather than whatever was installed before. So when guards
    // are nested, the inner one leaves no editors installed once it ends.
    explicit EditorsGuard(Editors &e) { Editors::Install(&e); }
    ~EditorsGuard() { Editors::Install(nullptr); }
};

// A report that keeps each metafile stretched onto it with its target rectangle.
class MetafileReport : public Report {
public:
    // One metafile drawing: the rectangle it was stretched onto and the metafile passed with it.
    struct Drawn {
        TRectF Target;
        Metafile Picture;
    };
    // Drawings in call order; every other drawing call is dropped.
    std::vector<Drawn> Drawings;

    void SetPen(TColor, TPenStyle, int, TPenMode) override {}
    void SetBrush(TColor, TBrushStyle) override {}
    void SetFont(const CanvasFont &) override {}
    void Rectangle(double, double, double, double) override {}
    void RoundRect(double, double, double, double, double, double) override {}
    void Ellipse(double, double, double, double) override {}
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void StretchDrawMetafile(const TRectF &r, const Metafile &mf) override { Drawings.push_back({r, mf}); }
    void StretchDrawImage(const TRectF &, const QImage &) override {}
    int DotsPerInchX() const override { return 600; }
    int DotsPerInchY() const override { return 600; }
};

// The calls of one operation.
inline QVector<CanvasCall> Only(const QVector<CanvasCall> &calls, const QString &op)
{
    // Filters RecordingCanvas calls by op, as CallReport::Of does for report calls. It keeps call
    // order and gives an empty vector when nothing matches.
    QVector<CanvasCall> r;
    for (const auto &c : calls)
        if (c.Op == op)
            r.append(c);
    return r;
}

} // namespace qm::testing
