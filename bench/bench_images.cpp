// Benchmarks: decoding a 2000 × 1500 JPEG photograph against libjpeg-turbo's djpeg with the same quantiser
// settings, and printing 100 sheets of a 3 × 10 design with a 300 × 300 JPEG on every label to PDF.
#include "files/LabelFile.h"
#include "imaging/Jpeg.h"
#include "imaging/Picture.h"
#include "objects/Kimage.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

#include <sys/resource.h>

namespace {

// Function-local static, so the folder is made on the first call and shared by every benchmark in
// the run; files written under the same name overwrite each other, and the folder goes when the
// static is destroyed at exit.
QTemporaryDir &Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A photograph-like picture: smooth colour fields, edges and fine noise, saved as a JPEG of quality 90.
QString MakePhoto(int w, int h, const QString &name)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same pixels, and so the same JPEG bytes, on every run, which keeps
    // timings comparable.
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            // bounded(24) gives 0..23, so the noise n lies in -12..11.
            const int n = static_cast<int>(rng.bounded(24)) - 12;
            // Clamping is needed mostly for blue: 255*u*v reaches 254 near the corner, and 254 +
            // 11 = 265, which becomes 255.
            row[x] = qRgb(std::clamp(static_cast<int>(128 + 110 * std::sin(6 * u + 2 * v)) + n, 0, 255),
                          std::clamp(static_cast<int>(128 + 100 * std::cos(5 * v - 3 * u)) + n, 0, 255),
                          std::clamp(static_cast<int>(255 * u * v) + n, 0, 255));
        }
    }
    QPainter p(&img);
    p.setBrush(QColor(250, 210, 40));
    // A filled ellipse gives a hard edge; at 2000 × 1500 it is a circle of radius 250 centred at
    // (666, 750).
    p.drawEllipse(QPoint(w / 3, h / 2), w / 8, h / 6);
    p.end();
    const QString path = Scratch().filePath(name);
    img.save(path, "JPEG", 90);
    return path;
}

void DecodeJpegPhoto(benchmark::State &state)
{
    // The photograph is made and read before the loop, so only decoding is timed, always from the
    // same bytes in memory.
    QFile f(MakePhoto(2000, 1500, QStringLiteral("photo.jpg")));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        const QImage img = qm::DecodeJpeg(bytes);
        if (img.isNull())
            state.SkipWithError("the photograph did not decode");
        // Keeps the decoded pixels live so the decode cannot be optimised away.
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(DecodeJpegPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: djpeg as its own process (its start-up, a few milliseconds, is part of the figure).
void DjpegReference(benchmark::State &state)
{
    // The same generator and seed as the decoder benchmark, so djpeg gets identical content under
    // its own file name.
    const QString path = MakePhoto(2000, 1500, QStringLiteral("photo-ref.jpg"));
    rusage before{};
    // RUSAGE_CHILDREN covers every child this process has waited for, so earlier children are
    // subtracted using this snapshot.
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        QProcess djpeg;
        djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-colors"), QStringLiteral("256"), QStringLiteral("-dither"),
                                              QStringLiteral("fs"), QStringLiteral("-outfile"), QStringLiteral("/dev/null"),
                                              path});
        // The 60 s wait also reaps the child, and that is what puts its times into
        // RUSAGE_CHILDREN.
        if (!djpeg.waitForFinished(60000) || djpeg.exitCode() != 0)
            state.SkipWithError("djpeg (libjpeg-turbo-progs) did not run");
    }
    // the processor time djpeg itself used, to set beside the decoder's own CPU figure
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    // Example: {1 s, 250000 µs} gives 1250.0 ms.
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    // User plus system time per run; for example, 900 ms over 10 iterations gives 90 ms.
    state.counters["djpeg_cpu_ms"] = benchmark::Counter(
        (ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime)) / state.iterations());
}
BENCHMARK(DjpegReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole `quillmark print` process for 100 sheets; the PDF's size is reported as a counter.
void PrintHundredSheets(benchmark::State &state)
{
    const QString design = Scratch().filePath(QStringLiteral("sheets.QM"));
    {
        QWidget form;
        qm::TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        auto *image = new qm::TKImage(&form);
        panel.PlaceNewObject(image, {10, 8, 90, 88});
        image->setObjectName(QStringLiteral("Component0"));
        // Any result other than Loaded skips the benchmark.
        if (qm::LoadPictureFile(MakePhoto(300, 300, QStringLiteral("logo.jpg")), *image->Picture()) != qm::PictureLoad::Loaded)
            state.SkipWithError("the 300 × 300 JPEG did not load");
        qm::TKLabelObjectFiler().SaveLabelFile(panel, design, qm::MainWindowLayout(qm::DefaultLayout()));
    }
    const QString pdf = Scratch().filePath(QStringLiteral("sheets.pdf"));
    for (auto _ : state) {
        QProcess print;
        print.start(QStringLiteral(QM_BINARY), {QStringLiteral("print"), design, QStringLiteral("-o"), pdf,
                                                 QStringLiteral("--pages"), QStringLiteral("100")});
        if (!print.waitForFinished(120000) || print.exitCode() != 0)
            state.SkipWithError("quillmark print failed");
    }
    // The size after the last run, in MiB; for example, 5,242,880 bytes gives 5.0.
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}
// Three fixed runs, since each one is a whole process of 100 sheets.
BENCHMARK(PrintHundredSheets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform plugin is chosen at construction; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::SetScreenPPI(96);
    // Runs after QApplication so the benchmark library parses the arguments that remain.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
