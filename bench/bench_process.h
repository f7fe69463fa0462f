#pragma once
// The process plumbing of the benchmarks that run the real monitor and pellor-sim: giving up with
// a message, starting a program that dies with the bench, a free loopback port, and ending a
// program.
#include <string>
#include <sys/types.h>
#include <vector>

// Prints "<bench>: what" on stderr and ends the bench with status 2.
[[noreturn]] void Fail(const std::string& what);

// Starts a program (a path, or a name found on PATH) with its stdout and stderr on the given
// descriptors (-1: this bench's own). env holds "NAME=value" entries to set and bare "NAME"s to
// unset. The program gets a parent-death signal, so it never outlives the bench; a program that
// cannot be started fails the bench.
pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, int out = -1,
                   int err = -1);

// The value after the option at argv[i], moving i onto it; an option without one fails the bench.
std::string OptionValue(int argc, char** argv, int& i);

// A loopback port nobody listens on right now.
int FreeLoopbackPort();

// Writes a file whole (settings, equipment lists) or fails the bench.
void WriteFile(const std::string& path, const std::string& bytes);

// Processor time of a process (user + system, all threads) in seconds, to the nanosecond: the
// clock ticks of /proc/<pid>/stat (10 ms) are too coarse for a process that idles at 0.4 %.
double CpuSeconds(pid_t pid);

// Ends a program the bench started: SIGTERM, up to ten seconds for it to go, then SIGKILL.
void StopProcess(pid_t pid);
