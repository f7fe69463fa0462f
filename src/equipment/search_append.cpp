/*
 * Checks the rows of the append grid against the equipment list and applies them. ParseBusAddress
 * is the one reading of an address cell shared by moving, checking and appending, so a cell means
 * the same address in every step. AppendRows is meant for a grid CheckAppendRows accepted. It
 * still passes over rows without an address and counts the rows the full list cannot take.
 */
#include "equipment/search_append.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "equipment/equipment_lookup.h"
#include "platform/code_page.h"

namespace pellor {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; any other whitespace stays part of the cell.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Decimal(uint8_t address)
{
    return std::to_string(address);
}

} // namespace

bool IsBlankRow(const AppendRow& row)
{
    return Trimmed(row.address).empty() && Trimmed(row.name).empty();
}

std::optional<uint8_t> ParseBusAddress(std::string_view cell)
{
    const std::string_view digits = Trimmed(cell);
    // Every character must be a digit, so signs, inner blanks and letters all make the cell no
    // address; " 007 " trims to "007" and reads as 7.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A long run of digits overflows: that is no address either.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (value < kFirstBusAddress || value > kLastBusAddress)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

MoveResult MoveFoundAddress(const TEquipmentList& list, std::vector<AppendRow>& rows, uint8_t address)
{
    // Listed units are checked before the grid, so an address that is both listed and in a row
    // reports AlreadyListed.
    if (IsListedAddress(list, address))
        return MoveResult::AlreadyListed;
    // A cell that is no address names none: it must not block the address 1 or any other.
    for (const AppendRow& row : rows)
        if (ParseBusAddress(row.address) == address)
            return MoveResult::AlreadyInGrid;
    // The number doubles as the row's name, so the new row passes the missing-name check without
    // being edited.
    rows.push_back({Decimal(address), Decimal(address)});
    return MoveResult::Moved;
}

std::vector<AppendRow> MoveAllFound(const TEquipmentList& list, const std::vector<uint8_t>& found)
{
    std::vector<AppendRow> rows;
    for (uint8_t address : found)
        if (!IsListedAddress(list, address))
            rows.push_back({Decimal(address), Decimal(address)});
    return rows;
}

AppendCheck CheckAppendRows(const TEquipmentList& list, const std::vector<AppendRow>& rows)
{
    const auto filled = [&](int i) { return !IsBlankRow(rows[static_cast<std::size_t>(i)]); };
    const int count = static_cast<int>(rows.size());

    int filledCount = 0;
    for (int i = 0; i < count; ++i)
        filledCount += filled(i) ? 1 : 0;
    if (filledCount == 0)
        return {AppendProblem::NothingToAppend, -1};

    // Names are checked across all rows before any address, so a bad address in row 0 and a
    // missing name in row 3 report MissingName at 3. A name of blanks alone is not empty here and
    // passes.
    for (int i = 0; i < count; ++i)
        if (filled(i) && rows[static_cast<std::size_t>(i)].name.empty())
            return {AppendProblem::MissingName, i};

    std::set<uint8_t> seen;
    for (int i = 0; i < count; ++i) {
        if (!filled(i))
            continue;
        const std::optional<uint8_t> address = ParseBusAddress(rows[static_cast<std::size_t>(i)].address);
        if (!address)
            return {AppendProblem::BadAddress, i};
        if (IsListedAddress(list, *address))
            return {AppendProblem::AlreadyListed, i};
        // insert gives false for an address already seen, so of two rows with one address the
        // later one is reported.
        if (!seen.insert(*address).second)
            return {AppendProblem::EnteredTwice, i};
    }
    return {};
}

AppendOutcome AppendRows(TEquipmentList& list, const std::vector<AppendRow>& rows)
{
    AppendOutcome outcome;
    for (const AppendRow& row : rows) {
        if (IsBlankRow(row))
            continue;
        const std::optional<uint8_t> address = ParseBusAddress(row.address);
        if (!address)
            continue; // CheckAppendRows refuses such a grid; never store a made-up address
        // Rows past capacity are counted, not stored, and the loop goes on so that every leftover
        // row is counted.
        if (list.Count >= kMaxEquipment) {
            ++outcome.notAppended;
            continue;
        }
        EquipmentEntry& entry = list.Entries[list.Count];
        // The slot is reset first, so nothing of a unit that held it before survives besides the
        // address and name set here.
        entry = EquipmentEntry{};
        entry.Address = *address;
        entry.Name = MakeEquipmentName(Utf8ToGbk(row.name));
        ++list.Count;
        ++outcome.appended;
    }
    return outcome;
}

} // namespace pellor
