// The template catalogue QMTPL.dat and TSelectTemplate, the dialog that picks a label layout from it.
#pragma once

#include "files/LabelFile.h"

#include <QDialog>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qm {

// --- The catalogue ---

// "QMTPL.dat".
QString CatalogueFileName();
// The catalogue in the program's directory.
QString CatalogueFilePath();

// Records beyond this many are not read; the catalogue that ships holds a few hundred.
inline constexpr int kMaxTemplates = 10000;
// A catalogue file larger than this is refused before anything is read.
inline constexpr qint64 kMaxCatalogueBytes = 16 * 1024 * 1024;

// The records of a catalogue stream: stList, 18 fields per record, stEnd. Texts are cut to their record
// lengths; a length stored with an integer tag is accepted. Throws EReadError on damage (wrong tags, truncation,
// a record with a LayoutProblem).
std::vector<TLabelLayout> ReadTemplateCatalogue(QIODevice *device);
// The catalogue file's records; none when the file does not exist. Throws EReadError when it is damaged or
// too large, EFilerError when it exists but cannot be opened.
std::vector<TLabelLayout> LoadTemplateCatalogue(const QString &fileName);

// --- Choosing from it ---

enum TProductType { ptAddress, ptCard, ptDiskette, ptFileFolder, ptIndex, ptMisc, ptAllProducts };
enum TPrinterKind { pkLaserjet, pkInkjet, pkAllPrinters };
enum TRegion { rgUnitedStates, rgEuropean, rgAllRegions };

// The three radio groups' choices.
struct TemplateFilter {
    TProductType Product = ptAddress;
    TPrinterKind Printer = pkLaserjet;
    TRegion Region = rgUnitedStates;
    bool operator==(const TemplateFilter &) const = default;
};

// The entry a list item stands for: its number in the table, counted from 1.
struct TTemplateIndex {
    int Number = 0;
};

// One line of the template list.
struct TemplateListEntry {
    QString Text;
    TTemplateIndex Index;
    bool operator==(const TemplateListEntry &o) const { return Text == o.Text && Index.Number == o.Index.Number; }
};

// The radio presets a current layout gives.
TProductType ProductTypeForCategory(const QString &category);
TPrinterKind PrinterKindForCode(const QString &printerType);
TRegion RegionForPaperSize(const QString &paperSize);
// Whether a template passes the filter (the region test is case-sensitive, the product and printer ones not).
bool TemplatePasses(const TLabelLayout &layout, const TemplateFilter &filter);
// The list a filter gives: every non-empty entry that passes, shown from the seventh character of its name
// (at most 100 characters), sorted without regard to case (equal texts in table order).
QList<TemplateListEntry> FilterTemplates(const std::vector<TLabelLayout> &table, const TemplateFilter &filter);
// The list box's prefix search: the first item from the second one on whose text begins with the prefix
// (without regard to case), wrapping round to the first; -1 when none does. An empty prefix gives the first
// item.
int FindTemplatePrefix(const QStringList &items, const QString &prefix);
// What the type-ahead box shows for a current layout name: from the seventh character on (at most 60) for an
// Avery name, else the whole name.
QString TypeAheadText(const QString &layoutName);
// A number in general format: up to 15 significant digits, no trailing zeros (2.625, 11, 1E-6).
QString FormatGeneral(double value);
// The description lines of one template.
QStringList DescribeTemplate(const TLabelLayout &layout);

// The template selection dialog. Set the current layout and the new-label flag before showing it; the
// catalogue is read at the first activation.
class TSelectTemplate : public QDialog {
    Q_OBJECT

public:
    explicit TSelectTemplate(QWidget *parent = nullptr);
    ~TSelectTemplate() override;

    // The current layout's name, printer type, category and paper size (the inputs of the presets).
    void SetCurrentLayout(const TLabelLayout &layout);
    void SetNewLabel(bool isNew) { newLabel_ = isNew; }
    // The catalogue to read (the program's one unless set).
    void SetCatalogueFile(const QString &fileName) { catalogueFile_ = fileName; }

    // Reads the catalogue, presets the radio groups and the type-ahead box, and runs the filter; runs once,
    // and again at a later activation when the catalogue could not be read.
    void FirstActivation();
    bool FirstActivationPending() const { return firstActivation_; }

    TemplateFilter Filter() const;
    const std::vector<TLabelLayout> &Table() const { return table_; }
    // The record chosen by Ok.
    const TLabelLayout &Result() const { return result_; }

    // Refills the list from the radio groups.
    void RunFilter();
    void OkClick();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SearchChanged(const QString &text);
    void ShowDescription();
    void RadioClicked();
    QButtonGroup *MakeGroup(QGroupBox *box, const QString &name, const QStringList &captions, int columns,
                            int checked);

    QButtonGroup *productGroup_ = nullptr;
    QButtonGroup *printerGroup_ = nullptr;
    QButtonGroup *regionGroup_ = nullptr;
    QLineEdit *search_ = nullptr;
    QListWidget *list_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    QPushButton *ok_ = nullptr;

    std::vector<TLabelLayout> table_;
    TLabelLayout result_;
    QString currentName_, currentPrinter_, currentCategory_, currentPaper_;
    QString catalogueFile_;
    bool newLabel_ = false;
    bool firstActivation_ = true;
    int attempts_ = 0;                // reads of the catalogue tried so far
    bool shownNotActivated_ = false;  // shown, and the window system has not activated it since
    bool reporting_ = false;          // a catalogue error is on screen
    bool deactivatedByReport_ = false; // the error box took the activation; its return is not a new one
};

// Shows the template dialog for the current layout; on Ok copies the chosen template into it and returns true.
bool GetLayoutFromTemplate(QWidget *parent, TLabelLayout &current, bool isNew);

} // namespace qm
