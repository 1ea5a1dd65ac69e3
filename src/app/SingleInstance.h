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
    // forward (and to open fileToOpen, when given, as an absolute path) and returns false. A socket left behind
    // by a program that ended without closing it is removed.
    bool Start(const QString &fileToOpen = QString());
    // Whether this instance listens for later starts (false before Start, after a refused Start, or when the
    // socket could not be made and the program runs without it).
    bool IsRunningInstance() const { return server_ != nullptr; }
    QString Name() const { return name_; }

    // Called (on the GUI thread) each time a later start asks this instance to come forward, with the file that
    // start was given (an absolute path) or an empty string.
    void SetActivationHandler(std::function<void(const QString &file)> handler) { handler_ = std::move(handler); }

    // The message a later start sends, and what the running instance reads from it: a line "activate", or
    // "open " and the file's absolute path in UTF-8, percent-encoded so it stays one line.
    static QByteArray ActivationMessage(const QString &file);
    static bool ParseActivationMessage(const QByteArray &line, QString &file);

private:
    bool askRunningInstance(const QString &fileToOpen);
    void acceptConnections();

    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QString &)> handler_;
};

} // namespace qm
