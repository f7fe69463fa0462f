// The Grafana dashboard and the Prometheus alerts in dist/ against the metrics endpoint: every
// metric their queries read must be one the endpoint serves, or a panel stays empty and an alert
// never fires, without a word from either program.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "feeds/feed_fixture.h"
#include "feeds/metrics_text.h"

namespace pellor {
namespace {

const std::string kSource = PELLOR_SOURCE_DIR;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The families the endpoint serves, from the exposition of a bus with units in every state.
std::set<std::string> ServedFamilies()
{
    test::FeedBus bus;
    std::set<std::string> families;
    std::istringstream in(BuildMetricsText(bus.View));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# HELP ", 0) == 0)
            families.insert(line.substr(7, line.find(' ', 7) - 7));
    return families;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':';
}

// The metric names a PromQL expression reads: its identifiers without functions (followed by
// '('), aggregations, keywords, label names (inside braces and in the lists after
// by, without, on, ignoring, group_left and group_right), strings, ranges, numbers and Grafana's
// $variables.
std::set<std::string> MetricNames(const std::string& expr)
{
    std::string plain;
    char quote = 0;
    int braces = 0;
    int brackets = 0;
    for (size_t i = 0; i < expr.size(); ++i) {
        const char c = expr[i];
        if (quote != 0) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'' || c == '`')
            quote = c;
        else if (c == '{' || c == '}')
            braces += c == '{' ? 1 : -1;
        else if (c == '[' || c == ']')
            brackets += c == '[' ? 1 : -1;
        else if (braces == 0 && brackets == 0)
            plain += c;
    }
    const std::set<std::string> grouping{"by", "without", "on", "ignoring", "group_left", "group_right"};
    // The aggregations too: "sum by (ups) (x)" puts its grouping before the parenthesis.
    const std::set<std::string> keywords{"and",    "or",     "unless", "offset", "bool",  "inf",
                                         "nan",    "sum",    "min",    "max",    "avg",   "group",
                                         "stddev", "stdvar", "count",  "count_values", "bottomk",
                                         "topk",   "quantile"};
    std::set<std::string> names;
    for (size_t i = 0; i < plain.size();) {
        const char c = plain[i];
        if (c == '$' || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
            // A variable, a number or a duration.
            for (++i; i < plain.size() && (IsNameChar(plain[i]) || plain[i] == '.'); ++i) {
            }
            continue;
        }
        if (!IsNameChar(c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < plain.size() && IsNameChar(plain[end]))
            ++end;
        const std::string word = plain.substr(i, end - i);
        size_t next = end;
        while (next < plain.size() && std::isspace(static_cast<unsigned char>(plain[next])) != 0)
            ++next;
        const bool call = next < plain.size() && plain[next] == '(';
        i = end;
        if (grouping.count(word) != 0) {
            if (call)
                i = plain.find(')', next) == std::string::npos ? plain.size() : plain.find(')', next) + 1;
            continue;
        }
        if (!call && keywords.count(word) == 0)
            names.insert(word);
    }
    return names;
}

TEST(PromQlMetricNames, FindsMetricsAndNothingElse)
{
    struct Case
    {
        std::string Expr;
        std::set<std::string> Names;
    };
    const std::vector<Case> cases{
        {"pellor_ups_up{ups=~\"$ups\"}", {"pellor_ups_up"}},
        {"rate(a_total{ups=~\"$ups\"}[$__rate_interval]) / rate(b_total[5m])", {"a_total", "b_total"}},
        {"sum by (ups, phase) (x) or on (port) y == 0 unless z offset 5m", {"x", "y", "z"}},
        {"max without(phase)(x) > bool 0.5 and ignoring(status) group_left (ups) w", {"x", "w"}},
        {"last_over_time(s{status=\"O}B\"}[1d]) == 1", {"s"}},
        {"label_values(pellor_ups_up, ups)", {"pellor_ups_up", "ups"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetricNames(c.Expr), c.Names) << c.Expr;
}

// Every "expr" of the dashboard, and the metric the UPS variable lists its values from.
void CollectQueries(const QJsonValue& value, std::vector<std::string>& exprs)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectQueries(item, exprs);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "expr" && it.value().isString())
            exprs.push_back(it.value().toString().toStdString());
        else
            CollectQueries(it.value(), exprs);
    }
}

TEST(GrafanaDashboard, QueriesNameOnlyMetricsTheEndpointServes)
{
    QFile file(QString::fromStdString(kSource + "/dist/grafana/pellor5000.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    std::vector<std::string> exprs;
    CollectQueries(doc.object().value("panels"), exprs);
    ASSERT_GE(exprs.size(), 10u);

    const std::set<std::string> served = ServedFamilies();
    std::set<std::string> used;
    for (const std::string& expr : exprs) {
        const std::set<std::string> names = MetricNames(expr);
        EXPECT_FALSE(names.empty()) << "a query that reads no metric: " << expr;
        for (const std::string& name : names) {
            EXPECT_EQ(served.count(name), 1u) << name << " is not served; in: " << expr;
            used.insert(name);
        }
    }
    // The units' state, load, battery and the voltage of each phase.
    for (const char* shown : {"pellor_ups_up", "pellor_ups_status", "pellor_ups_output_load_ratio",
                              "pellor_ups_battery_charge_ratio", "pellor_ups_battery_runtime_seconds",
                              "pellor_ups_input_voltage_volts", "pellor_ups_output_voltage_volts"})
        EXPECT_EQ(used.count(shown), 1u) << shown << " is on no panel";

    for (const QJsonValue& variable : doc.object().value("templating").toObject().value("list").toArray()) {
        const QJsonObject v = variable.toObject();
        if (v.value("type").toString() != "query")
            continue;
        const std::string query = v.value("query").toObject().value("query").toString().toStdString();
        // std::regex trips a false uninitialised warning of g++ 12 under the sanitizers.
        static const QRegularExpression labelValues(QStringLiteral(R"(^label_values\((\w+), *(\w+)\)$)"));
        const QRegularExpressionMatch match = labelValues.match(QString::fromStdString(query));
        ASSERT_TRUE(match.hasMatch()) << query;
        EXPECT_EQ(served.count(match.captured(1).toStdString()), 1u) << query;
        EXPECT_EQ(match.captured(2).toStdString(), "ups") << query;
    }
}

TEST(PrometheusAlerts, RulesAndTheirTestHistoryNameOnlyMetricsTheEndpointServes)
{
    const std::set<std::string> served = ServedFamilies();
    static const QRegularExpression metric(QStringLiteral(R"(\bpellor_[a-z_]+)"));
    for (const std::string& path : {kSource + "/dist/prometheus/pellor5000-alerts.yml",
                                   kSource + "/tests/dist/pellor5000-alerts.test.yml"}) {
        const std::string text = ReadText(path);
        ASSERT_FALSE(text.empty()) << path;
        int seen = 0;
        for (const QRegularExpressionMatch& m : metric.globalMatch(QString::fromStdString(text))) {
            EXPECT_EQ(served.count(m.captured().toStdString()), 1u) << m.captured().toStdString() << " in " << path;
            ++seen;
        }
        EXPECT_GT(seen, 5) << path;
    }
}

}  // namespace
}  // namespace pellor
