#pragma once
// Finding a running copy of the program by its application title: each running monitor listens
// on a local socket named after its title and the user, and a starting one asks it to come to
// the front.
#include <memory>
#include <string>

namespace pellor {

// The abstract-namespace socket name for a title (without the leading NUL byte).
std::string InstanceSocketName(const std::string& title);

// One connection to our listener, read without ever waiting: the UI watches Fd() and calls
// Read when something arrived, and drops a client that says nothing for long.
class InstanceClient
{
public:
    enum class TState { Waiting, Activate, Refused };

    explicit InstanceClient(int fd) : FDescriptor(fd) {}
    ~InstanceClient();
    InstanceClient(const InstanceClient&) = delete;
    InstanceClient& operator=(const InstanceClient&) = delete;

    int Fd() const { return FDescriptor; }
    // Takes what has arrived. Activate: it asked to bring the window forward and was answered;
    // Refused: anything else, or it hung up; Waiting: the request is not complete yet.
    TState Read();

private:
    int FDescriptor;
    std::string FReceived;
};

// Listens for activation requests. The UI watches Fd() for readability (a socket notifier),
// takes the waiting client with Accept and watches that client in turn.
class InstanceListener
{
public:
    explicit InstanceListener(const std::string& title);
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // False when the name is taken (another instance listens) or no socket could be made.
    bool IsListening() const { return FDescriptor >= 0; }
    int Fd() const { return FDescriptor; }

    // Takes one waiting connection; null when none waits or it comes from another user.
    // Never blocks.
    std::unique_ptr<InstanceClient> Accept();

private:
    int FDescriptor = -1;
};

// Connects to the instance listening under title, asks it to activate and waits for its
// answer, all within timeoutMs. True when one of this user answered; a listener of another
// user, or one that does not answer in time, counts as none.
bool ActivateRunningInstance(const std::string& title, int timeoutMs = 300);

}  // namespace pellor
