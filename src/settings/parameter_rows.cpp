#include "settings/parameter_rows.h"

#include <array>

namespace pellor {

namespace {

using K = TEditorKind;

constexpr std::array<TParameterRow, kParameterRows> kRows{{
    {"工作模式", "Work Mode", 40004, K::Choice, "[Work Mode] value is invalid"},
    {"系统电压等级(V)", "System Voltage Level(V)", 40005, K::Choice,
     "[System Voltage Level] value is invalid"},
    {"输出频率等级(HZ)", "System Frequency Level(Hz)", 40006, K::Choice,
     "[System Frequence Level] value is invalid"},
    {"旁路频率跟踪范围(%)", "Bypass Frequency Range(%)", 40011, K::Choice,
     "[Bypass Frequence Range] value is invalid"},
    {"旁路电压保护范围上限(%)", "Bypass Volt Upper Limit(%)", 40012, K::Choice,
     "[Bypass Volt Upper Limit] value is invalid"},
    {"旁路电压保护范围下限(%)", "Bypass Volt lower Limit(%)", 40013, K::Choice,
     "[Bypass Volt lower Limit] value is invalid"},
    {"逆变输出电压微调(%)", "Invert-Volt adjustment(%)", 40014, K::Choice,
     "[Invert-Volt adjustment] value is invalid"},
    {"电池节数", "Battery Number", 40015, K::Choice, "[Battery Num] value is invalid"},
    {"电池并联组数", "Battery Group", 40017, K::Number, "[Battery Group] value is invalid"},
    {"均充电压上限(V/Cell)", "Boost upper limit Volt(V/Cell)", 40018, K::Choice,
     "[Boost upper limit Volt] value is invalid"},
    {"浮充电压基准(V/Cell)", "Float base Volt(V/Cell)", 40019, K::Choice,
     "[Float base Volt] value is invalid"},
    {"EOD电压(V/Cell)", "EOD Volt(V/Cell)", 40020, K::Decimal, "[EOD Volt] value is invalid"},
    {"单节电池容量(AH)", "Single Battery Capability(AH)", 40021, K::Number,
     "[Single Battery Capability] value is invalid"},
    {"最大充电电流(A)", "Max Charge current(A)", 40023, K::Number, "[Max Charge current] value is invalid"},
    {"均充持续时间（分钟）", "Boost Last Time(Min)", 40025, K::Number, "[Boost Last Time] value is invalid"},
    {"系统并机总台数", "Parallel Amount", 40007, K::Number, "[Parallel Amount] value is invalid"},
    {"并机冗余台数", "Parallel Redundancy", 40008, K::Number, "[Parallel Redundancy] value is invalid"},
    {"并机系统ID", "Parallel ID", 40002, K::Number, "[Parallel ID] value is invalid"},
    {"状态控制位1", "Staus Contro l", 40101, K::Switch, ""},
    {"状态控制位2", "Staus Contro 2", 40102, K::Switch, ""},
    {"干接点控制位", "Dry Contacts", 40103, K::Switch, ""},
    {"旁路频率跟踪速率", "Bypass Frequency Rate", 40105, K::Decimal, "value is invalid"},
    {"操作模式", "Operation Mode", 40029, K::Choice, "[Operation Mode] value is invalid"},
    {"旁路切换次数", "Max. BPM transfer times", 40009, K::Number,
     "[Max. BPM transfer times] value is invalid"},
}};

} // namespace

std::span<const TParameterRow> ParameterRows()
{
    return kRows;
}

const TParameterRow* ParameterRow(int position)
{
    if (position < 0 || position >= kParameterRows)
        return nullptr;
    return &kRows[static_cast<std::size_t>(position)];
}

const char* RowLabel(const TParameterRow& row, uint8_t language)
{
    return language == 1 ? row.Chinese : row.English;
}

} // namespace pellor
