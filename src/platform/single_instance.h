#pragma once
// Finding a running copy of the program by its application title: each running monitor listens
// on a local socket named after its title and the user, and a starting one asks it to come to
// the front.
#include <string>

namespace pellor {

// The abstract-namespace socket name for a title (without the leading NUL byte).
std::string InstanceSocketName(const std::string& title);

// Listens for activation requests. The UI watches Fd() for readability (a socket notifier) and
// calls AcceptActivation, then raises its window when that returns true.
class InstanceListener
{
public:
    explicit InstanceListener(const std::string& title);
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // False when the name is taken (another instance listens) or no socket could be made.
    bool IsListening() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Takes one waiting connection of the same user, reads its request and answers it.
    // True when it was an activation request. Never blocks for long when nothing waits.
    bool AcceptActivation();

private:
    int fd_ = -1;
};

// Connects to the instance listening under title, asks it to activate and waits up to
// timeoutMs for its answer. True when one answered.
bool ActivateRunningInstance(const std::string& title, int timeoutMs = 2000);

}  // namespace pellor
