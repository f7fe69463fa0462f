/*
 * Turns one HTTP request head into a complete response string. Only the request line is read: its
 * method, its target with any query dropped, and its version prefix. Headers are ignored. Every
 * response states its length and closes the connection.
 */
#include "feeds/metrics_http.h"

namespace pellor {

namespace {

std::string Response(const char* status, const char* contentType, const std::string& body, bool withBody,
                     const char* extraHeader = "")
{
    std::string out = std::string("HTTP/1.1 ") + status + "\r\n";
    out += std::string("Content-Type: ") + contentType + "\r\n";
    // The length is the body's size even when withBody is false, so a HEAD answer states the
    // length a GET would get.
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += extraHeader;
    out += "Connection: close\r\n\r\n";
    if (withBody)
        out += body;
    return out;
}

}  // namespace

std::string AnswerMetricsRequest(std::string_view head, const std::function<std::string()>& exposition)
{
    const std::string_view requestLine = head.substr(0, head.find_first_of("\r\n"));
    const size_t firstBlank = requestLine.find(' ');
    // With no first blank the second search is skipped, so a request line of one word is a bad
    // request.
    const size_t secondBlank = firstBlank == std::string_view::npos ? firstBlank : requestLine.find(' ', firstBlank + 1);
    if (secondBlank == std::string_view::npos || requestLine.substr(secondBlank + 1).rfind("HTTP/1.", 0) != 0)
        return Response("400 Bad Request", "text/plain; charset=utf-8", "bad request\n", true);
    const std::string_view method = requestLine.substr(0, firstBlank);
    std::string_view target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    target = target.substr(0, target.find('?'));
    if (method != "GET" && method != "HEAD")
        return Response("405 Method Not Allowed", "text/plain; charset=utf-8", "only GET and HEAD\n", true,
                        "Allow: GET, HEAD\r\n");
    const bool withBody = method == "GET";
    if (target == "/metrics")
        return Response("200 OK", kMetricsContentType, exposition(), withBody);
    if (target == "/")
        return Response("200 OK", "text/plain; charset=utf-8", "Pellor 5000 Monitor: metrics at /metrics\n", withBody);
    return Response("404 Not Found", "text/plain; charset=utf-8", "not found\n", withBody);
}

}  // namespace pellor
