/*
 * Checks the Prometheus-style text that BuildMetricsText builds from a TFeedView, using the
 * three-unit FeedBus. The tests cover exact sample lines with their labels, conversion to base
 * units, which families remain for units that are lost, unanswered or behind a closed port, the
 * HELP and TYPE layout, and label escaping. LinesOf and Has compare whole lines, so a sample only
 * matches with its exact label order and number formatting.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "feeds/feed_fixture.h"
#include "feeds/metrics_text.h"
#include "platform/version.h"

namespace pellor {
namespace {

// Splits on newlines without keeping them; a last line with no newline after it is still returned.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& line)
{
    const auto lines = LinesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MetricsText, AUnitWithAnUnansweredRequestIsNotUp)
{
    test::FeedBus bus;
    // Only unit 1 is marked, and its link state is left as the fixture set it, so up falls to 0
    // from the unanswered request alone while unit 2 stays at 1.
    bus.View.Units[0].Unanswered = true;
    const std::string text = BuildMetricsText(bus.View);
    EXPECT_TRUE(Has(text, "pellor_ups_up{port=\"COM1\",address=\"1\",ups=\"com1-001\"} 0")) << text;
    EXPECT_TRUE(Has(text, "pellor_ups_up{port=\"COM1\",address=\"2\",ups=\"com1-002\"} 1")) << text;
}

TEST(MetricsText, ValuesInBaseUnitsWithTheUnitsLabels)
{
    test::FeedBus bus;
    const std::string text = BuildMetricsText(bus.View);
    // Each unit is labelled with the port, its address and a name made of the lower-cased port and
    // the address in three digits.
    const std::string u1 = "port=\"COM1\",address=\"1\",ups=\"com1-001\"";
    const std::string u2 = "port=\"COM1\",address=\"2\",ups=\"com1-002\"";
    const std::string u3 = "port=\"COM1\",address=\"3\",ups=\"com1-003\"";
    // Worked conversions: load 35 percent becomes ratio 0.35, capacity 12 becomes 0.12, backup
    // time 5 becomes 300 seconds, temperature 253 in tenths becomes 25.3, and unit 2's GBK name is
    // served as UTF-8. The serial joins site, port and three-digit address, the on-battery unit
    // reports OB and LB but not OL, and the lost unit still reports its counters.
    for (const std::string& line : std::vector<std::string>{
             "pellor_ups_port_open{port=\"COM1\"} 1",
             "pellor_ups_up{" + u1 + "} 1",
             "pellor_ups_up{" + u2 + "} 1",
             "pellor_ups_up{" + u3 + "} 0",
             "pellor_ups_info{" + u1 + ",description=\"Server room A\",serial=\"plant-7-COM1-001\"} 1",
             "pellor_ups_info{" + u2 + ",description=\"" + test::kMachineRoomUtf8 + "\",serial=\"plant-7-COM1-002\"} 1",
             "pellor_ups_last_reply_timestamp_seconds{" + u1 + "} 1765600000.5",
             "pellor_ups_input_voltage_volts{" + u1 + ",phase=\"L2\"} 230.1",
             "pellor_ups_input_current_amperes{" + u1 + ",phase=\"L3\"} 16.3",
             "pellor_ups_output_voltage_volts{" + u1 + ",phase=\"L1\"} 230",
             "pellor_ups_output_load_ratio{" + u1 + ",phase=\"L1\"} 0.35",
             "pellor_ups_output_frequency_hertz{" + u1 + "} 50",
             "pellor_ups_battery_voltage_volts{" + u1 + "} 544",
             "pellor_ups_battery_charge_ratio{" + u2 + "} 0.12",
             "pellor_ups_battery_runtime_seconds{" + u2 + "} 300",
             "pellor_ups_battery_temperature_celsius{" + u1 + "} 25.3",
             "pellor_ups_mode_code{" + u2 + "} 5",
             "pellor_ups_status{" + u2 + ",status=\"OB\"} 1",
             "pellor_ups_status{" + u2 + ",status=\"LB\"} 1",
             "pellor_ups_status{" + u2 + ",status=\"OL\"} 0",
             "pellor_ups_status{" + u1 + ",status=\"LB\"} 0",
             "pellor_ups_status{" + u1 + ",status=\"CHRG\"} 1",
             "pellor_ups_status{" + u1 + ",status=\"RB\"} 0",
             "pellor_build_info{version=\"" + GetVersionString("FileVersion") + "\"} 1",
             "pellor_ups_requests_total{" + u3 + "} 5000",
             "pellor_ups_replies_total{" + u3 + "} 4990",
             "pellor_ups_link_lost_total{" + u3 + "} 2",
             "pellor_ups_link_lost_total{" + u1 + "} 0",
             "pellor_ups_alarms_active{" + u2 + "} 1",
             "pellor_ups_alarm{" + u2 + ",code=\"104-01\",alarm=\"BAT Low Pre-warning\"} 1",
         })
        EXPECT_TRUE(Has(text, line)) << "missing: " << line << "\n" << text;
}

TEST(MetricsText, StaleUnitsShowOnlyTheirIdentityAndCountersAndOnlyTotalsAreCounters)
{
    test::FeedBus bus;
    const std::string text = BuildMetricsText(bus.View);
    std::map<std::string, int> helps, types;
    std::string lastFamily;
    // Walks the text in order and remembers the last TYPE line, so each sample must come after its
    // own family's TYPE line and before the next one.
    for (const std::string& line : LinesOf(text)) {
        if (line.rfind("# HELP ", 0) == 0) {
            // The family is the word after "# HELP ", up to the next space.
            ++helps[line.substr(7, line.find(' ', 7) - 7)];
            continue;
        }
        if (line.rfind("# TYPE ", 0) == 0) {
            const std::string family = line.substr(7, line.find(' ', 7) - 7);
            ++types[family];
            // Families ending in _total must be declared counters and every other family a gauge.
            const bool total = family.size() > 6 && family.substr(family.size() - 6) == "_total";
            EXPECT_EQ(line, "# TYPE " + family + (total ? " counter" : " gauge"));
            lastFamily = family;
            continue;
        }
        const std::string family = line.substr(0, line.find('{'));
        EXPECT_EQ(family, lastFamily) << "a sample outside its family: " << line;
        EXPECT_TRUE(family.rfind("pellor_ups_", 0) == 0 || family == "pellor_build_info") << line;
        // Unit 3's link is lost, so apart from its up and info lines only its counters may appear.
        if (line.find("address=\"3\"") != std::string::npos) {
            EXPECT_TRUE(family == "pellor_ups_up" || family == "pellor_ups_info" ||
                        family.substr(family.size() - 6) == "_total")
                << line;
        }
    }
    // Each counter family must be present, and every family, counter or gauge, must have exactly
    // one HELP line and one TYPE line.
    for (const char* counter : {"pellor_ups_requests_total", "pellor_ups_replies_total", "pellor_ups_link_lost_total"})
        EXPECT_EQ(types.count(counter), 1u) << counter;
    for (const auto& [family, count] : types) {
        EXPECT_EQ(count, 1) << family;
        EXPECT_EQ(helps[family], 1) << family;
    }

    // With the port closed the port_open gauge drops to 0 and measurement families such as input
    // voltage are left out for every unit.
    bus.View.PortOpen = false;
    const std::string closed = BuildMetricsText(bus.View);
    EXPECT_TRUE(Has(closed, "pellor_ups_port_open{port=\"COM1\"} 0"));
    EXPECT_EQ(closed.find("pellor_ups_input_voltage_volts{"), std::string::npos);
    EXPECT_TRUE(Has(closed, "pellor_ups_last_reply_timestamp_seconds{port=\"COM1\",address=\"1\",ups=\"com1-001\"} "
                            "1765600000.5"))
        << "the time of the last reply stays known";
}

TEST(MetricsText, LabelValuesAreEscaped)
{
    // A quote, a backslash and a newline each become a backslash followed by the quote, a second
    // backslash or the letter n.
    EXPECT_EQ(EscapeLabelValue("a\"b\\c\nd"), "a\\\"b\\\\c\\nd");
    test::FeedBus bus;
    // A unit name containing quotes must reach the description label escaped the same way.
    bus.View.Units[0].Name = "Rack \"B\"";
    EXPECT_NE(BuildMetricsText(bus.View).find("description=\"Rack \\\"B\\\"\""), std::string::npos);
}

}  // namespace
}  // namespace pellor
