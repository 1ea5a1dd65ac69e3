// TSuperTextBrushImageBrowser: the texture browser of the SuperText properties, its sample a SuperText.
#pragma once

#include "dialogs/TextureBrowser.h"

#include <memory>

namespace qm {

class TKSuperText;

class TSuperTextBrushImageBrowser : public TTextureBrowser {
    Q_OBJECT

public:
    explicit TSuperTextBrushImageBrowser(QWidget *parent = nullptr);
    ~TSuperTextBrushImageBrowser() override;

    // The browser's own SuperText: "Text" in 64-pixel Times New Roman filled with the chosen texture, until it
    // takes the properties dialog's sample.
    TKSuperText &Sample() const { return *sample_; }

protected:
    void SetSampleTexture(const QByteArray &dibFile) override;

private:
    std::unique_ptr<TKSuperText> sample_;
};

} // namespace qm
