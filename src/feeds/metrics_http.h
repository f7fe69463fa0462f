#pragma once
// The metrics endpoint's HTTP: one request head in, one whole response out (the connection
// closes after it). Only GET and HEAD of /metrics give the exposition.
#include <functional>
#include <string>
#include <string_view>

namespace pellor {

constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// The head is everything before the blank line. exposition() is called only for a request the
// metrics answer.
std::string AnswerMetricsRequest(std::string_view head, const std::function<std::string()>& exposition);

}  // namespace pellor
