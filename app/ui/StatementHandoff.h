#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace kestrava {

/// Hands a statement file path from a second instance to the running one over a local socket in a
/// folder only the user can enter. The receiver takes one bounded, absolute path naming a regular file
/// per connection, from a peer of the same user only, within a time limit, and answers whether it took
/// it. The sender hands over only to a listener of its own user in a folder of its own.
class StatementHandoff final : public QObject
{
    Q_OBJECT
public:
    /// Longest path accepted, in bytes.
    static constexpr int kMaxPathBytes = 4096;

    /// How long a connection may take to deliver its path.
    static constexpr int kConnectionTimeoutMs = 5000;

    /// What became of a path sent.
    enum class Sent
    {
        Taken, ///< the running instance will import it
        Refused, ///< the running instance does not take it (not a regular file, not a path)
        NoInstance, ///< none of this user's listens (or the socket is not safely ours): start one
    };

    explicit StatementHandoff(QObject* parent = nullptr);
    ~StatementHandoff() override;

    /// The socket path: under $XDG_RUNTIME_DIR, else a private per-user folder of the temp folder.
    static QString socketPath();

    /// Starts receiving; a stale socket left by a crash is removed first. False when another
    /// instance already listens or the socket cannot be made.
    bool listen();
    bool isListening() const;
    /// The time limit of each connection (tests shorten it).
    void setConnectionTimeout(int ms) { m_timeoutMs = ms; }

    /// Sends the path to a running instance of this user (this instance may end unless none took it).
    static Sent send(const QString& path, int timeoutMs = 3000);

    /// Whether the bytes received form one acceptable path.
    static bool wellFormed(const QByteArray& bytes, QString& path);
    /// Whether the path names a regular file (after links): reading a FIFO or a device would wait.
    static bool namesRegularFile(const QString& path);
    /// Whether the folder is this user's own, mode 0700, and not a link.
    static bool folderIsPrivate(const QString& folder);

signals:
    void received(const QString& path);

private:
    void onConnection();
    void onReadable(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    int m_timeoutMs = kConnectionTimeoutMs;
};

} // namespace kestrava
