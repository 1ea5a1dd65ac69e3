// The print spooler through libcups: printers, their state and the accepted jobs.
#include "printing/Spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace qm {
namespace {

// Deleter so unique_ptr closes the connection on every return path.
struct HttpCloser {
    void operator()(http_t *http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// A connection to the spooler, or null when none answers (cupsd not running or not reachable).
Http Connect()
{
    // Uses the configured server, port and encryption, blocking, with a 5000 ms connect timeout.
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
}

QString NoSpooler()
{
    return QStringLiteral("The print spooler (CUPS) is not running or cannot be reached at %1")
        .arg(QString::fromLocal8Bit(cupsServer()));
}

} // namespace

bool SpoolerPrinters(QVector<TSpoolerPrinter> *printers, QString *error)
{
    // Cleared first, so a failed call leaves the list empty.
    printers->clear();
    Http http = Connect();
    if (!http) {
        if (error)
            *error = NoSpooler();
        return false;
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    // A count of zero alone is not a failure, since a spooler may have no printers; it fails only
    // when the last status is past the OK range and is not NOT_FOUND, which is also read as an
    // empty list.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        if (error)
            *error = QStringLiteral("The print spooler does not list its printers: %1")
                         .arg(QString::fromLocal8Bit(cupsLastErrorString()));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &d = dests[i];
        if (d.instance)
            continue; // an instance is a set of options on a printer listed already
        TSpoolerPrinter p;
        p.Name = QString::fromLocal8Bit(d.name);
        p.Default = d.is_default != 0;
        const char *state = cupsGetOption("printer-state", d.num_options, d.options);
        // The option holds the numeric IPP state as text, so it is compared with that number's
        // decimal string; a missing option means not stopped.
        p.Stopped = state && QByteArray(state) == QByteArray::number(IPP_PSTATE_STOPPED);
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", d.num_options, d.options);
        // A missing option counts as accepting; only the exact text "false" marks a rejecting
        // queue.
        p.Accepting = !accepting || QByteArray(accepting) != "false";
        p.Info = QString::fromLocal8Bit(cupsGetOption("printer-info", d.num_options, d.options));
        printers->append(p);
    }
    // The names and options were copied into QStrings, so the array can be freed before sorting.
    cupsFreeDests(count, dests);
    // The comparator puts defaults before the rest and stable_sort keeps the spooler's order
    // otherwise; [A, B (default), C] becomes [B, A, C].
    std::stable_sort(printers->begin(), printers->end(),
                     [](const TSpoolerPrinter &a, const TSpoolerPrinter &b) { return a.Default && !b.Default; });
    return true;
}

QString CheckSpoolerPrinter(const QString &name)
{
    QVector<TSpoolerPrinter> printers;
    QString error;
    // A spooler failure is passed on as the reason unchanged.
    if (!SpoolerPrinters(&printers, &error))
        return error;
    const auto it = std::find_if(printers.begin(), printers.end(),
                                 [&name](const TSpoolerPrinter &p) { return p.Name == name; });
    if (it == printers.end())
        return QStringLiteral("There is no printer named %1 (\"quillmark printers\" lists the installed printers)")
            .arg(name);
    // The checks run in order (missing, stopped, not accepting) and the first that applies is the
    // answer.
    if (it->Stopped)
        return QStringLiteral("The printer %1 is stopped; its queue holds jobs until it is started again").arg(name);
    if (!it->Accepting)
        return QStringLiteral("The printer %1 is not accepting jobs").arg(name);
    return {};
}

int LastSpoolerJob(const QString &printer)
{
    Http http = Connect();
    if (!http)
        return -1;
    cups_job_t *jobs = nullptr;
    // The 1 limits the list to the current user's jobs and CUPS_WHICHJOBS_ALL includes finished
    // ones, so a job that already printed still counts.
    const int count = cupsGetJobs2(http.get(), &jobs, printer.toLocal8Bit().constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    // Starting at 0 makes an empty list answer 0, apart from the −1 of an unreachable spooler.
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

} // namespace qm
