// The print spooler (CUPS): its printers with their state, and the jobs it has accepted.
#pragma once

#include <QString>
#include <QVector>

namespace qm {

struct TSpoolerPrinter {
    QString Name;
    bool Default = false;   // the user's or the system's default printer
    bool Stopped = false;   // disabled: jobs wait in the queue
    bool Accepting = true;  // false: the queue rejects new jobs
    QString Info;           // the description the administrator gave it
};

// The installed printers, the default one first; false with a message in *error when the spooler cannot be
// reached.
bool SpoolerPrinters(QVector<TSpoolerPrinter> *printers, QString *error);
// Why a job cannot be sent to the named printer (no spooler, no such printer, stopped, not accepting), or empty
// when it can.
QString CheckSpoolerPrinter(const QString &name);
// The highest job number the spooler has given the current user's jobs on the printer (0 when none, −1 when the
// spooler cannot be asked). A job is accepted once its number appears here.
int LastSpoolerJob(const QString &printer);

} // namespace qm
