/*
 * Answers one parsed request of the NUT network protocol from the feed view. BuildNutReply turns a
 * parse error into an ERR line or hands the words to TReplyBuilder, which dispatches on the first
 * word. Only USERNAME, PASSWORD and LOGIN write to the connection's session. Units are looked up
 * through Unit, which reports an unknown name before stale data. Variable queries need fresh data,
 * while descriptions, login counts, client lists, LOGIN and SET do not. SET, INSTCMD and the
 * shutdown commands are refused.
 */
#include "feeds/nut_reply.h"

#include <algorithm>
#include <cctype>

#include "feeds/nut_variables.h"
#include "feeds/ups_naming.h"

namespace pellor {

namespace {

bool Is(const std::string& word, std::string_view keyword)
{
    return word.size() == keyword.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
               // Only the client's word is upper-cased, so keywords here must be upper case; "get"
               // and "Get" both match "GET".
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

// One ERR line with the second field false; only LOGOUT builds a reply with true.
NutReply Error(std::string_view word)
{
    return {{"ERR " + std::string(word)}, false};
}

NutReply Line(std::string text)
{
    return {{std::move(text)}, false};
}

// Compares in time independent of where the first difference is.
bool SameSecret(const std::string& a, const std::string& b)
{
    // A length difference sets diff up front, and the shorter side reads as 0 past its end, so
    // every byte of the longer one is still visited: "ab" against "abc" runs three rounds and
    // fails.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        diff |= x ^ y;
    }
    return diff == 0;
}

class TReplyBuilder
{
public:
    TReplyBuilder(const std::vector<std::string>& words, NutSession& session, const TFeedView& view,
                  const NutServerFacts& facts)
        : FWords(words), FSession(session), FView(view), FFacts(facts)
    {
    }

    NutReply Build()
    {
        const std::string& cmd = FWords[0];
        if (Is(cmd, "GET"))
            return Get();
        if (Is(cmd, "LIST"))
            return List();
        if (Is(cmd, "VER"))
            return Line(FFacts.Version);
        // PROTVER is the older name of NETVER; both give the protocol version this server speaks.
        if (Is(cmd, "NETVER") || Is(cmd, "PROTVER"))
            return Line("1.3");
        if (Is(cmd, "HELP"))
            return Line("Commands: HELP VER NETVER PROTVER GET LIST USERNAME PASSWORD LOGIN LOGOUT STARTTLS");
        if (Is(cmd, "STARTTLS"))
            return Error("FEATURE-NOT-CONFIGURED");
        if (Is(cmd, "USERNAME"))
            return SetOnce(FSession.UserSet, FSession.User, "ALREADY-SET-USERNAME");
        if (Is(cmd, "PASSWORD"))
            return SetOnce(FSession.PasswordSet, FSession.Password, "ALREADY-SET-PASSWORD");
        if (Is(cmd, "LOGIN"))
            return Login();
        if (Is(cmd, "LOGOUT"))
            return {{"OK Goodbye"}, true};
        // The server only reads the bus: nothing may be set, run or shut down through it.
        if (Is(cmd, "PRIMARY") || Is(cmd, "MASTER") || Is(cmd, "FSD"))
            return Error("ACCESS-DENIED");
        if (Is(cmd, "SET"))
            return Set();
        if (Is(cmd, "INSTCMD"))
            return Error("CMD-NOT-SUPPORTED");
        return Error("UNKNOWN-COMMAND");
    }

private:
    size_t Count() const { return FWords.size(); }

    // The unit a request names in any case, or the error to send instead: an unknown name, then
    // stale data. Replies name the unit by its token, as it is listed.
    const TFeedUnit* Unit(const std::string& name, NutReply& error, bool needFresh = true) const
    {
        const TFeedUnit* unit = FindUnitByName(FView, name);
        if (unit == nullptr) {
            error = Error("UNKNOWN-UPS");
            return nullptr;
        }
        // needFresh false lets a request name a stale unit.
        if (needFresh && !IsFresh(FView, *unit)) {
            error = Error("DATA-STALE");
            return nullptr;
        }
        return unit;
    }

    std::string Token(const TFeedUnit& unit) const { return UpsName(FView.PortName, unit.Address); }

    std::string Description(const TFeedUnit& unit) const { return UpsDescription(unit.Name, Token(unit)); }

    // Counts the logins to this unit; each pair in FFacts.Logins is a unit token and a client
    // address, as LIST CLIENT also reads them.
    int LoginsTo(const std::string& ups) const
    {
        return static_cast<int>(std::count_if(FFacts.Logins.begin(), FFacts.Logins.end(),
                                              [&](const auto& login) { return login.first == ups; }));
    }

    NutReply Get()
    {
        // At least the command, the subject and the unit name.
        if (Count() < 3)
            return Error("INVALID-ARGUMENT");
        const std::string& what = FWords[1];
        NutReply error;
        // These two need no fresh data: a stale unit still has its description and its logins.
        if (Is(what, "NUMLOGINS") || Is(what, "UPSDESC")) {
            if (Count() != 3)
                return Error("INVALID-ARGUMENT");
            const TFeedUnit* unit = Unit(FWords[2], error, false);
            if (unit == nullptr)
                return error;
            const std::string ups = Token(*unit);
            if (Is(what, "UPSDESC"))
                return Line("UPSDESC " + ups + " " + NutQuote(Description(*unit)));
            return Line("NUMLOGINS " + ups + " " + std::to_string(LoginsTo(ups)));
        }
        if (Is(what, "VAR") || Is(what, "TYPE") || Is(what, "DESC")) {
            if (Count() != 4)
                return Error("INVALID-ARGUMENT");
            const TFeedUnit* unit = Unit(FWords[2], error);
            if (unit == nullptr)
                return error;
            const std::string ups = Token(*unit);
            const NutVariable* variable = FindNutVariable(FWords[3]);
            // Only names of the table are echoed: a client's own word could hold blanks or quotes.
            if (Is(what, "DESC"))
                return variable != nullptr
                           ? Line("DESC " + ups + " " + FWords[3] + " " + NutQuote(variable->Description))
                           : Error("VAR-NOT-SUPPORTED");
            // A variable the table knows may still have no value for this unit, and both cases
            // answer VAR-NOT-SUPPORTED.
            std::optional<std::string> value;
            if (variable != nullptr)
                value = variable->Read(FView, *unit);
            if (!value)
                return Error("VAR-NOT-SUPPORTED");
            // TYPE is given only once the variable has a value, so no type is given for a variable
            // the unit cannot supply.
            if (Is(what, "TYPE"))
                return Line("TYPE " + ups + " " + FWords[3] + " " + NutTypeText(*variable));
            return Line("VAR " + ups + " " + FWords[3] + " " + NutQuote(*value));
        }
        if (Is(what, "CMDDESC")) {
            if (Count() != 4)
                return Error("INVALID-ARGUMENT");
            // The unit is checked so an unknown or stale unit answers as it would for any other
            // query; a known one still has no commands.
            if (Unit(FWords[2], error) == nullptr)
                return error;
            return Error("CMD-NOT-SUPPORTED");
        }
        return Error("INVALID-ARGUMENT");
    }

    // BEGIN LIST <query> ... END LIST <query>, the query repeated as the client sent it: clients
    // wait for exactly these two lines, in the case they asked in.
    NutReply Listing(std::vector<std::string> body) const
    {
        std::string query;
        // The query is rebuilt from the words joined by single blanks: LIST VAR ups1 gives BEGIN
        // LIST VAR ups1.
        for (size_t i = 1; i < FWords.size(); ++i)
            query += (i > 1 ? " " : "") + FWords[i];
        NutReply reply;
        reply.Lines.push_back("BEGIN LIST " + query);
        for (std::string& line : body)
            reply.Lines.push_back(std::move(line));
        reply.Lines.push_back("END LIST " + query);
        return reply;
    }

    NutReply List()
    {
        if (Count() < 2)
            return Error("INVALID-ARGUMENT");
        const std::string& what = FWords[1];
        if (Is(what, "UPS")) {
            if (Count() != 2)
                return Error("INVALID-ARGUMENT");
            std::vector<std::string> body;
            // Every listed unit is named, fresh or not, with its description quoted.
            for (const TFeedUnit& unit : FView.Units)
                body.push_back("UPS " + Token(unit) + " " + NutQuote(Description(unit)));
            return Listing(std::move(body));
        }
        NutReply error;
        if (Is(what, "VAR") || Is(what, "CMD") || Is(what, "RW") || Is(what, "CLIENT")) {
            if (Count() != 3)
                return Error("INVALID-ARGUMENT");
            // Only CLIENT may name a stale unit; VAR, CMD and RW need fresh data.
            const TFeedUnit* unit = Unit(FWords[2], error, !Is(what, "CLIENT"));
            if (unit == nullptr)
                return error;
            const std::string ups = Token(*unit);
            // CMD and RW leave the body empty: no commands and no writable variables are offered.
            std::vector<std::string> body;
            if (Is(what, "VAR")) {
                for (const auto& [name, value] : NutValues(FView, *unit))
                    body.push_back("VAR " + ups + " " + name + " " + NutQuote(value));
            } else if (Is(what, "CLIENT")) {
                for (const auto& [loggedIn, address] : FFacts.Logins)
                    if (loggedIn == ups)
                        body.push_back("CLIENT " + ups + " " + address);
            }
            return Listing(std::move(body));
        }
        if (Is(what, "ENUM") || Is(what, "RANGE")) {
            if (Count() != 4)
                return Error("INVALID-ARGUMENT");
            const TFeedUnit* unit = Unit(FWords[2], error);
            if (unit == nullptr)
                return error;
            const NutVariable* variable = FindNutVariable(FWords[3]);
            // The variable must exist and have a value for the unit; the listing is always empty.
            if (variable == nullptr || !variable->Read(FView, *unit))
                return Error("VAR-NOT-SUPPORTED");
            return Listing({});
        }
        return Error("INVALID-ARGUMENT");
    }

    // USERNAME and PASSWORD: each may be given once per connection.
    NutReply SetOnce(bool& set, std::string& value, const char* already)
    {
        if (Count() != 2)
            return Error("INVALID-ARGUMENT");
        // A second USERNAME or PASSWORD fails even with the same value, and the first one stays.
        if (set)
            return Error(already);
        set = true;
        value = FWords[1];
        return Line("OK");
    }

    NutReply Login()
    {
        if (Count() != 2)
            return Error("INVALID-ARGUMENT");
        // One login per connection.
        if (!FSession.LoggedInTo.empty())
            return Error("ALREADY-LOGGED-IN");
        if (!FSession.UserSet)
            return Error("USERNAME-REQUIRED");
        if (!FSession.PasswordSet)
            return Error("PASSWORD-REQUIRED");
        NutReply error;
        const TFeedUnit* unit = Unit(FWords[1], error, false);
        if (unit == nullptr)
            return error;
        // Both compared every time, so a wrong user and a wrong password take the same path.
        const bool userOk = SameSecret(FSession.User, FFacts.User);
        const bool passwordOk = SameSecret(FSession.Password, FFacts.Password);
        // With no configured user, anyone who has given both a user and a password logs in.
        if (!FFacts.User.empty() && !(userOk && passwordOk))
            return Error("ACCESS-DENIED");
        // The session keeps the unit's token, not the client's word, so a name typed in another
        // case is stored as listed.
        FSession.LoggedInTo = Token(*unit);
        return Line("OK");
    }

    NutReply Set()
    {
        // SET VAR <ups> <var> <value>
        if (Count() != 5 || !Is(FWords[1], "VAR"))
            return Error("INVALID-ARGUMENT");
        NutReply error;
        // The unit need not be fresh. A known variable answers READONLY and an unknown one
        // VAR-NOT-SUPPORTED.
        const TFeedUnit* unit = Unit(FWords[2], error, false);
        if (unit == nullptr)
            return error;
        return Error(FindNutVariable(FWords[3]) != nullptr ? "READONLY" : "VAR-NOT-SUPPORTED");
    }

    const std::vector<std::string>& FWords;
    NutSession& FSession;
    const TFeedView& FView;
    const NutServerFacts& FFacts;
};

}  // namespace

NutReply BuildNutReply(const NutRequest& request, NutSession& session, const TFeedView& view,
                       const NutServerFacts& facts)
{
    // A request the parser rejected carries its error word, which is sent back after ERR.
    if (!request.Error.empty())
        return Error(request.Error);
    return TReplyBuilder(request.Words, session, view, facts).Build();
}

}  // namespace pellor
