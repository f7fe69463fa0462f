#pragma once
// NUT clients on bare sockets for nut_clients_bench, all served by one thread with poll():
// "flooders" that send a line at a fixed rate and read every answer (and come back 100 ms after
// the server closed them, as a hostile client would), and "holders" that keep a
// connection each from their own loopback address and ask one line every few seconds, as a
// upsmon watching one unit does.
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TNutSocketLoad
{
public:
    struct Plan
    {
        int Port = 3493;
        int Flooders = 0;
        int LinesPerSecond = 500;   // per flooder
        int Holders = 0;
        int HolderPeriodSeconds = 5;
        int Units = 1;
    };

    explicit TNutSocketLoad(const Plan& plan) : FPlan(plan)
    {
        for (int i = 0; i < plan.Flooders; ++i)
            FClients.push_back(Open(plan.Port, "127.0.0.1", true, i));

        for (int i = 0; i < plan.Holders; ++i) {
            // One host per holder, so no per-host limit applies to them.
            char from[32];
            std::snprintf(from, sizeof from, "127.0.%d.%d", 1 + i / 250, 1 + i % 250);
            FClients.push_back(Open(plan.Port, from, false, i));
        }
        FThread = std::thread([this] { Run(); });
    }
    ~TNutSocketLoad()
    {
        FStop = true;
        FThread.join();
        for (const Client& c : FClients)
            if (c.Fd >= 0)
                ::close(c.Fd);
    }

    // Answers (lines that end a reply) received so far, and lines sent.
    long Answers() const { return FAnswers; }
    long Sent() const { return FSent; }
    // Connections the server closed or refused, and those that got at least one answer.
    int Closed() const { return FClosed; }
    int Answered() const { return FAnsweredClients; }

private:
    struct Client
    {
        int Fd = -1;
        bool Flooder = false;
        std::string Line;
        std::string Partial;
        bool Answered = false;
        bool Open = true;
        double Due = 0;   // next send, in seconds from the start
        int Index = 0;
    };

    Client Open(int port, const char* from, bool flooder, int index)
    {
        Client c;
        c.Flooder = flooder;
        c.Index = index;
        char line[80];
        std::snprintf(line, sizeof line, flooder ? "LIST VAR com1-%03d\n" : "GET VAR com1-%03d ups.status\n",
                      index % FPlan.Units + 1);
        c.Line = line;
        c.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(c.Fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(c.Fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
            c.Open = false;
        const int one = 1;
        ::setsockopt(c.Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::fcntl(c.Fd, F_SETFL, ::fcntl(c.Fd, F_GETFL) | O_NONBLOCK);
        // Spread the holders' lines over their period.
        c.Due = flooder ? 0 : FPlan.HolderPeriodSeconds * double(index % 97) / 97.0;
        return c;
    }

    void Run()
    {
        const auto start = std::chrono::steady_clock::now();
        std::vector<pollfd> fds(FClients.size());
        char buffer[65536];
        while (!FStop) {
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (Client& c : FClients) {
                if (!c.Open && c.Flooder && now >= c.Due + 0.1) {
                    ::close(c.Fd);
                    c = Open(FPlan.Port, "127.0.0.1", true, c.Index);
                    c.Due = now;
                }
                if (!c.Open || now < c.Due)
                    continue;
                // Flooders send in steps of 10 ms, as many lines as the rate asks for.
                const int lines = c.Flooder ? std::max(1, FPlan.LinesPerSecond / 100) : 1;
                std::string batch;
                for (int k = 0; k < lines; ++k)
                    batch += c.Line;
                const ssize_t n = ::send(c.Fd, batch.data(), batch.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0)
                    FSent += static_cast<long>(n / static_cast<ssize_t>(c.Line.size()));
                c.Due += c.Flooder ? 0.01 * (lines * 100.0 / FPlan.LinesPerSecond) : FPlan.HolderPeriodSeconds;
                if (c.Due < now - 1)
                    c.Due = now;   // fell behind: do not burst to catch up
            }
            for (size_t i = 0; i < FClients.size(); ++i)
                fds[i] = {FClients[i].Open ? FClients[i].Fd : -1, POLLIN, 0};
            ::poll(fds.data(), fds.size(), 2);
            for (size_t i = 0; i < FClients.size(); ++i) {
                Client& c = FClients[i];
                if (!c.Open || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                for (;;) {
                    const ssize_t got = ::recv(c.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (got > 0) {
                        Count(c, buffer, static_cast<size_t>(got));
                        continue;
                    }
                    if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                        c.Open = false;
                        c.Due = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        ++FClosed;
                    }
                    break;
                }
            }
        }
    }

    void Count(Client& c, const char* data, size_t size)
    {
        // An answer ends with its last line: END LIST VAR, or the one VAR line (or an error).
        c.Partial.append(data, size);
        size_t start = 0;
        for (size_t end; (end = c.Partial.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string_view line(c.Partial.data() + start, end - start);
            if (!c.Flooder || line.rfind("END ", 0) == 0 || line.rfind("ERR ", 0) == 0) {
                ++FAnswers;
                if (!c.Answered) {
                    c.Answered = true;
                    ++FAnsweredClients;
                }
            }
        }
        c.Partial.erase(0, start);
    }

    Plan FPlan;
    std::vector<Client> FClients;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<long> FAnswers{0};
    std::atomic<long> FSent{0};
    std::atomic<int> FClosed{0};
    std::atomic<int> FAnsweredClients{0};
};
