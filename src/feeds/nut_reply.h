#pragma once
// The read-only NUT server's answer to one request: reply lines for a parsed line, given the
// client's session and a view of the bus. Pure: the server sends the lines and keeps the session.
#include <string>
#include <utility>
#include <vector>

#include "feeds/feed_view.h"
#include "feeds/nut_request.h"

namespace pellor {

// What the server knows about one client connection.
struct NutSession
{
    std::string Address;   // the client's address, as LIST CLIENT shows it
    bool UserSet = false;
    std::string User;
    bool PasswordSet = false;
    std::string Password;
    std::string LoggedInTo;   // the unit's token after LOGIN, whatever case was sent; empty before
};

// What the server knows beyond one client.
struct NutServerFacts
{
    std::string Version;       // VER answers with it
    std::string User;          // NutUser; empty: any USERNAME and PASSWORD may LOGIN
    std::string Password;      // NutPassword
    std::vector<std::pair<std::string, std::string>> Logins;   // (UPS name, client address)
};

struct NutReply
{
    std::vector<std::string> Lines;   // without line ends
    bool Close = false;               // end the connection after sending the lines
};

NutReply BuildNutReply(const NutRequest& request, NutSession& session, const TFeedView& view,
                       const NutServerFacts& facts);

}  // namespace pellor
