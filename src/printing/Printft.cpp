// TPrintFineTune: the "Printer Fine-Tuning" dialog for the four 1/32-inch printing corrections.
#include "printing/Printft.h"

#include "platform/Help.h"
#include "platform/Help.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace qm {
namespace {

// Builds a dialog of four group boxes, one per printing correction, laid out two by two from
// kPanels, each showing its value as text beside an up and a down arrow button. The arrows change
// an int in working_, indexed by the TNudge value equal to the panel's index, and every change
// rewrites all four labels through ShowValues. The caller's TFineTune is written only in accept,
// which copies the working values into it, saves them to the settings file and shows a message if
// the write fails before the dialog closes. Cancel leaves the caller's values as they were.
struct Panel {
    const char *heading;
    const char *explanation;
    const char *name; // component name stem
};

// The order must match TNudge, because the constructor casts each array index to TNudge: entry 0
// is the top margin and entry 3 the horizontal spacing. The name stem prefixes object names such
// as TopMarginValue and TopMarginSpinUp.
const Panel kPanels[4] = {
    {"Top Margin nudge", "Increase or decrease to adjust where vertical printing starts. ", "TopMargin"},
    {"Left Margin nudge", "Increase or decrease to adjust where horizontal printing starts. ", "LeftMargin"},
    {"Vertical Spacing",
     "Increase or decrease to adjust vertical spacing between labels.( You may need to adjust this if printing "
     "\"creeps\" between the top and bottom labels.)",
     "VerticalSpacing"},
    {"Horizontal Spacing", "Increase or decrease to adjust horizontal spacing between labels ", "HorizontalSpacing"},
};

} // namespace

TPrintFineTune::TPrintFineTune(TFineTune &values, QWidget *parent) : QDialog(parent), values_(values)
{
    setObjectName(QStringLiteral("PrintFineTune"));
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    // Copied in TNudge order, so working_[nTopMargin] and the other entries line up with kPanels.
    working_ = {values.TopMarginNudge, values.LeftMarginNudge, values.VerticalSpacing, values.HorizontalSpacing};

    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const Panel &p = kPanels[i];
        auto *box = new QGroupBox(QString::fromLatin1(p.heading), this);
        box->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("Panel"));
        auto *explain = new QLabel(QString::fromLatin1(p.explanation), box);
        explain->setWordWrap(true);
        auto *value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("Value"));
        value->setMinimumWidth(140);
        // Kept so ShowValues can refresh the label by index without looking it up by object name.
        shown_[i] = value;
        // the spin button: the upper half subtracts, the lower half adds
        auto *up = new QToolButton(box);
        up->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("SpinUp"));
        up->setArrowType(Qt::UpArrow);
        auto *down = new QToolButton(box);
        down->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("SpinDown"));
        down->setArrowType(Qt::DownArrow);
        // Captured by value in each lambda, so each button pair changes only its own panel's
        // entry.
        const auto which = static_cast<TNudge>(i);
        connect(up, &QToolButton::clicked, this, [this, which] { SpinUp(which); });
        connect(down, &QToolButton::clicked, this, [this, which] { SpinDown(which); });
        auto *spin = new QVBoxLayout;
        spin->setSpacing(0);
        spin->addWidget(up);
        spin->addWidget(down);
        auto *row = new QHBoxLayout;
        row->addWidget(value, 1);
        row->addLayout(spin);
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(explain);
        inner->addLayout(row);
        // Indices 0 to 3 map to grid cells (0,0), (0,1), (1,0) and (1,1), so the margins fill the
        // first row and the spacings the second.
        grid->addWidget(box, i / 2, i % 2);
    }

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("DefaultButton"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    WireHelpButton(this, help, kHelpTopic);
    connect(ok, &QPushButton::clicked, this, &TPrintFineTune::accept);
    connect(cancel, &QPushButton::clicked, this, &TPrintFineTune::reject);
    connect(defaults, &QPushButton::clicked, this, &TPrintFineTune::SetDefaults);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(defaults);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Fills the labels from the initial working copy; the value labels are created without text.
    ShowValues();
}

TPrintFineTune::~TPrintFineTune() = default;

QString TPrintFineTune::ValueText(int value)
{
    if (value == 0)
        return QStringLiteral("None");
    // Example: -3 gives "Decrease by 3/32"" and 5 gives "Increase by 5/32"". The magnitude is
    // widened to long long before std::abs, so INT_MIN does not overflow.
    return (value > 0 ? QStringLiteral("Increase by ") : QStringLiteral("Decrease by ")) +
           QString::number(std::abs(static_cast<long long>(value))) + QStringLiteral("/32\"");
}

TFineTune TPrintFineTune::Working() const
{
    return {working_[0], working_[1], working_[2], working_[3]};
}

void TPrintFineTune::SpinDown(TNudge which)
{
    // Clamps at 8: from 7 one click gives 8, and further clicks leave 8 but still refresh the
    // labels.
    if (working_[which] < 8)
        ++working_[which];
    ShowValues();
}

void TPrintFineTune::SpinUp(TNudge which)
{
    // Mirrors SpinDown: it decrements only from -7 or above, so the lowest value reached is -8.
    if (working_[which] >= -7)
        --working_[which];
    ShowValues();
}

void TPrintFineTune::SetDefaults()
{
    working_.fill(0);
    ShowValues();
}

QString TPrintFineTune::Shown(TNudge which) const
{
    return shown_[which]->text();
}

void TPrintFineTune::ShowValues()
{
    for (int i = 0; i < 4; ++i)
        shown_[i]->setText(ValueText(working_[i]));
}

void TPrintFineTune::accept()
{
    // Assigned before saving, so the caller gets the new values even when the settings file could
    // not be written.
    values_ = Working();
    QString error;
    if (!SaveFineTune(values_, &error))
        Messages::Get().Information(error);
    QDialog::accept();
}

} // namespace qm
