/*
 * Tests the NUT network protocol server made of ParseNutLine, which splits a client line into
 * words or reports an error, and BuildNutReply, which answers one parsed request from the FeedBus
 * view. A NutSession carries the username, password and login from call to call, so the tests that
 * log in send their lines in order on one session. NutServerFacts supplies the version line, the
 * configured credentials and the client list used by NUMLOGINS and LIST CLIENT. The tests cover
 * each command's reply, unit names in any case, stale data, line length, escaping, login rules, a
 * randomized search for bad output, the parser and the variable table.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "feeds/feed_fixture.h"
#include "feeds/nut_reply.h"
#include "feeds/nut_variables.h"
#include "platform/version.h"

namespace pellor {
namespace {

using Lines = std::vector<std::string>;

// One request line and the complete list of lines expected back, in order.
struct ReplyCase
{
    const char* Request;
    Lines Reply;
};

NutSession Session()
{
    NutSession session;
    session.Address = "127.0.0.1";
    return session;
}

class NutReplies : public ::testing::Test
{
protected:
    // Parses and answers one line on the fixture's session, so a username or login set by one call
    // is seen by the next; the reply's Close flag is not returned.
    Lines Ask(const std::string& line)
    {
        const NutReply reply = BuildNutReply(ParseNutLine(line), session, bus.View, facts);
        return reply.Lines;
    }

    test::FeedBus bus;
    NutSession session = Session();
    // Two clients are logged in to com1-002, one over IPv4 and one over IPv6, which NUMLOGINS and
    // LIST CLIENT report; with the user and password left empty, LOGIN succeeds after the USERNAME
    // and PASSWORD these tests send.
    NutServerFacts facts{"Pellor 5000 Monitor 1.2.3", "", "", {{"com1-002", "127.0.0.1"}, {"com1-002", "::1"}}};
};

TEST_F(NutReplies, ReadOnlyQueriesAnswerAsTheProtocolSays)
{
    // Values traced from the fixture: ups.load is the highest phase load, 37 of 35, 36 and 37, and
    // battery.runtime is the backup time of 45 times 60, 2700 seconds. ups.alarm exists only while
    // alarms are active, so unit 1 answers VAR-NOT-SUPPORTED. Unit 3 answers DATA-STALE for values
    // and lists, yet its description is still served, and commands that would change or shut down
    // a unit are refused.
    const std::vector<ReplyCase> cases{
        {"LIST UPS",
         {"BEGIN LIST UPS", "UPS com1-001 \"Server room A\"", "UPS com1-002 \"" + test::kMachineRoomUtf8 + "\"",
          "UPS com1-003 \"Hall\"", "END LIST UPS"}},
        {"GET VAR com1-001 ups.status", {"VAR com1-001 ups.status \"OL CHRG\""}},
        {"GET VAR com1-002 ups.status", {"VAR com1-002 ups.status \"OB LB DISCHRG ALARM\""}},
        {"GET VAR com1-002 ups.alarm", {"VAR com1-002 ups.alarm \"104-01 BAT Low Pre-warning\""}},
        {"GET VAR com1-001 ups.alarm", {"ERR VAR-NOT-SUPPORTED"}},
        {"GET VAR com1-001 ups.load", {"VAR com1-001 ups.load \"37\""}},
        {"GET VAR com1-001 input.L2-N.voltage", {"VAR com1-001 input.L2-N.voltage \"230.1\""}},
        {"GET VAR com1-001 input.L3.current", {"VAR com1-001 input.L3.current \"16.3\""}},
        {"GET VAR com1-001 output.L1.power.percent", {"VAR com1-001 output.L1.power.percent \"35\""}},
        {"GET VAR com1-001 battery.runtime", {"VAR com1-001 battery.runtime \"2700\""}},
        {"GET VAR com1-001 battery.temperature", {"VAR com1-001 battery.temperature \"25.3\""}},
        {"GET VAR com1-001 output.voltage.nominal", {"VAR com1-001 output.voltage.nominal \"230\""}},
        {"GET VAR com1-001 device.serial", {"VAR com1-001 device.serial \"plant-7-COM1-001\""}},
        {"GET VAR com1-001 input.frequency", {"ERR VAR-NOT-SUPPORTED"}},
        {"GET VAR com1-003 ups.status", {"ERR DATA-STALE"}},
        {"GET VAR com9-001 ups.status", {"ERR UNKNOWN-UPS"}},
        {"GET VAR com1-001", {"ERR INVALID-ARGUMENT"}},
        {"get var com1-001 battery.charge", {"VAR com1-001 battery.charge \"96\""}},
        {"GET UPSDESC com1-001", {"UPSDESC com1-001 \"Server room A\""}},
        {"GET UPSDESC com1-003", {"UPSDESC com1-003 \"Hall\""}},
        {"GET NUMLOGINS com1-002", {"NUMLOGINS com1-002 2"}},
        {"GET NUMLOGINS com1-003", {"NUMLOGINS com1-003 0"}},
        {"GET DESC com1-001 battery.runtime", {"DESC com1-001 battery.runtime \"Battery runtime (seconds)\""}},
        {"GET DESC com1-001 no.such", {"ERR VAR-NOT-SUPPORTED"}},
        {"GET DESC com1-001 \"ups.status x\"", {"ERR VAR-NOT-SUPPORTED"}},
        {"GET TYPE com1-001 battery.charge", {"TYPE com1-001 battery.charge NUMBER"}},
        {"GET TYPE com1-001 ups.status", {"TYPE com1-001 ups.status STRING:64"}},
        {"GET TYPE com1-001 no.such", {"ERR VAR-NOT-SUPPORTED"}},
        {"GET CMDDESC com1-001 load.off", {"ERR CMD-NOT-SUPPORTED"}},
        {"LIST CMD com1-001", {"BEGIN LIST CMD com1-001", "END LIST CMD com1-001"}},
        {"LIST RW com1-001", {"BEGIN LIST RW com1-001", "END LIST RW com1-001"}},
        {"LIST ENUM com1-001 ups.status", {"BEGIN LIST ENUM com1-001 ups.status", "END LIST ENUM com1-001 ups.status"}},
        {"LIST RANGE com1-001 ups.load", {"BEGIN LIST RANGE com1-001 ups.load", "END LIST RANGE com1-001 ups.load"}},
        {"LIST ENUM com1-001 no.such", {"ERR VAR-NOT-SUPPORTED"}},
        {"LIST CMD com1-003", {"ERR DATA-STALE"}},
        {"LIST VAR com1-003", {"ERR DATA-STALE"}},
        {"LIST VAR nobody", {"ERR UNKNOWN-UPS"}},
        {"LIST CLIENT com1-002", {"BEGIN LIST CLIENT com1-002", "CLIENT com1-002 127.0.0.1", "CLIENT com1-002 ::1",
                                  "END LIST CLIENT com1-002"}},
        {"LIST", {"ERR INVALID-ARGUMENT"}},
        {"LIST FOO com1-001", {"ERR INVALID-ARGUMENT"}},
        {"VER", {"Pellor 5000 Monitor 1.2.3"}},
        {"NETVER", {"1.3"}},
        {"PROTVER", {"1.3"}},
        {"STARTTLS", {"ERR FEATURE-NOT-CONFIGURED"}},
        {"PRIMARY com1-001", {"ERR ACCESS-DENIED"}},
        {"MASTER com1-001", {"ERR ACCESS-DENIED"}},
        {"FSD com1-001", {"ERR ACCESS-DENIED"}},
        {"SET VAR com1-001 ups.load 5", {"ERR READONLY"}},
        {"SET VAR com1-001 no.such 5", {"ERR VAR-NOT-SUPPORTED"}},
        {"INSTCMD com1-001 load.off", {"ERR CMD-NOT-SUPPORTED"}},
        {"SHUTDOWN now", {"ERR UNKNOWN-COMMAND"}},
        {"", {"ERR UNKNOWN-COMMAND"}},
        {"GET VAR \"com1-001 ups.status", {"ERR INVALID-ARGUMENT"}},
        {"GET VAR com1-001 ups.status\xC3\xA9", {"ERR INVALID-ARGUMENT"}},
    };
    // Commands are matched in any case, as "get var" shows, and a line with an unterminated quote
    // or a byte above 0x7F in a word is answered INVALID-ARGUMENT.
    for (const ReplyCase& c : cases)
        EXPECT_EQ(Ask(c.Request), c.Reply) << "request: " << c.Request;
}

TEST_F(NutReplies, UpsNamesAreTakenInAnyCaseAndAnsweredAsListed)
{
    // Unit names are matched regardless of case, but replies name the unit as listed; "COM1-0001"
    // still fails, so the extra leading zero is not ignored.
    const std::vector<ReplyCase> cases{
        {"GET VAR COM1-001 ups.load", {"VAR com1-001 ups.load \"37\""}},
        {"GET TYPE Com1-001 ups.status", {"TYPE com1-001 ups.status STRING:64"}},
        {"GET DESC cOM1-001 ups.load", {"DESC com1-001 ups.load \"Load on UPS (percent of full, highest phase)\""}},
        {"GET UPSDESC COM1-002", {"UPSDESC com1-002 \"" + test::kMachineRoomUtf8 + "\""}},
        {"GET NUMLOGINS COM1-002", {"NUMLOGINS com1-002 2"}},
        {"GET VAR COM1-003 ups.status", {"ERR DATA-STALE"}},
        {"GET VAR COM1-0001 ups.status", {"ERR UNKNOWN-UPS"}},
        // Clients wait for BEGIN and END as they asked; the lines between name the unit as listed.
        {"LIST CLIENT COM1-002", {"BEGIN LIST CLIENT COM1-002", "CLIENT com1-002 127.0.0.1", "CLIENT com1-002 ::1",
                                  "END LIST CLIENT COM1-002"}},
        {"LIST CMD COM1-001", {"BEGIN LIST CMD COM1-001", "END LIST CMD COM1-001"}},
        {"SET VAR COM1-001 ups.load 5", {"ERR READONLY"}},
    };
    for (const ReplyCase& c : cases)
        EXPECT_EQ(Ask(c.Request), c.Reply) << "request: " << c.Request;

    // LIST VAR follows the same rule: BEGIN and END repeat the name as it was sent, and the VAR
    // lines use the listed name.
    const Lines vars = Ask("LIST VAR Com1-002");
    EXPECT_EQ(vars.front(), "BEGIN LIST VAR Com1-002");
    EXPECT_EQ(vars.at(1), "VAR com1-002 device.type \"ups\"");
    EXPECT_EQ(vars.back(), "END LIST VAR Com1-002");

    // Username and password are set first because LOGIN refuses without them.
    Ask("USERNAME u");
    Ask("PASSWORD p");
    EXPECT_EQ(Ask("LOGIN COM1-003"), Lines{"OK"});
    EXPECT_EQ(session.LoggedInTo, "com1-003") << "logins are counted under the listed name";
}

TEST_F(NutReplies, ListVarGivesEveryVariableTheUnitHasInTableOrder)
{
    const Lines lines = Ask("LIST VAR com1-002");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "BEGIN LIST VAR com1-002");
    EXPECT_EQ(lines.back(), "END LIST VAR com1-002");
    // Worked values: output.L1.power is voltage times current, 230.0 times 14.0 = 3220, and L2 is
    // 229.9 times 14.4 = 3310.56, rounded to 3311. output.current is the mean of 14.0, 14.4 and
    // 14.8, which is 14.4. Voltages keep one decimal, so unit 2's input voltages of 0 show as
    // "0.0".
    const std::vector<std::string> expected{
        "VAR com1-002 device.type \"ups\"",
        "VAR com1-002 device.mfr \"Pellor\"",
        "VAR com1-002 device.model \"Pellor three-phase UPS\"",
        "VAR com1-002 device.serial \"plant-7-COM1-002\"",
        "VAR com1-002 device.description \"" + test::kMachineRoomUtf8 + "\"",
        "VAR com1-002 ups.mfr \"Pellor\"",
        "VAR com1-002 ups.model \"Pellor three-phase UPS\"",
        "VAR com1-002 driver.name \"pellor5000\"",
        "VAR com1-002 driver.version \"" + GetVersionString("FileVersion") + "\"",
        "VAR com1-002 ups.status \"OB LB DISCHRG ALARM\"",
        "VAR com1-002 ups.alarm \"104-01 BAT Low Pre-warning\"",
        "VAR com1-002 ups.load \"37\"",
        "VAR com1-002 input.phases \"3\"",
        "VAR com1-002 input.L1-N.voltage \"0.0\"",
        "VAR com1-002 input.L2-N.voltage \"0.0\"",
        "VAR com1-002 input.L3-N.voltage \"0.0\"",
        "VAR com1-002 input.voltage \"0.0\"",
        "VAR com1-002 input.L1.current \"15.5\"",
        "VAR com1-002 input.L2.current \"15.9\"",
        "VAR com1-002 input.L3.current \"16.3\"",
        "VAR com1-002 input.voltage.nominal \"230\"",
        "VAR com1-002 output.phases \"3\"",
        "VAR com1-002 output.L1-N.voltage \"230.0\"",
        "VAR com1-002 output.L2-N.voltage \"229.9\"",
        "VAR com1-002 output.L3-N.voltage \"230.2\"",
        "VAR com1-002 output.voltage \"230.0\"",
        "VAR com1-002 output.L1.current \"14.0\"",
        "VAR com1-002 output.L2.current \"14.4\"",
        "VAR com1-002 output.L3.current \"14.8\"",
        "VAR com1-002 output.current \"14.4\"",
        "VAR com1-002 output.L1.power \"3220\"",
        "VAR com1-002 output.L2.power \"3311\"",
        "VAR com1-002 output.L3.power \"3407\"",
        "VAR com1-002 output.L1.power.percent \"35\"",
        "VAR com1-002 output.L2.power.percent \"36\"",
        "VAR com1-002 output.L3.power.percent \"37\"",
        "VAR com1-002 output.frequency \"50.0\"",
        "VAR com1-002 output.voltage.nominal \"230\"",
        "VAR com1-002 output.frequency.nominal \"50\"",
        "VAR com1-002 battery.voltage \"544.0\"",
        "VAR com1-002 battery.current \"42.6\"",
        "VAR com1-002 battery.charge \"12\"",
        "VAR com1-002 battery.runtime \"300\"",
        "VAR com1-002 battery.temperature \"25.3\"",
        "VAR com1-002 battery.charger.status \"discharging\"",
    };
    // With the BEGIN and END lines removed, the VAR lines must match the table order exactly, with
    // none added or missing.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - 1), expected);
}

TEST_F(NutReplies, ABatteryTestIsOnLineWithItsTestInProgress)
{
    // In the fixture's mode 4, unit 1 has no test result at all.
    EXPECT_EQ(Ask("GET VAR com1-001 ups.test.result"), Lines{"ERR VAR-NOT-SUPPORTED"});
    // Mode 6 with input supply 2 is reported as on line and discharging, not as on battery, and
    // only then does ups.test.result appear.
    bus.Online.Mode = 6;
    bus.Online.InputSupply = 2;
    EXPECT_EQ(Ask("GET VAR com1-001 ups.status"), Lines{"VAR com1-001 ups.status \"OL DISCHRG\""});
    EXPECT_EQ(Ask("GET VAR com1-001 ups.test.result"), Lines{"VAR com1-001 ups.test.result \"In progress\""});
}

TEST_F(NutReplies, NominalValuesOnlyWhereTheCodecReadsSettings)
{
    bus.View.Protocol = 0;   // YD/T 1363 reads no holding registers
    // Nominal values come from the unit's settings, so this answer is refused even though the
    // fixture's settings hold 230 and 50.
    EXPECT_EQ(Ask("GET VAR com1-001 output.voltage.nominal"), Lines{"ERR VAR-NOT-SUPPORTED"});
    bus.View.Protocol = 3;
    // A frequency level of 0 is taken as unknown, so the variable is refused rather than served as
    // 0.
    bus.Online.Settings.FreqLevel = 0;   // not read yet
    EXPECT_EQ(Ask("GET VAR com1-001 output.frequency.nominal"), Lines{"ERR VAR-NOT-SUPPORTED"});
}

TEST_F(NutReplies, EveryUnitIsStaleWhileThePortIsClosedOrBeforeItsStatusIsDecoded)
{
    // A unit whose status is not yet decoded is stale even though its link is good.
    bus.View.Units[0].Decoded = false;
    EXPECT_EQ(Ask("GET VAR com1-001 ups.status"), Lines{"ERR DATA-STALE"});
    // Closing the port makes unit 2 stale too, although its own record is unchanged.
    bus.View.PortOpen = false;
    EXPECT_EQ(Ask("GET VAR com1-002 ups.status"), Lines{"ERR DATA-STALE"});
    // Five lines: BEGIN, one line for each of the three units, and END.
    EXPECT_EQ(Ask("LIST UPS").size(), 5u) << "the list stays, so clients keep their names";
}

// A unit that let a request go unanswered is stale at once, long before its link counts as lost,
// and fresh again with its next reply.
TEST_F(NutReplies, AUnitIsStaleFromItsFirstUnansweredRequestUntilItAnswers)
{
    // Unit 1's link is still good, so the staleness comes only from the unanswered request, and it
    // does not spread to unit 2.
    bus.View.Units[0].Unanswered = true;
    ASSERT_NE(bus.View.Units[0].LinkState, kLinkLost);
    EXPECT_EQ(Ask("GET VAR com1-001 ups.status"), Lines{"ERR DATA-STALE"});
    // rfind at position 0 checks that the line starts with the VAR prefix without pinning the
    // value.
    EXPECT_EQ(Ask("GET VAR com1-002 ups.status").at(0).rfind("VAR com1-002 ups.status", 0), 0u);
    bus.View.Units[0].Unanswered = false;
    EXPECT_EQ(Ask("GET VAR com1-001 ups.status").at(0).rfind("VAR com1-001 ups.status", 0), 0u);
}

TEST_F(NutReplies, EveryReplyLineFitsTheClientsLineBufferEvenWithEveryAlarmSet)
{
    // Clients read a line into 512 bytes; eighty long alarm names must not overflow it.
    for (int i = 0; i < kMaxAlarms; ++i)
        bus.OnBattery.AlarmList[static_cast<size_t>(i)] = {i % 2 == 0 ? 327 : 289, 15};   // "Par.cable abnormal"
    bus.OnBattery.AlarmCount = kMaxAlarms;
    // A 40-character name lengthens the LIST UPS line and the description variable.
    bus.View.Units[1].Name = std::string(40, 'N');
    for (const char* request : {"LIST VAR com1-002", "GET VAR com1-002 ups.alarm", "LIST UPS"})
        for (const std::string& line : Ask(request))
            EXPECT_LT(line.size(), 512u) << line;
    // The alarm value lists alarms in stored order for as long as they fit and then ends with "
    // more".
    const std::string alarms = Ask("GET VAR com1-002 ups.alarm").at(0);
    EXPECT_EQ(alarms.rfind("VAR com1-002 ups.alarm \"147-0F Par.cable abnormal, 121-0F INV Par.cable abnormal, ", 0), 0u)
        << alarms;
    EXPECT_NE(alarms.find(" more\""), std::string::npos) << alarms;
}

TEST_F(NutReplies, ValuesWithQuotesAndBackslashesAreEscaped)
{
    // The name holds both quotes and a backslash, and each is escaped with a backslash in the
    // reply.
    bus.View.Units[0].Name = "Rack \"B\" \\ 2";
    EXPECT_EQ(Ask("GET UPSDESC com1-001"), Lines{"UPSDESC com1-001 \"Rack \\\"B\\\" \\\\ 2\""});
    // A quoted unit name in a request is unquoted before it is looked up.
    EXPECT_EQ(Ask("GET VAR \"com1-001\" ups.load"), Lines{"VAR com1-001 ups.load \"37\""});
}

TEST_F(NutReplies, LoginNeedsUsernameAndPasswordFirstAndHappensOnce)
{
    // LOGIN needs USERNAME first and then PASSWORD; each may be set only once per session, and a
    // second LOGIN is refused.
    EXPECT_EQ(Ask("LOGIN com1-001"), Lines{"ERR USERNAME-REQUIRED"});
    EXPECT_EQ(Ask("USERNAME monitor"), Lines{"OK"});
    EXPECT_EQ(Ask("USERNAME other"), Lines{"ERR ALREADY-SET-USERNAME"});
    EXPECT_EQ(Ask("LOGIN com1-001"), Lines{"ERR PASSWORD-REQUIRED"});
    EXPECT_EQ(Ask("PASSWORD secret"), Lines{"OK"});
    EXPECT_EQ(Ask("PASSWORD again"), Lines{"ERR ALREADY-SET-PASSWORD"});
    EXPECT_EQ(Ask("LOGIN nobody"), Lines{"ERR UNKNOWN-UPS"});
    // LOGIN checks that the unit exists but not that its data is fresh, and it records the unit's
    // name in the session.
    EXPECT_EQ(Ask("LOGIN com1-003"), Lines{"OK"}) << "a stale unit can still be logged in to";
    EXPECT_EQ(session.LoggedInTo, "com1-003");
    EXPECT_EQ(Ask("LOGIN com1-001"), Lines{"ERR ALREADY-LOGGED-IN"});
    // BuildNutReply is called directly so that Close can be checked; it is set together with the
    // goodbye line.
    const NutReply bye = BuildNutReply(ParseNutLine("LOGOUT"), session, bus.View, facts);
    EXPECT_EQ(bye.Lines, Lines{"OK Goodbye"});
    EXPECT_TRUE(bye.Close);
}

TEST_F(NutReplies, ConfiguredCredentialsMustMatchBoth)
{
    // With a user and password configured, both must match exactly: one character short or long
    // fails, and so do empty strings.
    facts.User = "monuser";
    facts.Password = "pass";
    struct Try
    {
        const char* User;
        const char* Password;
        const char* Reply;
    };
    for (const Try& t : {Try{"monuser", "pass", "OK"}, Try{"monuser", "pas", "ERR ACCESS-DENIED"},
                         Try{"monuser", "passs", "ERR ACCESS-DENIED"}, Try{"other", "pass", "ERR ACCESS-DENIED"},
                         Try{"", "", "ERR ACCESS-DENIED"}}) {
        // Each try starts from a fresh session, because a username or password can be set only
        // once.
        session = Session();
        // Values are quoted so that empty strings reach the server as empty words rather than
        // missing ones.
        Ask(std::string("USERNAME \"") + t.User + "\"");
        Ask(std::string("PASSWORD \"") + t.Password + "\"");
        EXPECT_EQ(Ask("LOGIN com1-001"), Lines{t.Reply}) << t.User << "/" << t.Password;
    }
}

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(const std::string& text)
{
    // Reads one sequence per step: the lead byte gives the length, each continuation byte adds six
    // bits, and the decoded value is checked against the range allowed for that length.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Leads 0xC0, 0xC1 and anything above 0xF4 get length 0 and fail, as do stray continuation
        // bytes 0x80 to 0xBF.
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                     : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                                                    : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest value each length may carry; for example E0 80 80 decodes to 0, below 0x800,
        // and is refused as overlong.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

TEST_F(NutReplies, AnyLineFromTheNetworkGetsPrintableUtf8LinesBack)
{
    // Lines a client can send, made of the protocol's words, names, quotes, escapes and stray
    // bytes: every reply line must be well-formed UTF-8 without control characters (names are
    // served in UTF-8), unbroken and short enough for clients.
    bus.View.Units[0].Name = "\xB7\xBF\x22\x5C";   // 房 then a quote and a backslash, escaped in replies
    // Protocol words, unit names in several cases, quotes, backslashes, whitespace, a control
    // byte, a high byte and an empty piece that adds at most a space.
    const std::vector<std::string> pieces{"GET", "LIST", "VAR", "UPS", "TYPE", "DESC", "UPSDESC", "NUMLOGINS",
                                          "CLIENT", "ENUM", "RANGE", "CMD", "RW", "LOGIN", "LOGOUT", "USERNAME",
                                          "PASSWORD", "SET", "FSD", "com1-001", "com1-002", "COM1-003", "ups.status",
                                          "ups.alarm", "\"", "\\", " ", "\t", "\xff", "\x01", "x", ""};
    // A fixed seed makes every run send the same 20000 lines, so a failure can be reproduced.
    std::mt19937 random(22);
    for (int round = 0; round < 20000; ++round) {
        // The session is renewed every 50 lines so that random USERNAME, PASSWORD and LOGIN lines
        // do not stay in effect for the rest of the run.
        if (round % 50 == 0)
            session = Session();
        std::string line;
        // Zero to six pieces; about a third get no space after them, so words also run together.
        const int words = static_cast<int>(random() % 7);
        for (int w = 0; w < words; ++w)
            line += pieces[random() % pieces.size()] + (random() % 3 == 0 ? "" : " ");
        const NutReply reply = BuildNutReply(ParseNutLine(line), session, bus.View, facts);
        // Even an empty line must get at least one line back, so no request is left unanswered.
        ASSERT_FALSE(reply.Lines.empty()) << line;
        for (const std::string& out : reply.Lines) {
            ASSERT_LT(out.size(), 512u) << line;
            ASSERT_TRUE(IsUtf8(out)) << out << " for: " << line;
            // Every byte must be printable or part of a multi-byte UTF-8 character; tabs, CR and
            // LF are refused as well.
            for (char c : out)
                ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                    << "byte " << int(static_cast<unsigned char>(c)) << " for: " << line;
        }
    }
}

TEST(NutRequestParser, SplitsWordsQuotesAndEscapes)
{
    struct ParseCase
    {
        const char* Line;
        std::vector<std::string> Words;
        const char* Error;
    };
    // Any whitespace separates words and a trailing carriage return is dropped; quotes keep spaces
    // inside a word, and a backslash outside quotes takes the next character as it is. An open
    // quote, a trailing backslash or a control byte make the line invalid, and a blank line is an
    // unknown command.
    const std::vector<ParseCase> cases{
        {"GET VAR ups ups.status", {"GET", "VAR", "ups", "ups.status"}, ""},
        {"  LIST   UPS  ", {"LIST", "UPS"}, ""},
        {"LIST\tUPS", {"LIST", "UPS"}, ""},
        {"LIST UPS\r", {"LIST", "UPS"}, ""},
        {"PASSWORD \"two words\"", {"PASSWORD", "two words"}, ""},
        {"PASSWORD \"\"", {"PASSWORD", ""}, ""},
        {"PASSWORD a\\\"b\\\\c", {"PASSWORD", "a\"b\\c"}, ""},
        {"PASSWORD \"open", {}, "INVALID-ARGUMENT"},
        {"PASSWORD end\\", {}, "INVALID-ARGUMENT"},
        {"LIST\x01UPS", {}, "INVALID-ARGUMENT"},
        {"   ", {}, "UNKNOWN-COMMAND"},
    };
    for (const ParseCase& c : cases) {
        const NutRequest req = ParseNutLine(c.Line);
        EXPECT_EQ(req.Error, c.Error) << c.Line;
        // Words are compared only when parsing succeeds, so the error cases leave Words unchecked.
        if (req.Error.empty()) {
            EXPECT_EQ(req.Words, c.Words) << c.Line;
        }
    }
}

TEST(NutVariableTable, NamesAreUniqueAsciiAndDescribed)
{
    std::set<std::string> names;
    // Every name must be new, and every description must be non-empty and made only of printable
    // ASCII.
    for (const NutVariable& v : NutVariableTable()) {
        EXPECT_TRUE(names.insert(v.Name).second) << v.Name;
        EXPECT_NE(std::string(v.Description), "") << v.Name;
        for (const char* p = v.Description; *p != '\0'; ++p)
            EXPECT_TRUE(*p >= 0x20 && *p <= 0x7E) << v.Name;
    }
    // The check is by name, matching the reply tests where GET VAR for input.frequency answers
    // VAR-NOT-SUPPORTED.
    EXPECT_EQ(names.count("input.frequency"), 0u) << "the record holds no input frequency";
}

}  // namespace
}  // namespace pellor
