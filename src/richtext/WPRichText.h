// TWPRichText, the rich text engine: a formatted document laid out on a page in twips and painted onto a Canvas.
//
// A form that owns rich text objects holds one hidden engine named "MASTERWPRICHTEXT" (the master); every rich
// text object copies its document into the master before painting, so the screen, the recorded metafile of a
// printed label and the tests all go through PaintFirstPage.
#pragma once

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "richtext/Rtf.h"

#include <QObject>
#include <QTextDocument>

#include <memory>
#include <stdexcept>

namespace qm {

// A page in twips with its four margins.
struct RichTextPage {
    int Width = 0;
    int Height = 0;
    int MarginLeft = 0;
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    friend bool operator==(const RichTextPage &, const RichTextPage &) = default;
};

class TWPRichText : public QObject {
    Q_OBJECT

public:
    explicit TWPRichText(QObject *parent = nullptr);
    ~TWPRichText() override;

    QTextDocument &Document() { return *document_; }
    const QTextDocument &Document() const { return *document_; }
    // Takes a copy of a document.
    void SetDocument(const QTextDocument &document);
    // Reads RTF into the engine's document; what could be read stays when the result reports a fault.
    RtfReadResult LoadRtf(const QByteArray &rtf);
    QByteArray SaveRtf() const { return WriteRtf(*document_); }

    TColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(TColor color) { background_ = color; }
    // Zoom in percent (1 to 1000).
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    const RichTextPage &Page() const { return page_; }
    void SetPage(const RichTextPage &page) { page_ = page; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap) { wordWrap_ = wrap; }

    // Paints the first page of the document at (x, y) on the canvas, inside width × height pixels: the page
    // is the page size at the screen's pixels per inch and the zoom, the text starts at its margins.
    void PaintFirstPage(Canvas &canvas, int x, int y, int width, int height) const;

private:
    std::unique_ptr<QTextDocument> document_;
    TColor background_ = clWhite;
    int zoom_ = 100;
    RichTextPage page_;
    bool wordWrap_ = true;
};

// The name of the hidden engine a form provides for its rich text objects.
inline constexpr const char *kMasterRichTextName = "MASTERWPRICHTEXT";

// Gives a form its master engine (a child named "MASTERWPRICHTEXT"), unless it has one; returns it.
TWPRichText *AddMasterRichText(QObject *form);

// The master engine of an object's owner: from the owner up to its first window (or its topmost owner), the
// first engine among that form's components whose name, upper-cased, is "MASTERWPRICHTEXT"; null when none.
TWPRichText *FindMasterRichText(QObject *owner);

// Raised where a rich text object is placed or loaded on a form without a master engine.
class ENoMasterWPRich : public std::runtime_error {
public:
    ENoMasterWPRich() : std::runtime_error("No master rich text object found") {}
};

} // namespace qm
