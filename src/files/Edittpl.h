// TUserEditLabelLayout: the editor of a user-defined label layout, in inches or millimetres, and its unit rules.
#pragma once

#include "files/LabelFile.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QGridLayout;
class QRadioButton;
class QSpinBox;

namespace qm {

// The values the editor works on: the layout in inches, single precision, with its paper and shape codes.
struct UserLayoutValues {
    float LabelHeight = 0;
    float LabelWidth = 0;
    int NumAcross = 1;
    int NumDown = 1;
    float TopMargin = 0;
    float LeftMargin = 0;
    float HorzPitch = 0;
    float VertPitch = 0;
    float PageWidth = 0;
    float PageHeight = 0;
    QString PaperSize;
    QString LabelShape;
    bool operator==(const UserLayoutValues &) const = default;
};

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kInchesPerMillimetre = 0.03937007874015748;
// The largest length a box takes, in inches: what a label file or the catalogue may hold.
inline constexpr double kMaxUserLength = kMaxLayoutInches;
// The counts the spin boxes hold.
inline constexpr int kMaxUserAcross = 10;
inline constexpr int kMaxUserDown = 30;

double InchesToMM(double inches);
double MMToInches(double millimetres);
// Inches from a millimetre value, rounded to 3 decimals as fixed-point text does (25 mm gives 0.984).
double MMToRoundedInches(double millimetres);

// Paper list items 0 to 4: "LTR", "LTRL", "A4", "A4L", "A5"; an unknown code gives item 0.
int PaperIndexForCode(const QString &code);
QString PaperCodeForIndex(int index);
// Shape list items 0 to 2: "RR", "SR", "EL"; "RR" and "SR" select their items, anything else item 2.
int ShapeIndexForCode(const QString &code);
QString ShapeCodeForIndex(int index);
// A paper list item's width and height in inches (letter 8.5 × 11, A4 8.27 × 11.69, A5 5.82 × 8.27, and the
// two landscape forms).
QSizeF PaperSizeInches(int index);

// The first validation failure's message, empty when the values are acceptable.
QString ValidateUserLayout(const UserLayoutValues &values);
// What the editor cannot show of a layout as it is (more labels across or down than its boxes hold, lengths
// beyond them, labels smaller than it accepts), one line each; empty when it holds the whole layout.
QStringList UserLayoutLimits(const UserLayoutValues &values);
// The values with the counts and lengths brought into what the boxes hold.
UserLayoutValues HeldUserValues(UserLayoutValues values);

// The editor's values from a layout, and a layout made from the editor's result: "USER DEFINED", no printer
// type, category or art, no half offsets.
UserLayoutValues UserValuesFromLayout(const TLabelLayout &layout);
void ApplyUserLayout(TLabelLayout &layout, const UserLayoutValues &values);

// A number box showing a value with at most its number of decimals, trailing zeros dropped ("#0.###").
// It also keeps the length it was last given in full, so that switching units converts from that length and
// not from the rounded display (15 mm shown as 0.591 in comes back as 15 mm, not 15.01).
class TNumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TNumberBox(QWidget *parent = nullptr);
    QString textFromValue(double value) const override;

    // Shows a length given in inches, in millimetres when mm is true, and keeps it.
    void SetInches(double inches, bool mm);
    // The kept length while the box still shows it, else what the box shows, in inches.
    double Inches(bool mm) const;

private:
    double inches_ = 0;
    double shown_ = -1; // the value the box took for inches_; any other value was typed since
};

class TUserEditLabelLayout : public QDialog {
    Q_OBJECT

public:
    explicit TUserEditLabelLayout(QWidget *parent = nullptr);
    ~TUserEditLabelLayout() override;

    // The values shown at the first activation.
    void SetValues(const UserLayoutValues &values) { values_ = values; }
    // Checks "Use &Millimeters" (or "Use &Inches"); before the first activation only the option is set.
    void SetUseMM(bool useMM);
    bool UseMM() const;
    // The values Ok accepted.
    const UserLayoutValues &Result() const { return result_; }

    // Fills the boxes and, when millimetres are chosen, shows them in millimetres; runs once.
    void FirstActivation();
    // Shows the eight lengths in millimetres (true) or inches (false), converting what the boxes hold.
    void SetDisplayMM(bool mm);
    bool DisplayMM() const { return displayMM_; }
    // The leaving rules: a pitch smaller than the label's size takes the size.
    void LabelWidthExit();
    void LabelHeightExit();
    // The values the boxes hold, in inches as Ok takes them.
    UserLayoutValues CurrentValues() const;
    void OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PaperChanged(int index);
    void ShowLimits(const QStringList &lines);
    TNumberBox *AddNumber(QGridLayout *grid, int row, int column, const QString &caption, const QString &name);

    TNumberBox *labelHeight_ = nullptr;
    TNumberBox *labelWidth_ = nullptr;
    QSpinBox *numAcross_ = nullptr;
    QSpinBox *numDown_ = nullptr;
    TNumberBox *topMargin_ = nullptr;
    TNumberBox *leftMargin_ = nullptr;
    TNumberBox *horzPitch_ = nullptr;
    TNumberBox *vertPitch_ = nullptr;
    QComboBox *paper_ = nullptr;
    TNumberBox *pageWidth_ = nullptr;
    TNumberBox *pageHeight_ = nullptr;
    QComboBox *shape_ = nullptr;
    QRadioButton *useInches_ = nullptr;
    QRadioButton *useMM_ = nullptr;
    QLabel *limitsNote_ = nullptr;

    UserLayoutValues values_;
    UserLayoutValues result_;
    bool firstActivation_ = true;
    bool displayMM_ = false;
    bool loading_ = false;
};

// Shows the editor for the current layout with the millimetre option given; on Ok makes the current layout the
// user-defined one and returns true. useMM comes back as the option was left, Ok or not.
bool GetUserDefinedLayout(QWidget *parent, TLabelLayout &current, bool &useMM);
// The same with the option read from and stored back to the settings file ([User] UseMM).
bool GetUserDefinedLayout(QWidget *parent, TLabelLayout &current);

} // namespace qm
