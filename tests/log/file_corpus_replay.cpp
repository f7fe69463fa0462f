// Replays the committed fuzz corpora of the file readers in the ordinary build: every settings,
// equipment and log file the fuzzers once found interesting keeps loading without a crash and
// with the properties the harness checks.
#include "file_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pellor {
namespace {

namespace fs = std::filesystem;

struct CorpusCase
{
    const char* Folder;
    std::string (*Feed)(const uint8_t*, size_t);
};

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileCorpusTest, EveryFileKeepsTheReaderProperties)
{
    const CorpusCase cases[] = {
        {"settings", fuzz::FeedSettingsFile},
        {"equipment", fuzz::FeedEquipmentFile},
        {"eventlog", fuzz::FeedEventLogFile},
        {"datalog", fuzz::FeedDataLogFile},
    };
    for (const CorpusCase& c : cases) {
        const fs::path folder = fs::path(PELLOR_CORPUS_DIR) / c.Folder;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        EXPECT_FALSE(files.empty()) << "no corpus in " << folder;
        for (const fs::path& file : files) {
            const std::vector<uint8_t> input = ReadFile(file);
            EXPECT_EQ(c.Feed(input.data(), input.size()), "") << file;
        }
    }
}

}  // namespace
}  // namespace pellor
