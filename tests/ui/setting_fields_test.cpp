#include "ui/settings/setting_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/parameter_rows.h"

namespace pellor {
namespace {

// The registers the setting dialog reads and writes: every parameter row's, and 40027.
std::vector<uint32_t> DialogRegisters()
{
    std::vector<uint32_t> regs;
    for (const TParameterRow& row : ParameterRows())
        regs.push_back(row.Register);
    regs.push_back(40027);
    return regs;
}

TEST(SettingFields, EveryDialogRegisterHasAFieldOfItsOwn)
{
    // A register without a field, or two registers sharing one, would show or send the wrong value.
    const std::vector<uint32_t> regs = DialogRegisters();
    for (uint32_t reg : regs) {
        SettingsBlock block;
        StoreSettingField(block, reg, 0x0042);
        EXPECT_EQ(SettingField(block, reg), 0x42) << reg;
        for (uint32_t other : regs) {
            if (other != reg) {
                EXPECT_EQ(SettingField(block, other), SettingField(SettingsBlock{}, other))
                    << "storing " << reg << " changed " << other;
            }
        }
    }
}

TEST(SettingFields, WordIsStoredAtTheFieldsWidth)
{
    struct Case
    {
        uint32_t reg;
        uint16_t word;
        int32_t read;
    };
    const Case cases[] = {
        {40002, 0x1234, 0x34},   // byte field: the low 8 bits
        {40004, 0xFFFE, -2},     // SetMode: a signed 16-bit number
        {40013, 0xBEEF, 0xBEEF}, // word field: the word as it is
        {40023, 125, 125},       // kept in the block's own unit, not scaled
        {40010, 7, 0},           // no field
        {40028, 7, 0},           // read back by the cycle, never written
    };
    for (const Case& c : cases) {
        SettingsBlock block;
        StoreSettingField(block, c.reg, c.word);
        EXPECT_EQ(SettingField(block, c.reg), c.read) << c.reg;
    }
}

TEST(SettingFields, RowClickCopiesTheSettableFieldsBut40105)
{
    SettingsBlock from;
    for (uint32_t reg : DialogRegisters())
        StoreSettingField(from, reg, 9);
    SettingsBlock to;
    CopySettableFields(from, to);
    for (uint32_t reg : DialogRegisters())
        EXPECT_EQ(SettingField(to, reg), reg == 40105 ? SettingField(SettingsBlock{}, reg) : 9) << reg;
}

} // namespace
} // namespace pellor
