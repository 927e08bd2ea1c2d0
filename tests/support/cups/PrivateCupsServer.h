// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"

// A CUPS scheduler of the tests' own: cupsd on a free loopback port with a temporary
// ServerRoot, spool and ServerBin (links to the system's backends, filters and daemon helpers,
// plus copies of the programs under test). The machine's own CUPS server and queues are never
// touched: every client command runs with CUPS_SERVER naming this one.
class PrivateCupsServer {
public:
    struct Program {
        std::string name; // in ServerBin/filter
        std::string path; // copied from
    };

    // Why cupsd cannot run on this machine at all, or empty when it can.
    static std::string unavailableReason();

    // Starts the scheduler; throws std::runtime_error with the reason when it does not come up.
    // environment: NAME=value pairs the scheduler sets for its filters (SetEnv).
    explicit PrivateCupsServer(const std::vector<Program>& filters,
                               const std::vector<std::string>& environment = {});
    ~PrivateCupsServer();

    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    const std::string& root() const { return mRoot; }
    int port() const { return mPort; }
    std::string server() const; // host:port, the value of CUPS_SERVER for clients

    // Copies a file into the server's own tree (readable by the user filters run as), below
    // share/, making the folders of the name on the way, and returns the copy's path; executable
    // copies keep mode 0755.
    std::string stage(const std::string& source, const std::string& name, bool executable = false);

    // A client command (lp, lpadmin, lpstat, cancel...) against this server.
    ProgramResult client(std::vector<std::string> argv,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

    // lpadmin -p queue -E -v device -P ppd; throws when refused.
    void addQueue(const std::string& queue, const std::string& deviceUri, const std::string& ppd);
    // lp -d queue [-U user] [-o option]... file; the job id, or throws. user: the job's
    // requesting user, the client's own when empty.
    int print(const std::string& queue, const std::string& file,
              const std::vector<std::string>& options = {}, const std::string& user = {});

    // job-state of a job (3 pending ... 7 cancelled, 8 aborted, 9 completed), 0 when unknown.
    int jobState(int job) const;
    // Waits until the job has ended (state 7 and up); its final state, or 0 on time-out.
    int waitForJobEnd(int job, std::chrono::milliseconds limit = std::chrono::seconds(90)) const;
    // The printer's printer-state-message and printer-state-reasons (joined by ",").
    std::pair<std::string, std::string> printerState(const std::string& queue) const;

    // The scheduler's log lines of one job.
    std::string jobLog(int job) const;
    // Waits until the job's log lines hold the text; false after the limit.
    bool waitForJobLog(int job, const std::string& text,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    std::string errorLog() const;

private:
    void writeConfiguration();
    void linkServerBin(const std::vector<Program>& filters);
    void startScheduler();

    std::string mRoot;
    std::vector<std::string> mEnvironment;
    int mPort = 0;
    int mPid = -1;
};

// Message for skipping a test: empty when the scheduler can run.
std::string cupsSkipReason();
