#pragma once
// Device names are 8-bit text in the GBK code page (936), as the units and the files hold them;
// the user interface works in UTF-8. Conversions never fail: what cannot be converted becomes '?'.
#include <cstddef>
#include <optional>
#include <string>

namespace pellor {

// UTF-8 to GBK. A character GBK cannot hold, or a malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToGbk(const std::string& utf8);

// GBK to UTF-8. A byte sequence that is not GBK becomes '?'.
std::string GbkToUtf8(const std::string& gbk);

// GBK to UTF-8 when every byte sequence is GBK; nothing when one is not.
std::optional<std::string> GbkToUtf8Exact(const std::string& gbk);

// The longest start of a GBK text of at most maxBytes bytes that does not split a double-byte
// character.
std::string TruncateGbk(const std::string& gbk, size_t maxBytes);

}  // namespace pellor
