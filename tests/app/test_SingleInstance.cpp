// Tests of SingleInstance: a second start finds the first, wakes it and is refused; stale sockets are cleared.
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qm;

namespace {

// A server name of this test alone, so parallel test runs never meet.
QString uniqueName()
{
    // Twelve hexadecimal characters of a fresh UUID, without braces or dashes.
    return QStringLiteral("quillmark-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Lets queued events run until the condition holds (or a generous deadline passes).
template <typename Condition>
bool processUntil(Condition condition)
{
    // Waits up to 10 seconds, running events in slices of at most 20 ms, then checks the condition
    // once more so a success at the deadline still counts.
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(SingleInstanceTest, ServerNameDependsOnUserAndProgramDirectory)
{
    QTemporaryDir a, b;
    // A trailing slash gives the same name, another folder a different one, and the name starts
    // with "quillmark-", the user id and "-".
    EXPECT_EQ(SingleInstance::ServerName(a.path()), SingleInstance::ServerName(a.path() + "/"));
    EXPECT_NE(SingleInstance::ServerName(a.path()), SingleInstance::ServerName(b.path()));
    EXPECT_TRUE(SingleInstance::ServerName(a.path()).startsWith(QStringLiteral("quillmark-%1-").arg(::getuid())));
}

TEST(SingleInstanceTest, ASecondStartWakesTheFirstAndIsRefused)
{
    const QString name = uniqueName();
    // The first Start listens and returns true; each later Start with the same name finds it,
    // returns false, and wakes it once. The handler runs from the first's event loop, hence
    // processUntil.
    SingleInstance first(name);
    int activations = 0;
    first.SetActivationHandler([&](const QString &) { ++activations; });
    ASSERT_TRUE(first.Start());
    EXPECT_TRUE(first.IsRunningInstance());

    SingleInstance second(name);
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(second.IsRunningInstance());
    EXPECT_TRUE(processUntil([&] { return activations == 1; }));

    SingleInstance third(name);
    EXPECT_FALSE(third.Start());
    EXPECT_TRUE(processUntil([&] { return activations == 2; }));
}

TEST(SingleInstanceTest, ASecondStartHandsItsFileToTheFirst)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    QStringList received;
    first.SetActivationHandler([&](const QString &file) { received << file; });
    ASSERT_TRUE(first.Start());

    // a long name with spaces, a line break and non-Latin letters arrives whole, as one message
    const QString odd = QStringLiteral("/tmp/My Labels/%1/\u00e9t\u00e9\nlabel 100%.QM").arg(QString(3000, QLatin1Char('x')));
    SingleInstance second(name);
    EXPECT_FALSE(second.Start(odd));
    SingleInstance third(name);
    EXPECT_FALSE(third.Start());
    ASSERT_TRUE(processUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], odd);
    EXPECT_EQ(received[1], QString());
}

TEST(SingleInstanceTest, OnlyAnAbsolutePathIsTakenFromAMessage)
{
    QString file;
    EXPECT_TRUE(SingleInstance::ParseActivationMessage(SingleInstance::ActivationMessage(QStringLiteral("/a/b.QM")), file));
    EXPECT_EQ(file, QStringLiteral("/a/b.QM"));
    // Refused: a relative path, an empty path, a "%00" sequence, no closing line break, another
    // word, and "opener", where "open" is not followed by a space. file still holds "/a/b.QM" from
    // above, so each refusal must clear it.
    const QByteArray refused[] = {"open b.QM\n", "open \n", "open /a%00b.QM\n", "open /a/b.QM", "activate", "opener\n"};
    for (const QByteArray &message : refused) {
        EXPECT_FALSE(SingleInstance::ParseActivationMessage(message, file)) << message.constData();
        EXPECT_TRUE(file.isEmpty());
    }
}

TEST(SingleInstanceTest, AStrangerOnTheSocketDoesNotWakeTheProgram)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    int activations = 0;
    first.SetActivationHandler([&](const QString &) { ++activations; });
    ASSERT_TRUE(first.Start());

    // A plain socket that sends 200 bytes of 'z' and a line of "hello"; waitForReadyRead(0) lets
    // the client notice when the server closes the connection.
    QLocalSocket stranger;
    stranger.connectToServer(name);
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write(QByteArray(200, 'z'));
    stranger.write("hello\n");
    stranger.flush();
    // The server drops the connection without calling the handler.
    EXPECT_TRUE(processUntil([&] {
        stranger.waitForReadyRead(0);
        return stranger.state() == QLocalSocket::UnconnectedState;
    }));

    // After the stranger is dropped, a real second start still wakes the program, exactly once.
    SingleInstance second(name);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(processUntil([&] { return activations >= 1; }));
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceTest, ASocketLeftByAnEndedProgramIsReplaced)
{
    const QString name = uniqueName();
    const QByteArray path = QDir::temp().filePath(name).toUtf8();
    // A bound socket closed without removing its file, as a crashed program leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zero-initialised address keeps one byte after the path, so sun_path stays terminated.
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));

    SingleInstance first(name);
    int activations = 0;
    first.SetActivationHandler([&](const QString &) { ++activations; });
    // Start must find no program behind the old socket file, replace it, and serve later starts.
    ASSERT_TRUE(first.Start());
    EXPECT_TRUE(first.IsRunningInstance());

    SingleInstance second(name);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(processUntil([&] { return activations == 1; }));
}

TEST(SingleInstanceTest, TheNameIsFreeAgainOnceTheRunningInstanceEnds)
{
    const QString name = uniqueName();
    {
        // Leaving this scope destroys the running instance and frees the name, so the next Start
        // succeeds.
        SingleInstance first(name);
        ASSERT_TRUE(first.Start());
    }
    SingleInstance next(name);
    EXPECT_TRUE(next.Start());
    EXPECT_TRUE(next.IsRunningInstance());
}

} // namespace
