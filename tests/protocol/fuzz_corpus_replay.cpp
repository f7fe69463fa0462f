// Replays the committed fuzz corpus through the codecs in the ordinary build, so that every input
// the fuzzers once found interesting keeps decoding without a crash and with the reply properties.
#include "decode_harness.h"
#include "support/corpus_replay.h"

#include <filesystem>

namespace pellor {
namespace {

TEST(FuzzCorpusTest, EveryInputKeepsTheReplyProperties)
{
    const std::filesystem::path corpus(PELLOR_CORPUS_DIR);
    test::ReplayCorpus(corpus / "ydt", fuzz::FeedYdtReply);
    test::ReplayCorpus(corpus / "ziruvo", fuzz::FeedZiruvoReply);
    test::ReplayCorpus(corpus / "modbus", fuzz::FeedModbusReply);
}

}  // namespace
}  // namespace pellor
