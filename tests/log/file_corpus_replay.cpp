// Replays the committed fuzz corpora of the file readers in the ordinary build: every settings,
// equipment and log file the fuzzers once found interesting keeps loading without a crash and
// with the properties the harness checks.
#include "file_harness.h"
#include "support/corpus_replay.h"

#include <filesystem>

namespace pellor {
namespace {

TEST(FileCorpusTest, EveryFileKeepsTheReaderProperties)
{
    const std::filesystem::path corpus(PELLOR_CORPUS_DIR);
    test::ReplayCorpus(corpus / "settings", fuzz::FeedSettingsFile);
    test::ReplayCorpus(corpus / "equipment", fuzz::FeedEquipmentFile);
    test::ReplayCorpus(corpus / "eventlog", fuzz::FeedEventLogFile);
    test::ReplayCorpus(corpus / "datalog", fuzz::FeedDataLogFile);
}

} // namespace
} // namespace pellor
