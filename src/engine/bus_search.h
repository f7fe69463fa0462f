#pragma once
// The bus search without its window: the range, the address probed last, the addresses that
// answered and how the last search ended. The poll engine calls it through TSearchHooks while
// SearchMode is set; the search window shows what it holds.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/search_hooks.h"

namespace pellor {

// What the window shows where the progress bar stood once no search runs.
enum class SearchOutcome {
    Blank,     // a search was started (and stopped by hand, if it is over)
    Completed, // the last search ran past the end of its range
};

class TBusSearch : public TSearchHooks
{
public:
    // Sets SearchMode; the range is fixed for the whole run. first must not exceed last.
    void Start(uint8_t first, uint8_t last);
    // Clears SearchMode; a reply to the last probe that arrives later is not recorded.
    void Stop();
    bool Running() const;

    uint8_t NextSearchAddress() override;
    void ReportFoundAddress(uint8_t address) override;

    uint8_t First() const { return FFirst; }
    uint8_t Last() const { return FLast; }
    // The address probed last (first - 1 before the first probe).
    uint8_t FSearchAddr = 0;
    // The addresses that answered, ascending, each once.
    const std::vector<uint8_t>& Found() const { return FFound; }
    SearchOutcome Outcome() const { return FOutcome; }

    // Runs after every change of the above, so a window can follow the search.
    std::function<void()> OnChange;

private:
    void Changed();

    uint8_t FFirst = 1;
    uint8_t FLast = 1;
    std::vector<uint8_t> FFound;
    SearchOutcome FOutcome = SearchOutcome::Blank;
};

} // namespace pellor
