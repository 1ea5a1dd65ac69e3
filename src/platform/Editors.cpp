// The editors service; the default one cancels every dialog (headless use).
#include "platform/Editors.h"

namespace qm {
namespace {

class CancelEditors final : public Editors {
public:
    bool ChooseColor(TColor &) override { return false; }
    bool ChooseFont(TFont &) override { return false; }
};

Editors *installed = nullptr;

} // namespace

Editors &Editors::Get()
{
    static CancelEditors cancel;
    return installed ? *installed : cancel;
}

void Editors::Install(Editors *editors)
{
    installed = editors;
}

} // namespace qm
