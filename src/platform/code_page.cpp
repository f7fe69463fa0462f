#include "platform/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace pellor {

namespace {

// Length of the UTF-8 sequence that starts with lead, 1 for a byte that cannot start one, so
// that a bad byte is replaced on its own.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

size_t OneByte(unsigned char)
{
    return 1;
}

class Converter
{
public:
    Converter(const char* to, const char* from) : FDescriptor(iconv_open(to, from)) {}
    ~Converter()
    {
        if (FDescriptor != reinterpret_cast<iconv_t>(-1))
            iconv_close(FDescriptor);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // skip tells how many input bytes to drop, with a '?' in their place, when they cannot be
    // converted; replaced, when given, is set when that happened at least once.
    std::string Run(const std::string& input, size_t (*skip)(unsigned char), bool* replaced = nullptr)
    {
        if (replaced != nullptr)
            *replaced = false;
        std::string out;
        if (FDescriptor == reinterpret_cast<iconv_t>(-1)) {
            // No converter at all: keep plain ASCII, replace the rest.
            for (unsigned char c : input) {
                out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
                if (c >= 0x80 && replaced != nullptr)
                    *replaced = true;
            }
            return out;
        }
        // A converter is kept per thread: a failed run may leave a shift state behind.
        iconv(FDescriptor, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t r = iconv(FDescriptor, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (r != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ (not convertible) or EINVAL (cut off at the end): replace and go on.
            size_t n = skip(static_cast<unsigned char>(*inPtr));
            if (n > inLeft)
                n = inLeft;
            if (errno == EILSEQ && n > 1) {
                // A lead byte whose continuation bytes are wrong is replaced alone.
                for (size_t i = 1; i < n; ++i)
                    if ((static_cast<unsigned char>(inPtr[i]) & 0xC0) != 0x80) {
                        n = i;
                        break;
                    }
            }
            out.push_back('?');
            if (replaced != nullptr)
                *replaced = true;
            inPtr += n;
            inLeft -= n;
            iconv(FDescriptor, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t FDescriptor;
};

}  // namespace

// Opening a converter costs far more than converting a 40-byte name, and the tree converts
// every unit's name at each refresh; each thread keeps its own pair.
std::string Utf8ToGbk(const std::string& utf8)
{
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Run(utf8, Utf8SequenceLength);
}

std::string GbkToUtf8(const std::string& gbk)
{
    thread_local Converter converter("UTF-8", "GBK");
    return converter.Run(gbk, OneByte);
}

std::optional<std::string> GbkToUtf8Exact(const std::string& gbk)
{
    thread_local Converter converter("UTF-8", "GBK");
    bool replaced = false;
    std::string utf8 = converter.Run(gbk, OneByte, &replaced);
    if (replaced)
        return std::nullopt;
    return utf8;
}

std::string TruncateGbk(const std::string& gbk, size_t maxBytes)
{
    size_t end = 0;
    while (end < gbk.size()) {
        const unsigned char lead = static_cast<unsigned char>(gbk[end]);
        const size_t width = (lead >= 0x81 && lead <= 0xFE && end + 1 < gbk.size()) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return gbk.substr(0, end);
}

}  // namespace pellor
