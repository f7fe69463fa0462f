#pragma once
// Replays a committed fuzz corpus through the harness feed the fuzzer uses: every input must
// still pass, and each failure names its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pellor::test {

using TFuzzFeed = std::string (*)(const uint8_t*, size_t);

inline void ReplayCorpus(const std::filesystem::path& folder, TFuzzFeed feed)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no corpus in " << folder;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        EXPECT_EQ(feed(input.data(), input.size()), "") << file;
    }
}

} // namespace pellor::test
