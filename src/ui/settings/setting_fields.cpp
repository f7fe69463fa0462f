#include "ui/settings/setting_fields.h"

#include "protocol/modbus_register_map.h"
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

// The settings field a writable register of the Modbus map lands in.
TFieldRef FieldOf(SettingsBlock& s, uint32_t reg)
{
    const ModbusRegister* row = FindModbusRegister(reg);
    if (!row || row->Access != RegisterAccess::ReadWrite)
        return {};
    if (const auto* byte = std::get_if<uint8_t SettingsBlock::*>(&row->Field))
        return {&(s.**byte)};
    if (const auto* word = std::get_if<uint16_t SettingsBlock::*>(&row->Field))
        return {nullptr, &(s.**word)};
    if (const auto* wide = std::get_if<int32_t SettingsBlock::*>(&row->Field))
        return {nullptr, nullptr, &(s.**wide)};
    return {};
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
