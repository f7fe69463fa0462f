#include "ui/settings/setting_fields.h"

#include "settings/parameter_rows.h"

namespace pellor {

namespace {

// The field of a register, as a pointer of one of the three widths the block uses.
struct TFieldRef
{
    uint8_t* Byte = nullptr;
    uint16_t* Word = nullptr;
    int32_t* Wide = nullptr;
};

TFieldRef FieldOf(SettingsBlock& s, uint32_t reg)
{
    switch (reg) {
    case 40002:
        return {&s.SysID};
    case 40004:
        return {nullptr, nullptr, &s.SetMode};
    case 40005:
        return {&s.VoltLevel};
    case 40006:
        return {&s.FreqLevel};
    case 40007:
        return {&s.ParaNum};
    case 40008:
        return {&s.RedunNum};
    case 40009:
        return {&s.BpChg};
    case 40011:
        return {&s.BpsFreq};
    case 40012:
        return {&s.BpsVMax};
    case 40013:
        return {nullptr, &s.BpsVMin};
    case 40014:
        return {nullptr, &s.OutputVFine};
    case 40015:
        return {nullptr, &s.BattNum};
    case 40017:
        return {nullptr, &s.BattGroup};
    case 40018:
        return {nullptr, &s.BattBoostV};
    case 40019:
        return {nullptr, &s.BattFloat};
    case 40020:
        return {nullptr, &s.EodV};
    case 40021:
        return {nullptr, &s.BattCap};
    case 40023:
        return {nullptr, &s.MaxChgCurr};
    case 40025:
        return {nullptr, &s.BoostLast};
    case 40027:
        return {nullptr, &s.Reg40027};
    case 40029:
        return {&s.OptVolt};
    case 40101:
        return {nullptr, &s.Reg40101};
    case 40102:
        return {nullptr, &s.SwitchFlags};
    case 40103:
        return {nullptr, &s.Reg40103};
    case 40105:
        return {nullptr, &s.BpsFRate};
    default:
        return {};
    }
}

} // namespace

int32_t SettingField(const SettingsBlock& block, uint32_t reg)
{
    // A copy lets the one register table serve reads as well; the block is small.
    SettingsBlock copy = block;
    const TFieldRef f = FieldOf(copy, reg);
    if (f.Byte)
        return *f.Byte;
    if (f.Word)
        return *f.Word;
    if (f.Wide)
        return *f.Wide;
    return 0;
}

void StoreSettingField(SettingsBlock& block, uint32_t reg, uint16_t word)
{
    const TFieldRef f = FieldOf(block, reg);
    if (f.Byte)
        *f.Byte = static_cast<uint8_t>(word & 0xFF);
    else if (f.Word)
        *f.Word = word;
    else if (f.Wide)
        *f.Wide = static_cast<int16_t>(word);
}

void CopySettableFields(const SettingsBlock& from, SettingsBlock& to)
{
    SettingsBlock source = from;
    for (const TParameterRow& row : ParameterRows()) {
        if (row.Register == 40105)
            continue;
        const TFieldRef src = FieldOf(source, row.Register);
        const TFieldRef dst = FieldOf(to, row.Register);
        if (src.Byte)
            *dst.Byte = *src.Byte;
        else if (src.Word)
            *dst.Word = *src.Word;
        else if (src.Wide)
            *dst.Wide = *src.Wide;
    }
    to.Reg40027 = from.Reg40027;
}

TDeviceContext ContextOf(const SettingsBlock& block, const std::string& model)
{
    TDeviceContext c;
    c.Model = model;
    c.VoltLevel = block.VoltLevel;
    c.BattCap = block.BattCap;
    c.BattGroup = block.BattGroup;
    c.ParaNum = block.ParaNum;
    return c;
}

} // namespace pellor
