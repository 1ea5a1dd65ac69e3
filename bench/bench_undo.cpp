// Benchmark: undoing and redoing the move of one object in a 500-object design through the main window, and
// taking the step after the move.
#include "app/Main.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"
#include "platform/Home.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A 4 × 3 inch label of 500 shapes, lines and text labels, and one step that moved object 250.
struct Design {
    // Its path becomes the program's home while the window lives.
    QTemporaryDir home;
    // Held by unique_ptr so the destructor can destroy the window before clearing the home folder.
    std::unique_ptr<qm::TQMMainScreen> window;
    // Not owning: object 250 belongs to the window.
    qm::TKGraphicControl *moved = nullptr;

    Design()
    {
        // Must come before the window is built, so the window works in the temporary folder.
        qm::SetHomeDir(home.path());
        window = std::make_unique<qm::TQMMainScreen>();
        window->FirstActivation();
        window->SetLabelSizeFromInches(QStringLiteral("SR"), 3.0f, 4.0f);
        qm::TKQuillmarkPanel32 &panel = window->LabelPanel();
        // All 500 placements are bracketed as one action.
        window->History().BeginAction();
        for (int i = 0; i < 500; ++i) {
            qm::TKGraphicControl *object;
            // i % 5 chooses the kind: 4 gives a text label, 3 a line, and 0..2 a shape, which
            // makes 100, 100 and 300 objects.
            if (i % 5 == 4) {
                auto *label = new qm::TKPLabel(window.get());
                label->SetCaption(QStringLiteral("Label %1").arg(i));
                object = label;
            } else if (i % 5 == 3) {
                object = new qm::TKLineShape(window.get());
            } else {
                auto *shape = new qm::TKLabelShapes(window.get());
                shape->SetShape(static_cast<qm::TKLabelShapes::TShapeType>(i % 6));
                shape->Brush()->SetColor(qm::RGBColor(i * 7 % 256, i * 13 % 256, i * 29 % 256));
                object = shape;
            }
            object->BuildPopupMenu();
            // Example for i = 250: {70, 0, 100, 25}.
            panel.PlaceNewObject(object, {(i * 37) % 340, (i * 23) % 250, (i * 37) % 340 + 20 + i % 30,
                                          (i * 23) % 250 + 15 + i % 20});
        }
        window->History().EndAction();
        // Clears the history so that building the design is not an undoable step; the move below
        // is then the only step, which is what the check after each loop expects.
        window->History().Reset(true);
        moved = panel.Objects()[250];
        window->History().BeginAction();
        // The move of 12 is its own action: the step that gets undone and redone.
        moved->SetLeft(moved->Left() + 12);
        window->History().EndAction();
    }
    // Order matters: the window goes before the home folder is cleared.
    ~Design() { window.reset(); qm::SetHomeDir(QString()); }
};

void UndoMove(benchmark::State &state)
{
    Design design;
    qm::TDesignHistory &history = design.window->History();
    for (auto _ : state) {
        // Only Undo is timed; the untimed Redo brings the design back, so every iteration undoes
        // the same step.
        const auto start = std::chrono::steady_clock::now();
        history.Undo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        history.Redo();
    }
    // Afterwards there must still be one step and 500 objects.
    if (history.Stack().count() != 1 || design.window->LabelPanel().Objects().size() != 500)
        state.SkipWithError("the design did not come back");
}
BENCHMARK(UndoMove)->UseManualTime()->Unit(benchmark::kMillisecond);

void RedoMove(benchmark::State &state)
{
    Design design;
    qm::TDesignHistory &history = design.window->History();
    for (auto _ : state) {
        // Untimed; this sets up the step for the timed Redo.
        history.Undo();
        const auto start = std::chrono::steady_clock::now();
        history.Redo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (history.Stack().count() != 1 || design.window->LabelPanel().Objects().size() != 500)
        state.SkipWithError("the design did not come back");
}
BENCHMARK(RedoMove)->UseManualTime()->Unit(benchmark::kMillisecond);

// Taking the step after a move: the whole design written again and compared with the one held.
void TakeMoveStep(benchmark::State &state)
{
    Design design;
    qm::TDesignHistory &history = design.window->History();
    int dx = 1;
    for (auto _ : state) {
        history.BeginAction();
        design.moved->SetLeft(design.moved->Left() + dx);
        // dx alternates +1 and -1, so the object moves back and forth and never drifts.
        dx = -dx;
        const auto start = std::chrono::steady_clock::now();
        // Only closing the action is timed, because that is where the step is taken.
        history.EndAction();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(TakeMoveStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// Writing the whole design as the history holds it (most of what taking a step costs).
void WriteDesign(benchmark::State &state)
{
    Design design;
    for (auto _ : state)
        benchmark::DoNotOptimize(design.window->History().Snapshot().Records.size());
}
BENCHMARK(WriteDesign)->Unit(benchmark::kMillisecond);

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
