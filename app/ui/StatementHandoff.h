#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace kestrava {

/// Hands a statement file path from a second instance to the running one over a local socket in a
/// folder only the user can enter. The receiver takes one bounded, absolute path per connection, from
/// a peer of the same user only, and answers whether it took it (it does only with a database open).
class StatementHandoff final : public QObject
{
    Q_OBJECT
public:
    /// Longest path accepted, in bytes.
    static constexpr int kMaxPathBytes = 4096;

    /// Decides whether a handed-over path is taken (the receiving instance has a database open).
    using Acceptor = std::function<bool(const QString& path)>;

    explicit StatementHandoff(QObject* parent = nullptr);
    ~StatementHandoff() override;

    /// The socket path: under $XDG_RUNTIME_DIR, else a private per-user folder of the temp folder.
    static QString socketPath();

    /// Starts receiving; a stale socket left by a crash is removed first. False when another
    /// instance already listens or the socket cannot be made.
    bool listen(Acceptor acceptor);
    bool isListening() const;

    /// Sends the path to a running instance; true when it took it (this instance may then end).
    static bool send(const QString& path, int timeoutMs = 3000);

    /// Whether the bytes received form one acceptable path.
    static bool wellFormed(const QByteArray& bytes, QString& path);

signals:
    void received(const QString& path);

private:
    void onConnection();
    void onReadable(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    Acceptor m_acceptor;
};

} // namespace kestrava
