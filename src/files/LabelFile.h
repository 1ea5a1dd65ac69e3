// The label layout record and TKLabelObjectFiler: label files, the clipboard file and object duplication.
#pragma once

#include "files/Stream.h"

#include <QDebug>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

namespace qm {

class LabelHost;
class TKGraphicControl;
struct TMergeSource;

// One sheet of labels; lengths in inches, in the order the file and the catalogue store them.
struct TLabelLayout {
    QString LayoutName;   // at most 60 characters
    double LabelHeight = 0;
    double LabelWidth = 0;
    int NumAcross = 0;
    int NumDown = 0;
    double TopMargin = 0;
    double LeftMargin = 0;
    double HorzPitch = 0;
    double VertPitch = 0;
    double PageWidth = 0;
    double PageHeight = 0;
    double RightHalfOffset = 0;
    double LowerHalfOffset = 0;
    QString PrinterType;  // at most 2
    QString PaperSize;    // at most 5
    QString LabelShape;   // at most 2
    QString Category;     // at most 25
    QString ArtName;      // at most 12

    friend bool operator==(const TLabelLayout &, const TLabelLayout &) = default;
};

// What a layout may hold, kept by every reader of label files and of the catalogue and by the layout editor:
// every length from 0 to kMaxLayoutInches, the label's and the page's sides at least kMinLayoutSide, and from
// 1 to kMaxLabelsPerSheet labels a sheet.
inline constexpr double kMaxLayoutInches = 25.0;
inline constexpr double kMinLayoutSide = 0.01;
inline constexpr int kMaxLabelsPerSheet = 501;
// Why a layout cannot be used, naming the field and the bound ("The layout's Label Height (1e+300 inches) is not
// between 0.01 and 25 inches"); empty when it can.
QString LayoutProblem(const TLabelLayout &layout);

// Maximum lengths of the text fields.
inline constexpr int kLayoutNameMax = 60;
inline constexpr int kPrinterTypeMax = 2;
inline constexpr int kPaperSizeMax = 5;
inline constexpr int kLabelShapeMax = 2;
inline constexpr int kCategoryMax = 25;
inline constexpr int kArtNameMax = 12;

// "Avery 5160 Address", 1.0 × 2.65, 3 × 10 on letter paper: the single-precision values of those decimals.
TLabelLayout DefaultLayout();
// The layout as the main window holds it: the lengths of label size, margins, pitches and page size in single
// precision, the two half offsets in double precision.
TLabelLayout MainWindowLayout(const TLabelLayout &layout);
// Texts cut to their maximum lengths.
TLabelLayout CutLayoutTexts(TLabelLayout layout);

// The 18 fields as tagged values (no list around them); texts as strings, integers, lengths as extended floats.
void WriteLayoutFields(TWriter &writer, const TLabelLayout &layout);
// Reads the 18 fields, cutting texts to their maximum lengths; a layout with a LayoutProblem is a read error.
TLabelLayout ReadLayoutFields(TReader &reader);

// Writes a file through a temporary file beside it that is renamed over the target only when every byte was
// written: "Cannot create file %s" when it cannot be made, "Stream write error" when a write fails (the old file
// stays as it was). Errors thrown by `write` cancel the file too.
void WriteFileThrough(const QString &fileName, const std::function<void(QIODevice &device)> &write);

QDebug operator<<(QDebug d, const TLabelLayout &l);

// Reads and writes label files and object lists. Objects are created with the owner (the form whose components
// share one name space) and put on the panel; each gets the first free name "Component0" … "Component1000".
class TKLabelObjectFiler {
public:
    TKLabelObjectFiler() = default;

    // Writes the panel's objects in child order, then the layout, through WriteFileThrough; then the merge block
    // when a merge source is given and set (a design without merge data is written exactly as before).
    void SaveLabelFile(LabelHost &panel, const QString &fileName, const TLabelLayout &layout,
                       const TMergeSource *merge = nullptr);
    // The same onto an open device; "Stream write error" when it does not take every byte.
    static void WriteLabelFile(QIODevice *device, LabelHost &panel, const TLabelLayout &layout,
                               const TMergeSource *merge = nullptr);
    // Does nothing when the file does not exist. Objects read before a failure stay on the panel; the layout (and
    // the merge source, when asked for: the file's, or none) is assigned only when the whole file was read.
    // "Cannot open file %s" when it cannot be opened.
    void LoadLabelFile(QObject *owner, LabelHost &panel, const QString &fileName, TLabelLayout &layout,
                       TMergeSource *merge = nullptr);
    // The same from an open device, left after the last byte of the file's layout record (or of its merge block
    // when a merge source was asked for).
    void ReadLabelFile(QIODevice *device, QObject *owner, LabelHost &panel, TLabelLayout &layout,
                       TMergeSource *merge = nullptr);
    // The selected objects in selection order as an object list; nothing is written for an empty selection.
    void SaveSelection(const QList<TKGraphicControl *> &selection, const QString &fileName);
    void SaveObject(TKGraphicControl *object, const QString &fileName);
    // Reads an object list file, every object moved 15 pixels right and down; nothing when it does not exist.
    QList<TKGraphicControl *> PasteObjects(QObject *owner, LabelHost &panel, const QString &fileName);
    // A copy of the object as the panel's last child, with a fresh name.
    TKGraphicControl *DuplicateObject(TKGraphicControl *object, QObject *owner, LabelHost &panel);

    // The object-list framing over any device: stList, each object as a root object, stEnd.
    static void WriteObjectList(QIODevice *device, const QList<TKGraphicControl *> &objects);
    QList<TKGraphicControl *> ReadObjectList(TReader &reader, QObject *owner, LabelHost &panel);

    // The first "Component<N>" (N from 0 to 1000) no component of the owner carries, or empty when all are.
    static QString FreeComponentName(QObject *owner, LabelHost *panel);

    // Label objects hold no child objects, and a record that carries some is refused. When this is set, such
    // children are read instead and handed over with the object that holds them (for a listing of the file).
    std::function<void(QObject *holder, QObject *child)> OnChild;

private:
    bool pasting_ = false;
};

} // namespace qm
