/*
 * Keeps one running instance per socket name. Claim first hands the file to a listener, else
 * listens, else retries the handover, and only then removes a stale socket and listens again. The
 * listening side reads one newline-ended line per connection, answers with an acknowledgment,
 * closes the link and emits FileHandedOver. The handing side succeeds only when that
 * acknowledgment arrives.
 */
#include "shell/SingleInstance.h"

#include "common/ProgramFolders.h"
#include "shell/ConfigurationFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace lm {

namespace {

// Milliseconds: the wait to reach a listener, and the wait for each write or read of a handover.
constexpr int kConnectTimeout = 2000;
constexpr int kAnswerTimeout = 10000;
const QByteArray kAnswer = QByteArrayLiteral("OK\n");

} // namespace

TSingleInstance::TSingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), m_serverName(serverName)
{
}

QString TSingleInstance::DefaultServerName()
{
    // The first 16 hex digits of the program folder's SHA-1, so each program folder gets its own
    // name.
    const QByteArray folderHash =
        QCryptographicHash::hash(ProgramFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("levymarch-") + QString::fromLatin1(folderHash);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name + u'-' + UserName();
}

bool TSingleInstance::Claim(const QString &file)
{
    if (HandOver(file))
        return false;
    if (Listen())
        return true;
    // Another launch may have started listening meanwhile; else the socket is
    // left over from a program that ended without removing it.
    if (HandOver(file))
        return false;
    // Neither did a listener answer nor did listening work, so the socket is taken as stale.
    QLocalServer::removeServer(m_serverName);
    if (Listen())
        return true;
    m_error = QStringLiteral("The program cannot watch for later launches: %1").arg(m_server->errorString());
    return false;
}

bool TSingleInstance::HandOver(const QString &file) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeout))
        return false;
    socket.write(file.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kAnswerTimeout))
        return false;
    QByteArray answer;
    // The answer may arrive in pieces; reading stops once enough bytes came or a wait timed out.
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(kAnswerTimeout))
        answer += socket.readAll();
    return answer.startsWith(kAnswer);
}

bool TSingleInstance::Listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    }
    return m_server->listen(m_serverName);
}

void TSingleInstance::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A line may arrive in pieces, so every readyRead tries again; the direct call covers data
        // already buffered.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadLine(socket); });
        ReadLine(socket);
    }
}

void TSingleInstance::ReadLine(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLineLength)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kMaxLineLength + 2);
    if (!line.endsWith('\n')) {
        socket->abort();
        return;
    }
    line.chop(1);
    // The answer goes out before the signal, so the waiting launch is released whatever the slot
    // does.
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    emit FileHandedOver(QString::fromUtf8(line));
}

} // namespace lm
