// TKPRichBaseLabel: the rich text object — an RTF document shown in its box through the form's master engine.
#pragma once

#include "objects/KGraphc.h"
#include "platform/Holders.h"
#include "richtext/WPRichText.h"

#include <QPointer>

#include <memory>

namespace qm {

class TKPRichBaseLabel : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(qm::TRichTextStore *RTFText READ RTFText WRITE SetRTFText)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int BGColor READ BGColor WRITE SetBGColor)
    Q_CLASSINFO("type:BGColor", "TColor")

public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    Q_INVOKABLE explicit TKPRichBaseLabel(QObject *owner = nullptr);
    ~TKPRichBaseLabel() override;

    TRichTextStore *RTFText() const { return rtf_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    bool Transparent() const { return transparent_; }
    TColor BGColor() const { return bgColor_; }
    // Copies the given document into the holder, repaints and notifies the panel.
    void SetRTFText(TRichTextStore *v);
    void SetBorderStyle(TBorderStyle v);
    void SetTransparent(bool v);
    void SetBGColor(TColor v);

    // The document as read from the holder (what could be read of damaged RTF).
    const QTextDocument &Document();
    // The master engine found by the last BuildPopupMenu, or null.
    TWPRichText *Master() const { return master_; }

    // Throws ENoMasterWPRich when the owner's form has no master engine.
    void BuildPopupMenu() override;
    void Paint(Canvas &canvas) override;
    void UpdatePopupMenu() override;
    void PrintOn(Report &report, double X, double Y) override;
    // The rich text editor; on OK the document becomes the editor's. False when the editor was cancelled.
    bool Edit();

    // The engine's page in twips for the object's size at scale 1: trunc(size / scale / ppi × 1440).
    int PageWidthTwips() const;
    int PageHeightTwips() const;

private:
    // Paints the object's content at (0, 0) onto a canvas (the screen's or a recording).
    void PaintContent(Canvas &canvas);

    TRichTextStore *rtf_;
    std::unique_ptr<QTextDocument> document_;
    bool documentStale_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool transparent_ = true;
    TColor bgColor_ = clWhite;
    QPointer<TWPRichText> master_;
    MenuItemPtr transparentItem_;
    MenuItemPtr borderItem_;
};

} // namespace qm
