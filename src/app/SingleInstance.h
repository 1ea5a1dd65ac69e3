// SingleInstance: one running program per user and program directory; a second start wakes the first.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace qm {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The server name for the program's directory (user id and a hash of the directory).
    explicit SingleInstance(QObject *parent = nullptr);
    // A given server name (tests).
    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "quillmark-<user id>-<hash of the directory>".
    static QString ServerName(const QString &homeDir);

    // Becomes the running instance and returns true, or, when another instance already runs, asks it to come
    // forward and returns false. A socket left behind by a program that ended without closing it is removed.
    bool Start();
    // Whether this instance listens for later starts (false before Start, after a refused Start, or when the
    // socket could not be made and the program runs without it).
    bool IsRunningInstance() const { return server_ != nullptr; }
    QString Name() const { return name_; }

    // Called (on the GUI thread) each time a later start asks this instance to come forward.
    void SetActivationHandler(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    bool askRunningInstance();
    void acceptConnections();

    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> handler_;
};

} // namespace qm
