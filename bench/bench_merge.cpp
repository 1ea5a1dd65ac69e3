// Benchmark: the whole `quillmark print --data` process for 1,000 to 10,000 records of a 3-line address on a
// 3 × 10 sheet, to PDF. Reports the process's peak memory and the time per 1,000 records, so that the time can be
// seen to grow in proportion to the records (10,000 records: 334 pages).
#include "files/LabelFile.h"
#include "objects/Kpmlabel.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

QTemporaryDir &Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The address design: one multi-line label of ${Name}, ${Street}, ${City} on an Avery 5160 sheet.
QString AddressDesign()
{
    const QString design = Scratch().filePath(QStringLiteral("addresses.QM"));
    if (QFileInfo::exists(design))
        return design;
    QWidget form;
    qm::TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    auto *lines = new qm::TKMultiLineLabel(&form);
    panel.PlaceNewObject(lines, {12, 14, 242, 84});
    lines->setObjectName(QStringLiteral("Component0"));
    lines->SetLines({QStringLiteral("${Name}"), QStringLiteral("${Street}"), QStringLiteral("${City}")});
    qm::TKLabelObjectFiler().SaveLabelFile(panel, design, qm::MainWindowLayout(qm::DefaultLayout()));
    return design;
}

QString AddressData(int records)
{
    const QString path = Scratch().filePath(QStringLiteral("addresses-%1.csv").arg(records));
    if (QFileInfo::exists(path))
        return path;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("Name,Street,City\n");
    for (int r = 1; r <= records; ++r)
        f.write(QStringLiteral("\"Jos\u00e9 M\u00fcller %1\",\"%2 Rue de l'\u00c9glise, Apt %3\",\"%4 Saint-\u00c9tienne\"\n")
                    .arg(r).arg(r % 200 + 1).arg(r % 40).arg(42000 + r % 100)
                    .toUtf8());
    return path;
}

// Runs the program to its end; the child's own peak resident memory in kB.
bool RunAndMeasure(const QStringList &args, long *maxRssKb)
{
    QList<QByteArray> bytes;
    bytes << QByteArray(QM_BINARY);
    for (const QString &a : args)
        bytes << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, QM_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrintMergedAddresses(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    const QString design = AddressDesign();
    const QString data = AddressData(records);
    const QString pdf = Scratch().filePath(QStringLiteral("addresses.pdf"));
    long peak = 0;
    for (auto _ : state) {
        long rss = 0;
        if (!RunAndMeasure({QStringLiteral("print"), design, QStringLiteral("-o"), pdf, QStringLiteral("--data"), data},
                           &rss))
            state.SkipWithError("quillmark print --data failed");
        peak = std::max(peak, rss);
    }
    state.counters["pages"] = (records + 29) / 30;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(PrintMergedAddresses)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(3);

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
