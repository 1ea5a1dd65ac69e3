// TGetSymbol: the "Symbol Selector" dialog — a grid of the 224 codes of a symbol font and its font button.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Graphics.h"

#include <QListWidget>

#include <functional>

class QComboBox;
class QPainter;
class QLabel;
class QPushButton;
class QSpinBox;

namespace qm {

class ColorCombo;

// Draws the character of a one-byte code (32 to 255) in a font and colour, centred in a cell; the Windows symbol
// fonts through their tables.
void DrawSymbolCode(QPainter &painter, const QRect &cell, const TFont &font, int code, TColor color);

// The grid of codes: a list box of several columns whose entries are drawn in the current symbol font.
class TSymbolList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int EntryCount = 224; // codes 32 to 255
    static constexpr int ItemHeight = 30;

    explicit TSymbolList(QWidget *parent = nullptr);

    // The font the entries are drawn in.
    TFont &ListFont() { return font_; }
    const TFont &ListFont() const { return font_; }
    int Columns() const { return columns_; }
    void SetColumns(int columns);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateGrid();

    TFont font_;
    int columns_ = 8;
};

// The font dialog of the symbol selector: the Windows symbol fonts a label file may name are offered beside the
// installed families, the symbol fonts first.
class TSymbolFontDialog : public QDialog {
    Q_OBJECT

public:
    explicit TSymbolFontDialog(QWidget *parent = nullptr);

    void SetFont(const TFont &font);
    void GetFont(TFont &font) const;
    QListWidget *FamilyList() const { return families_; }

    // The families offered, in order: the mapped Windows symbol fonts, installed symbol fonts, then the rest.
    static QStringList OfferedFamilies();

private:
    QListWidget *families_;
    QComboBox *style_;
    QSpinBox *size_;
    ColorCombo *color_;
    QWidget *sample_;
    TFont font_;
};

class TGetSymbol : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40005;

    explicit TGetSymbol(QWidget *parent = nullptr);

    // The chosen font (the hidden SelectedChar label carries it).
    TFont &SelectedFont() { return selectedFont_; }
    TSymbolList *SymbolList() const { return list_; }
    QPushButton *FontButton() const { return fontButton_; }

    // The caller's preset: the object's font for the font button and its face and style for the grid, and the
    // entry of its character (nothing selected outside 0 to 223).
    void Load(const TFont &font, int entry);
    // The entry selected in the grid, -1 when none.
    int SelectedEntry() const;

    // The font button: the font dialog on the chosen font; on OK the chosen font and the grid's face, colour and style.
    void ChooseFont();
    // What a font chosen in the font dialog changes.
    void ApplyChosenFont(const TFont &font);
    // Sets the grid's columns for its font size and refreshes the font button's caption.
    void Activate();

    // Runs the font dialog; tests replace it.
    std::function<bool(TFont &font)> FontChooser;

    // Columns of the grid for a font size in points.
    static int ColumnsFor(int points);
    // The font button's caption: "Wingdings, 20pt " and the style word ("Italic ", else "Bold ", else nothing).
    static QString FontCaption(const TFont &font);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void RefreshFontButton();

    TSymbolList *list_;
    QLabel *selectedChar_;
    QPushButton *fontButton_;
    TFont selectedFont_;
};

} // namespace qm
