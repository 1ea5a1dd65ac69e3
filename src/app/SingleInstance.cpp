// SingleInstance: a local server the running program listens on; later starts connect to it and end.
#include "app/SingleInstance.h"

#include "platform/Home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace qm {
namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kOpen = QByteArrayLiteral("open ");
// Longer than any message a later start sends (a path of 4096 bytes, each percent-encoded as three); a peer
// sending more without a line end is not one of ours.
constexpr qint64 kMaxMessage = 16384;
constexpr int kWaitMs = 2000;

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : SingleInstance(ServerName(HomeDir()), parent)
{
}

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , name_(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString &homeDir)
{
    QString dir = QDir(homeDir).canonicalPath();
    if (dir.isEmpty())
        dir = QDir(homeDir).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quillmark-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

QByteArray SingleInstance::ActivationMessage(const QString &file)
{
    if (file.isEmpty())
        return kActivate;
    return kOpen + file.toUtf8().toPercentEncoding("/") + '\n';
}

bool SingleInstance::ParseActivationMessage(const QByteArray &line, QString &file)
{
    file.clear();
    if (line == kActivate)
        return true;
    if (!line.startsWith(kOpen) || !line.endsWith('\n'))
        return false;
    const QByteArray encoded = line.mid(kOpen.size(), line.size() - kOpen.size() - 1);
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    // only an absolute path of a file, never anything a shell or a dialog would read as more
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return false;
    file = QDir::cleanPath(path);
    return true;
}

bool SingleInstance::Start(const QString &fileToOpen)
{
    if (server_)
        return true;
    // Two programs started at the same moment must not both find no server, both remove the socket and both
    // listen: the check and the listen happen under a lock.
    QLockFile lock(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
    lock.setStaleLockTime(10000);
    lock.tryLock(kWaitMs);

    if (askRunningInstance(fileToOpen))
        return false;
    // Nobody answered: any socket file left is stale.
    QLocalServer::removeServer(name_);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name_)) {
        // Without a server this instance still runs; later starts then simply run as well.
        if (askRunningInstance(fileToOpen))
            return false;
        return true;
    }
    server_ = std::move(server);
    acceptConnections();
    return true;
}

bool SingleInstance::askRunningInstance(const QString &fileToOpen)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) {
        // A server that exists but does not accept in time belongs to a running program that is busy; its
        // socket must not be taken for a stale one.
        return socket.error() == QLocalSocket::SocketTimeoutError;
    }
    socket.write(ActivationMessage(fileToOpen));
    socket.flush();
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return true;
}

void SingleInstance::acceptConnections()
{
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto readMessage = [this, socket] {
                if (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(kMaxMessage);
                    socket->disconnectFromServer();
                    QString file;
                    if (ParseActivationMessage(line, file) && handler_)
                        handler_(file);
                } else if (socket->bytesAvailable() > kMaxMessage) {
                    socket->abort();
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, readMessage);
            readMessage();
        }
    });
}

} // namespace qm
