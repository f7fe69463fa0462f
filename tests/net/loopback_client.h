#pragma once
// A test's client on loopback, driven from the thread that runs the servers' event loop: every
// wait turns the loop until the condition holds or the limit passes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <string>
#include <vector>

namespace pellor::test {

// The process's one event loop application; made on first use.
inline void EnsureCoreApplication()
{
    static int argc = 1;
    static char name[] = "net_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

template <typename Condition> bool TurnLoopUntil(Condition condition, int limitMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class LoopbackClient
{
public:
    // from: the source address; any of 127.0.0.0/8 makes the client another peer.
    bool Connect(quint16 port, const char* from = nullptr)
    {
        Knock(port, from);
        return TurnLoopUntil([this] { return Socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Starts connecting without waiting, for a connection the server may close at once.
    void Knock(quint16 port, const char* from = nullptr)
    {
        if (from != nullptr)
            Socket.bind(QHostAddress(QString::fromLatin1(from)));
        Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    void Send(const QByteArray& bytes) { Socket.write(bytes); }

    // The next count lines (without line ends); fewer when they did not come in time.
    std::vector<std::string> Lines(size_t count, int limitMs = 3000)
    {
        std::vector<std::string> lines;
        TurnLoopUntil(
            [&] {
                In += Socket.readAll();
                qsizetype end;
                while (lines.size() < count && (end = In.indexOf('\n')) >= 0) {
                    lines.emplace_back(In.constData(), static_cast<size_t>(end));
                    In.remove(0, end + 1);
                }
                return lines.size() >= count;
            },
            limitMs);
        return lines;
    }
    // Everything until the server closes the connection.
    std::string All(int limitMs = 3000)
    {
        Closed(limitMs);
        In += Socket.readAll();
        return In.toStdString();
    }
    bool Closed(int limitMs = 3000)
    {
        return TurnLoopUntil(
            [this] {
                In += Socket.readAll();
                return Socket.state() == QAbstractSocket::UnconnectedState;
            },
            limitMs);
    }

    QTcpSocket Socket;
    QByteArray In;
};

// A port nobody listens on right now, as the system hands them out.
inline quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace pellor::test
