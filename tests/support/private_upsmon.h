#pragma once
// What the end-to-end runs of NUT's own clients share: reading a file whole, upsc's "name: value"
// lines, and upsmon with its whole configuration in a test's folder.
//
// upsmon runs in the foreground as one privileged process, so it needs no account and no service.
// It keeps its PID file in /run/nut whatever its configuration says, and signals the upsmon it
// finds there, so it runs in a mount namespace of its own in which a folder of the test is
// /run/nut (without root, the namespace comes with a user namespace that maps this user to root):
// a host's running upsmon never meets it. It dies with the test process (parent-death signal)
// however that ends.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/child_process.h"
#include "net/tool_run.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace pellor::test {

inline std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// upsc's "name: value" lines as a map.
inline std::map<std::string, std::string> UpscVariables(const std::string& upscOutput)
{
    std::map<std::string, std::string> vars;
    std::istringstream in(upscOutput);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            vars[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return vars;
}

// The timing lines of upsmon's configuration that differ between the runs.
struct UpsmonTimes
{
    int minSupplies = 1;
    int deadTime = 5;
    int finalDelay = 0;
    int hostSync = 3;
    int rbWarnTime = 0;   // 0: upsmon's own
};

class PrivateUpsmon
{
public:
    // The /run/nut the host sees, where this upsmon must leave nothing.
    static constexpr const char* kHostRunNut = "/run/nut";

    // Why upsmon cannot run here; empty when it can.
    static std::string Unavailable()
    {
        using namespace std::chrono_literals;
        if (access("/lib/nut/upsmon", X_OK) != 0 || !FindOnPath("unshare") || !FindOnPath("setpriv"))
            return "upsmon, unshare or setpriv is missing (scripts/setup installs nut-client)";
        const TempFolder probe;
        if (RunTool(NamespaceCommand(probe.Path(), "true"), 10s).Status != 0)
            return "no private mount namespace can be made here";
        return {};
    }

    // monitorLines are its MONITOR lines; it notifies each kind of event into notify.log.
    PrivateUpsmon(const TempFolder& dir, const std::vector<std::string>& monitorLines, const UpsmonTimes& times = {})
        : Dir(dir.Path())
    {
        const std::string notify = Dir + "notify.sh";
        dir.Write("notify.sh", "#!/bin/sh\necho \"$NOTIFYTYPE $UPSNAME\" >> '" + Dir + "notify.log'\n");
        chmod(notify.c_str(), 0755);
        std::string conf = "RUN_AS_USER root\nMINSUPPLIES " + std::to_string(times.minSupplies) +
                           "\nSHUTDOWNCMD \"/bin/sh -c 'echo down >> " + Dir + "shutdown.log'\"\n" +
                           "NOTIFYCMD " + notify + "\nPOWERDOWNFLAG " + Dir + "killpower\n" +
                           "POLLFREQ 1\nPOLLFREQALERT 1\nDEADTIME " + std::to_string(times.deadTime) +
                           "\nFINALDELAY " + std::to_string(times.finalDelay) + "\nHOSTSYNC " +
                           std::to_string(times.hostSync) + "\n";
        if (times.rbWarnTime > 0)
            conf += "RBWARNTIME " + std::to_string(times.rbWarnTime) + "\n";
        for (const char* type :
             {"ONLINE", "ONBATT", "LOWBATT", "REPLBATT", "COMMOK", "COMMBAD", "SHUTDOWN", "FSD", "NOCOMM"})
            conf += std::string("NOTIFYFLAG ") + type + " EXEC\n";
        for (const std::string& line : monitorLines)
            conf += line + "\n";
        dir.Write("upsmon.conf", conf);
        chmod((Dir + "upsmon.conf").c_str(), 0600);
        std::filesystem::create_directories(RunNut());
        ScopedEnv confPath("NUT_CONFPATH", Dir);
        ScopedEnv statePath("NUT_STATEPATH", Dir);
        ScopedEnv pidPath("NUT_ALTPIDPATH", Dir);
        Process = std::make_unique<ChildProcess>(
            NamespaceCommand(RunNut(), "exec setpriv --pdeathsig KILL /lib/nut/upsmon -F -p"), Dir + "upsmon.err");
    }
    ~PrivateUpsmon() { Stop(std::chrono::seconds(5)); }
    PrivateUpsmon(const PrivateUpsmon&) = delete;
    PrivateUpsmon& operator=(const PrivateUpsmon&) = delete;

    // SIGTERM, then SIGKILL when it has not ended within the limit.
    void Stop(std::chrono::milliseconds limit)
    {
        if (Process)
            Process->Stop(limit);
    }

    std::string Notices() const { return ReadAll(Dir + "notify.log"); }
    std::string Shutdowns() const { return ReadAll(Dir + "shutdown.log"); }
    std::string Errors() const { return ReadAll(Dir + "upsmon.err"); }
    // The test's folder that is /run/nut to it.
    std::string RunNut() const { return Dir + "run-nut"; }

    std::string Dir;

private:
    // command, run by the shell in a mount namespace of its own in which runNut is /run/nut
    // (when the host has one: otherwise there is nothing of the host's to meet).
    static std::vector<std::string> NamespaceCommand(const std::string& runNut, const std::string& command)
    {
        std::vector<std::string> argv{"unshare", "--mount", "--propagation", "private"};
        if (geteuid() != 0)
            argv.push_back("--map-root-user");
        std::error_code ec;
        const std::string bind = std::filesystem::is_directory(kHostRunNut, ec)
                                     ? "mount --bind '" + runNut + "' " + kHostRunNut + " && "
                                     : std::string();
        argv.insert(argv.end(), {"--", "/bin/sh", "-c", bind + command});
        return argv;
    }

    std::unique_ptr<ChildProcess> Process;
};

}  // namespace pellor::test
