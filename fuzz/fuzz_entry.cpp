// libFuzzer entry point shared by every fuzz executable; each names the harness feed it drives
// in PELLOR_FUZZ_FEED.
#include "decode_harness.h"
#include "file_harness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string broken = pellor::fuzz::PELLOR_FUZZ_FEED(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
