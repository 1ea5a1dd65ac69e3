// Benchmark: repainting a design panel of 300 shapes into an image at zoom 1.0 and 1.5, and at zoom 1.0 on screens
// of device pixel ratio 1, 1.5 and 2 (target at ratio 2: under 8 ms), and the first paint at ratio 2 (nothing kept
// from an earlier paint).
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "platform/FlatOutlines.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// A 400 × 300 panel with grid and outline, 300 rectangles, ellipses, round rectangles and lines, every tenth selected.
void FillPanel(QWidget &form, qm::TKQuillmarkPanel32 &panel)
{
    panel.resize(400, 300);
    panel.SetShowGrid(true);
    panel.SetDrawOutline(true);
    for (int i = 0; i < 300; ++i) {
        qm::TKGraphicControl *object;
        if (i % 4 == 3) {
            auto *line = new qm::TKLineShape(&form);
            line->SetLineStyle(static_cast<qm::TKLineShape::TLineStyle>(i % 4));
            line->Pen()->SetWidth(1 + i % 3);
            object = line;
        } else {
            auto *shape = new qm::TKLabelShapes(&form);
            shape->SetShape(static_cast<qm::TKLabelShapes::TShapeType>(i % 6));
            shape->Pen()->SetWidth(1 + i % 4);
            shape->Brush()->SetColor(qm::RGBColor(i * 7 % 256, i * 13 % 256, i * 29 % 256));
            object = shape;
        }
        object->BuildPopupMenu();
        panel.PlaceNewObject(object, {(i * 37) % 360, (i * 23) % 270, (i * 37) % 360 + 20 + i % 30, (i * 23) % 270 + 15 + i % 20});
    }
    for (int i = 0; i < 300; i += 10)
        panel.AddToSelection(panel.Objects()[i]);
}

void PanelRepaint(benchmark::State &state)
{
    const float zoom = static_cast<float>(state.range(0)) / 100.0f;
    QWidget form;
    qm::TKQuillmarkPanel32 panel(&form, &form);
    FillPanel(form, panel);
    panel.SetZoom(zoom);
    QImage image;
    for (auto _ : state) {
        panel.Render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PanelRepaint)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

// The same panel at zoom 1.0 painted for a screen of device pixel ratio range(0) / 100.
void PanelRepaintAtRatio(benchmark::State &state)
{
    const qreal ratio = state.range(0) / 100.0;
    QWidget form;
    qm::TKQuillmarkPanel32 panel(&form, &form);
    FillPanel(form, panel);
    QImage image;
    for (auto _ : state) {
        panel.Render(image, ratio);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels"] = image.width() * image.height();
}
BENCHMARK(PanelRepaintAtRatio)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// The same at ratio 2, with the background and every shape's outlines made afresh as in the first paint after
// opening the design.
void PanelFirstRepaintAtRatio2(benchmark::State &state)
{
    QWidget form;
    qm::TKQuillmarkPanel32 panel(&form, &form);
    FillPanel(form, panel);
    QImage image;
    for (auto _ : state) {
        qm::ForgetFlatOutlines();
        panel.ForgetBackground();
        panel.Render(image, 2.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PanelFirstRepaintAtRatio2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::SetScreenPPI(96);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
