#pragma once
// Puts a server on the address and port the settings name.
#include <QString>

class QTcpServer;

namespace pellor {

// "127.0.0.1", "::1", "0.0.0.0", "::", "*" (every address) or "localhost". Empty on success,
// otherwise why the server does not listen.
QString ListenOn(QTcpServer& server, const QString& address, int port);

}  // namespace pellor
