// TPrintFineTune: the "Printer Fine-Tuning" dialog for the four 1/32-inch printing corrections.
#pragma once

#include "printing/Printlbl.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace qm {

class TPrintFineTune : public QDialog {
    Q_OBJECT

public:
    // Which correction: the order of the dialog's panels.
    enum TNudge { nTopMargin, nLeftMargin, nVerticalSpacing, nHorizontalSpacing };

    // Edits a working copy of the values; Ok copies it back and writes the settings file.
    explicit TPrintFineTune(TFineTune &values, QWidget *parent = nullptr);
    ~TPrintFineTune() override;

    static constexpr int kHelpTopic = 1092;
    // "None", "Increase by n/32"" or "Decrease by n/32"".
    static QString ValueText(int value);

    TFineTune Working() const;
    // The spin button's halves: the down half adds 1 (up to 8), the up half subtracts 1 (down to −8).
    void SpinDown(TNudge which);
    void SpinUp(TNudge which);
    // All four working values to 0.
    void SetDefaults();
    // The text shown for a value.
    QString Shown(TNudge which) const;

    void accept() override;

private:
    void ShowValues();

    TFineTune &values_;
    std::array<int, 4> working_{};
    std::array<QLabel *, 4> shown_{};
};

} // namespace qm
