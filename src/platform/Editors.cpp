// The editors service; the default one cancels every dialog (headless use).
#include "platform/Editors.h"

namespace qm {
namespace {

// The fallback that Get returns when nothing is installed: each chooser reports a cancel and
// leaves the colour or font it was given unchanged.
class CancelEditors final : public Editors {
public:
    bool ChooseColor(TColor &) override { return false; }
    bool ChooseFont(TFont &) override { return false; }
};

Editors *installed = nullptr;

} // namespace

QDebug operator<<(QDebug d, const CounterSettings &s)
{
    // Restores the stream's spacing after nospace, so the caller's QDebug keeps its own
    // formatting.
    QDebugStateSaver saver(d);
    d.nospace() << "CounterSettings(" << s.Startingnumber << ", " << s.RepeatEach << ", " << s.TextBefore << ", "
                << s.TextAfter << ", " << s.LeadingZeros << ")";
    return d;
}

QDebug operator<<(QDebug d, const TextEffects &e)
{
    QDebugStateSaver saver(d);
    d.nospace() << "TextEffects(shadow " << e.DepthShadow << "/" << e.DirectionShadow << "/" << e.ColorShadow
                << ", highlight " << e.DepthHighlight << "/" << e.DirectionHighlight << "/" << e.ColorHighlight << ")";
    return d;
}

Editors &Editors::Get()
{
    static CancelEditors cancel;
    // The installed service is dereferenced here, so it must outlive its installation.
    return installed ? *installed : cancel;
}

void Editors::Install(Editors *editors)
{
    // Passing null returns Get to the cancelling default.
    installed = editors;
}

} // namespace qm
