// TKBrushImageBrowser: the texture browser of the SuperShape properties, its sample a SuperShape.
#pragma once

#include "dialogs/TextureBrowser.h"

#include <memory>

namespace qm {

class TSuperShape;

class TKBrushImageBrowser : public TTextureBrowser {
    Q_OBJECT

public:
    explicit TKBrushImageBrowser(QWidget *parent = nullptr);
    ~TKBrushImageBrowser() override;

    // The browser's own shape, which takes the properties dialog's sample and shows the chosen texture.
    TSuperShape &Sample() const { return *sample_; }

protected:
    void SetSampleTexture(const QByteArray &dibFile) override;

private:
    std::unique_ptr<TSuperShape> sample_;
};

} // namespace qm
