/*
 * Holds the fixed table of the 24 setting rows, indexed by the position other code uses as its row
 * number (8 is battery group, 11 is EOD volt, 18 to 20 are the switch rows, 22 is operation mode).
 * Position order is the dialog's order, not register order: Parallel Amount at position 15 is
 * register 40007. Lookups hand out pointers into the constant table, which lives for the whole
 * program.
 */
#include "settings/parameter_rows.h"

#include <array>

namespace pellor {

namespace {

using K = TEditorKind;

// EOD volt (row 11) is kept in hundredths and bypass frequency rate (row 21) in tenths, which is
// how number_entry and setting_display format them. Switch rows carry an empty message, and row
// 21's message names no row.
constexpr std::array<TParameterRow, kParameterRows> kRows{{
    {{"Work Mode", "工作模式"}, 40004, K::Choice, "[Work Mode] value is invalid"},
    {{"System Voltage Level(V)", "系统电压等级(V)"}, 40005, K::Choice,
     "[System Voltage Level] value is invalid"},
    {{"System Frequency Level(Hz)", "输出频率等级(HZ)"}, 40006, K::Choice,
     "[System Frequence Level] value is invalid"},
    {{"Bypass Frequency Range(%)", "旁路频率跟踪范围(%)"}, 40011, K::Choice,
     "[Bypass Frequence Range] value is invalid"},
    {{"Bypass Volt Upper Limit(%)", "旁路电压保护范围上限(%)"}, 40012, K::Choice,
     "[Bypass Volt Upper Limit] value is invalid"},
    {{"Bypass Volt lower Limit(%)", "旁路电压保护范围下限(%)"}, 40013, K::Choice,
     "[Bypass Volt lower Limit] value is invalid"},
    {{"Invert-Volt adjustment(%)", "逆变输出电压微调(%)"}, 40014, K::Choice,
     "[Invert-Volt adjustment] value is invalid"},
    {{"Battery Number", "电池节数"}, 40015, K::Choice, "[Battery Num] value is invalid"},
    {{"Battery Group", "电池并联组数"}, 40017, K::Number, "[Battery Group] value is invalid"},
    {{"Boost upper limit Volt(V/Cell)", "均充电压上限(V/Cell)"}, 40018, K::Choice,
     "[Boost upper limit Volt] value is invalid"},
    {{"Float base Volt(V/Cell)", "浮充电压基准(V/Cell)"}, 40019, K::Choice,
     "[Float base Volt] value is invalid"},
    {{"EOD Volt(V/Cell)", "EOD电压(V/Cell)"}, 40020, K::Decimal, "[EOD Volt] value is invalid"},
    {{"Single Battery Capability(AH)", "单节电池容量(AH)"}, 40021, K::Number,
     "[Single Battery Capability] value is invalid"},
    {{"Max Charge current(A)", "最大充电电流(A)"}, 40023, K::Number, "[Max Charge current] value is invalid"},
    {{"Boost Last Time(Min)", "均充持续时间（分钟）"}, 40025, K::Number, "[Boost Last Time] value is invalid"},
    {{"Parallel Amount", "系统并机总台数"}, 40007, K::Number, "[Parallel Amount] value is invalid"},
    {{"Parallel Redundancy", "并机冗余台数"}, 40008, K::Number, "[Parallel Redundancy] value is invalid"},
    {{"Parallel ID", "并机系统ID"}, 40002, K::Number, "[Parallel ID] value is invalid"},
    {{"Staus Contro l", "状态控制位1"}, 40101, K::Switch, ""},
    {{"Staus Contro 2", "状态控制位2"}, 40102, K::Switch, ""},
    {{"Dry Contacts", "干接点控制位"}, 40103, K::Switch, ""},
    {{"Bypass Frequency Rate", "旁路频率跟踪速率"}, 40105, K::Decimal, "value is invalid"},
    {{"Operation Mode", "操作模式"}, 40029, K::Choice, "[Operation Mode] value is invalid"},
    {{"Max. BPM transfer times", "旁路切换次数"}, 40009, K::Number,
     "[Max. BPM transfer times] value is invalid"},
}};

} // namespace

std::span<const TParameterRow> ParameterRows()
{
    // The span views the constant array, so it stays valid for the program's life.
    return kRows;
}

const TParameterRow* ParameterRow(int position)
{
    // A negative or too-large position gives null rather than reading past the table, so callers
    // must check.
    if (position < 0 || position >= kParameterRows)
        return nullptr;
    return &kRows[static_cast<std::size_t>(position)];
}

const char* RowLabel(const TParameterRow& row, TLanguage language)
{
    return Pick(row.Label, language);
}

} // namespace pellor
