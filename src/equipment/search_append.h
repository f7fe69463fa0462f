#pragma once
// The rules of the search window's append grid: moving found addresses into it, checking its
// rows, and appending them to the equipment list. The grid's rows are its cells as typed; the
// heading and the trailing empty row are the window's business, not part of these rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "equipment/equipment_list.h"

namespace pellor {

struct AppendRow
{
    std::string address; // as typed; a bus address only when it reads as 1 to 252
    std::string name;    // UTF-8, as typed

    bool operator==(const AppendRow&) const = default;
};

// A row whose two cells hold nothing but blanks stands for no unit and is passed over.
bool IsBlankRow(const AppendRow& row);

// The cell as a bus address: decimal digits, blanks around them allowed, 1 to 252.
std::optional<uint8_t> ParseBusAddress(std::string_view cell);

enum class MoveResult { Moved, AlreadyListed, AlreadyInGrid };

// Move one: a found address goes into a new row (address and name both the number) unless it is
// listed already or some row holds it.
MoveResult MoveFoundAddress(const TEquipmentList& list, std::vector<AppendRow>& rows, uint8_t address);

// Move all: the grid starts over with one row for every found address not listed yet, in the
// found list's order; listed ones are passed over without a word.
std::vector<AppendRow> MoveAllFound(const TEquipmentList& list, const std::vector<uint8_t>& found);

enum class AppendProblem {
    None,
    NothingToAppend, // no row stands for a unit
    MissingName,     // a row has an address but no name
    BadAddress,      // an address cell that is not a number from 1 to 252
    AlreadyListed,   // the address belongs to a listed unit
    EnteredTwice,    // an earlier row holds the same address
};

struct AppendCheck
{
    AppendProblem problem = AppendProblem::None;
    int row = -1; // index into the rows of the first offending row; -1 with None or NothingToAppend
};

// Every row is checked before anything is appended, so a refused grid leaves the list untouched.
AppendCheck CheckAppendRows(const TEquipmentList& list, const std::vector<AppendRow>& rows);

struct AppendOutcome
{
    int appended = 0;
    int notAppended = 0; // rows the full list (252 units) could not take
};

// Appends the rows that passed CheckAppendRows, in order, names as the dialogs store them
// (GBK, cut on a whole character at 40 bytes, 0x0D-padded). The caller rebuilds and saves.
AppendOutcome AppendRows(TEquipmentList& list, const std::vector<AppendRow>& rows);

} // namespace pellor
