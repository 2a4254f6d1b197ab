/*
 * Both ends of a small local protocol: the sender writes one path and a newline, the listener
 * answers "OK" or "NO" and a newline. listen() claims the socket, onConnection() screens each
 * peer, and onReadable() gathers bytes until the newline, checks the path, answers and emits
 * received(). send() is the blocking counterpart. Both sides must work out the same socketPath(),
 * and a connection's progress is kept in properties of its socket.
 */
#include "StatementHandoff.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {

namespace {

    const char* const kSocketName = "kestrava-statement.sock";

    /// A folder of this user that no one else may enter.
    bool privateFolder(const QString& path)
    {
        // The result is not needed: lstat() decides what is there now, and unlike stat() it does
        // not follow a link in the folder's place.
        QDir().mkpath(path);
        struct stat info
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::getuid())
            return false;
        // Any right for group or others is removed: 0755 & 0077 is 0055, so the mode is set to
        // 0700, while 0700 gives 0 and is left alone.
        if ((info.st_mode & 0077) != 0)
            return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
        return true;
    }

    bool peerIsSameUser(const QLocalSocket* socket)
    {
        // SO_PEERCRED names the other end: the sender for the listener, the listener for the sender.
        ucred credentials {};
        socklen_t size = sizeof credentials;
        const int fd = int(socket->socketDescriptor());
        if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
            return false;
        return credentials.uid == ::getuid();
    }

} // namespace

StatementHandoff::StatementHandoff(QObject* parent)
    : QObject(parent)
{
}

StatementHandoff::~StatementHandoff() = default;

QString StatementHandoff::socketPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative value falls back to the temp folder: for user id 1000 and /tmp that is
    // /tmp/kestrava-1000.
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute())
        folder = QDir::tempPath() + QString("/kestrava-%1").arg(::getuid());
    return folder + '/' + kSocketName;
}

bool StatementHandoff::listen()
{
    const QString path = socketPath();
    if (!privateFolder(QFileInfo(path).path()))
        return false;
    {
        // The probe must come before removeServer(), which would otherwise delete the socket of a
        // running instance. Only when nobody answers is the file taken as left over.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500))
            return false; // a running instance owns it
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    // Takes effect only when set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &StatementHandoff::onConnection);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

bool StatementHandoff::isListening() const
{
    return m_server && m_server->isListening();
}

void StatementHandoff::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            // abort() may already have queued the deletion through disconnected; a second
            // deleteLater() does no harm.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // A sender that never finishes its line does not hold the connection open.
        QTimer::singleShot(m_timeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void StatementHandoff::onReadable(QLocalSocket* socket)
{
    if (socket->property("done").toBool())
        return;
    QByteArray buffer = socket->property("buffer").toByteArray();
    // The limit leaves room for the newline and one byte more. With 4096 bytes buffered, 2 more
    // may be read: a newline first completes a path of the greatest length, any other byte first
    // makes it too long. The kept buffer never exceeds kMaxPathBytes, so the limit stays at 2 or
    // above.
    buffer += socket->read(kMaxPathBytes + 2 - buffer.size());
    const int end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > kMaxPathBytes)
            socket->abort();
        else
            socket->setProperty("buffer", buffer);
        return;
    }
    // Later bytes on this connection are ignored from here on, so it yields one path at most.
    socket->setProperty("done", true);
    QString path;
    const bool taken = wellFormed(buffer.left(end), path) && namesRegularFile(path);
    // The answer is sent before received() is emitted, so the sender does not wait for what the
    // connected slots do.
    socket->write(taken ? "OK\n" : "NO\n");
    socket->flush();
    socket->disconnectFromServer();
    if (taken)
        emit received(path);
}

bool StatementHandoff::wellFormed(const QByteArray& bytes, QString& path)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPathBytes)
        return false;
    for (const char c : bytes) {
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
        // negative and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 is decoded to replacement characters, so encoding it again gives different
    // bytes.
    if (text.toUtf8() != bytes || !QFileInfo(text).isAbsolute())
        return false;
    // Resolves dots by text alone: "/a/../b" becomes "/b". The output is written only on success.
    path = QDir::cleanPath(text);
    return true;
}

bool StatementHandoff::namesRegularFile(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Unlike privateFolder(), this only looks: a sender neither creates the folder nor changes its
// mode.
bool StatementHandoff::folderIsPrivate(const QString& folder)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

StatementHandoff::Sent StatementHandoff::send(const QString& path, int timeoutMs)
{
    // Made absolute here, since the running instance may have another working directory.
    const QByteArray bytes = QFileInfo(path).absoluteFilePath().toUtf8();
    if (bytes.size() > kMaxPathBytes)
        return Sent::Refused;
    // A socket in a folder someone else made, or held by someone else, is not this user's program:
    // the path is not told to it, and this instance runs on its own.
    const QString socket = socketPath();
    if (!folderIsPrivate(QFileInfo(socket).path()))
        return Sent::NoInstance;
    QLocalSocket connection;
    connection.connectToServer(socket);
    if (!connection.waitForConnected(timeoutMs) || !peerIsSameUser(&connection))
        return Sent::NoInstance;
    connection.write(bytes + '\n');
    if (!connection.waitForBytesWritten(timeoutMs))
        return Sent::NoInstance;
    QByteArray reply;
    // The reply can arrive in pieces. The loop ends at a newline, a timeout or a disconnect, and
    // the time limit applies to each wait, not to the whole exchange.
    while (!reply.contains('\n') && connection.waitForReadyRead(timeoutMs))
        reply += connection.readAll();
    if (reply.startsWith("OK\n"))
        return Sent::Taken;
    return reply.startsWith("NO\n") ? Sent::Refused : Sent::NoInstance;
}

} // namespace kestrava
