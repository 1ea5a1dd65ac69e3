// TSuperTextGetSymbol: the "Symbol Selector" of the SuperText properties — a drop-down of the installed symbol
// fonts and a grid of the 224 characters of the chosen one.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace qm {

// The 224 characters of codes 32 to 255 in rows of 15, drawn in one font at 24 pixels.
class TSymbolGrid : public QListWidget {
    Q_OBJECT

public:
    static constexpr int Columns = 15;
    static constexpr int CharHeight = 24;
    static constexpr int CellHeight = 34;

    explicit TSymbolGrid(QWidget *parent = nullptr);
    const TFont &GridFont() const { return font_; }
    void SetFace(const QString &face);
    // The code of the selected character, -1 when none is.
    int SelectedCode() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateGrid();
    TFont font_;
};

class TSuperTextGetSymbol : public QDialog {
    Q_OBJECT

public:
    // Lists the symbol fonts installed here.
    explicit TSuperTextGetSymbol(QWidget *parent = nullptr);
    // Lists the given font names instead (sorted as given to the drop-down).
    TSuperTextGetSymbol(const QStringList &fonts, QWidget *parent);

    // The symbol fonts installed here: the families whose writing systems include the symbol set, the dingbat
    // families, and the Windows symbol faces ("Wingdings", "Webdings", "Symbol") whose characters an installed
    // font covers; each name once.
    static QStringList InstalledSymbolFonts();
    // The entry a list preselects: the first name containing "WINGDING" in any case, else the first; -1 for none.
    static int PreferredIndex(const QStringList &sortedFonts);

    QComboBox *FontComboBox() const { return fonts_; }
    TSymbolGrid *SymbolGrid() const { return grid_; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }

    // The result: the chosen character as a one-character caption, and the face name.
    QString Character() const { return character_; }
    QString FaceName() const { return faceName_; }

    // With no symbol font listed the dialog is over before it shows: Cancel.
    int exec() override;
    // Ok (and a double-click on the grid): closes with OK once a face or a character is chosen.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Build(const QStringList &fonts);
    void FontChosen(int index);
    void CharacterChosen();

    QComboBox *fonts_;
    TSymbolGrid *grid_;
    QPushButton *ok_;
    QPushButton *cancel_;
    QString character_;
    QString faceName_;
};

} // namespace qm
