/*
 * Turns a settings address and port into a listen call on the given QTcpServer, returning an empty
 * string on success and a readable reason otherwise.
 */
#include "net/listen_address.h"

#include <QHostAddress>
#include <QTcpServer>

namespace pellor {

QString ListenOn(QTcpServer& server, const QString& address, int port)
{
    QHostAddress host;
    // "*" and a case-insensitive "localhost" are the only names taken; anything else must parse as
    // an IP literal, so a host name is refused, not resolved.
    if (address == QLatin1String("*"))
        host = QHostAddress::Any;
    else if (address.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        host = QHostAddress::LocalHost;
    else if (!host.setAddress(address))
        return QStringLiteral("%1 is no IP address").arg(address);
    // Checked after the address, so a bad address is reported first.
    if (port < 0 || port > 65535)   // 0: any free port (tests)
        return QStringLiteral("port %1 is out of range").arg(port);
    if (!server.listen(host, static_cast<quint16>(port)))
        return QStringLiteral("cannot listen on %1 port %2: %3").arg(address).arg(port).arg(server.errorString());
    return {};
}

}  // namespace pellor
