// SPDX-License-Identifier: Apache-2.0
#include "PrivateCupsServer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <dirent.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <ftw.h>

#include "FileText.h"
#include "FileWait.h"

namespace {

const char* const SYSTEM_SERVER_BIN = "/usr/lib/cups";
const char* const SCHEDULER_CANDIDATES[] = {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"};
constexpr auto START_LIMIT = std::chrono::seconds(20);

std::string schedulerPath() {
    for (const char* path : SCHEDULER_CANDIDATES) {
        if (::access(path, X_OK) == 0) {
            return path;
        }
    }
    return std::string();
}

bool isRoot() {
    return ::geteuid() == 0;
}

// The user and group cupsd runs filters as when it is started as root.
bool filterUser(uid_t* uid, gid_t* gid) {
    const passwd* user = ::getpwnam("lp");
    const group* grp = ::getgrnam("lp");
    if (user == nullptr || grp == nullptr) {
        return false;
    }
    *uid = user->pw_uid;
    *gid = grp->gr_gid;
    return true;
}

void makeDirectory(const std::string& path, mode_t mode, bool filterGroup) {
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + path);
    }
    ::chmod(path.c_str(), mode);
    uid_t uid;
    gid_t gid;
    if (filterGroup && isRoot() && filterUser(&uid, &gid) && ::chown(path.c_str(), 0, gid) != 0) {
        throw std::runtime_error("cannot hand " + path + " to the filter group");
    }
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

bool accepting(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Whether PATH holds a program of that name, found as the clients are started.
bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (::access(((folder.empty() ? "." : folder) + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

int removeEntry(const char* path, const struct stat*, int, FTW*) {
    return ::remove(path);
}

void copyFile(const std::string& from, const std::string& to, mode_t mode) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + from);
    }
    {
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!out) {
            throw std::runtime_error("cannot write " + to);
        }
    }
    ::chmod(to.c_str(), mode);
}

} // namespace

std::string PrivateCupsServer::unavailableReason() {
    if (schedulerPath().empty()) {
        return "cupsd is not installed (Debian package cups-daemon)";
    }
    for (const char* client : {"lpadmin", "lp", "lpstat", "cancel"}) {
        if (!onPath(client)) {
            return std::string("the CUPS client ") + client +
                   " is not installed (Debian package cups-client)";
        }
    }
    if (::access((std::string(SYSTEM_SERVER_BIN) + "/backend/socket").c_str(), X_OK) != 0) {
        return "the CUPS socket backend is not installed (Debian package cups)";
    }
    uid_t uid;
    gid_t gid;
    if (isRoot() && !filterUser(&uid, &gid)) {
        return "there is no user lp for cupsd to run filters as";
    }
    return std::string();
}

std::string cupsSkipReason() {
    static const std::string reason = PrivateCupsServer::unavailableReason();
    return reason;
}

PrivateCupsServer::PrivateCupsServer(const std::vector<Program>& filters,
                                     const std::vector<std::string>& environment)
    : mEnvironment(environment) {
    char pattern[] = "/tmp/cardweave-cupsd-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot create a temporary ServerRoot");
    }
    mRoot = pattern;
    try {
        // The filters run as lp: they must reach everything below the root.
        makeDirectory(mRoot, 0755, false);
        for (const char* dir : {"/ppd", "/log", "/bin", "/bin/filter", "/bin/backend",
                                "/bin/daemon", "/share", "/state"}) {
            makeDirectory(mRoot + dir, 0755, false);
        }
        makeDirectory(mRoot + "/spool", 0710, true);
        makeDirectory(mRoot + "/spool/tmp", 01770, true);
        makeDirectory(mRoot + "/cache", 0770, true);
        linkServerBin(filters);
        startScheduler();
    } catch (...) {
        stopProgram(mPid);
        ::nftw(mRoot.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        throw;
    }
}

PrivateCupsServer::~PrivateCupsServer() {
    stopProgram(mPid);
    if (std::getenv("CARDWEAVE_KEEP_CUPSD") == nullptr) {
        ::nftw(mRoot.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

std::string PrivateCupsServer::server() const {
    return "127.0.0.1:" + std::to_string(mPort);
}

void PrivateCupsServer::linkServerBin(const std::vector<Program>& filters) {
    for (const char* kind : {"backend", "filter", "daemon"}) {
        const std::string from = std::string(SYSTEM_SERVER_BIN) + "/" + kind;
        DIR* dir = ::opendir(from.c_str());
        if (dir == nullptr) {
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string target = from + "/" + entry->d_name;
            const std::string link = mRoot + "/bin/" + kind + "/" + entry->d_name;
            if (::symlink(target.c_str(), link.c_str()) != 0) {
                ::closedir(dir);
                throw std::runtime_error("cannot link " + link);
            }
        }
        ::closedir(dir);
    }
    // Copies, not links: cupsd runs only programs whose every directory is root's and closed to
    // others, which a build tree need not be.
    for (const Program& program : filters) {
        const std::string copy = mRoot + "/bin/filter/" + program.name;
        ::unlink(copy.c_str());
        copyFile(program.path, copy, 0755);
    }
}

std::string PrivateCupsServer::stage(const std::string& source, const std::string& name,
                                     bool executable) {
    const std::string copy = mRoot + "/share/" + name;
    for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        makeDirectory(mRoot + "/share/" + name.substr(0, slash), 0755, false);
    }
    copyFile(source, copy, executable ? 0755 : 0644);
    return copy;
}

void PrivateCupsServer::writeConfiguration() {
    std::ostringstream scheduler;
    scheduler << "LogLevel debug\n"
              << "MaxLogSize 0\n"
              << "Listen 127.0.0.1:" << mPort << "\n"
              << "WebInterface No\n"
              << "Browsing No\n"
              << "DefaultAuthType None\n"
              << "JobRetryLimit 0\n"
              << "PreserveJobHistory Yes\n"
              << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    writeText(mRoot + "/cupsd.conf", scheduler.str());

    std::ostringstream files;
    if (isRoot()) {
        files << "User lp\nGroup lp\nSystemGroup root\n";
    }
    for (const std::string& entry : mEnvironment) {
        const size_t equals = entry.find('=');
        files << "SetEnv " << entry.substr(0, equals) << " " << entry.substr(equals + 1) << "\n";
    }
    files << "FileDevice Yes\n"
          << "Sandboxing Relaxed\n"
          << "ServerRoot " << mRoot << "\n"
          << "ServerBin " << mRoot << "/bin\n"
          << "RequestRoot " << mRoot << "/spool\n"
          << "TempDir " << mRoot << "/spool/tmp\n"
          << "CacheDir " << mRoot << "/cache\n"
          << "StateDir " << mRoot << "/state\n"
          << "ErrorLog " << mRoot << "/log/error_log\n"
          << "AccessLog " << mRoot << "/log/access_log\n"
          << "PageLog " << mRoot << "/log/page_log\n";
    writeText(mRoot + "/cups-files.conf", files.str());
    ::chmod((mRoot + "/cupsd.conf").c_str(), 0644);
    ::chmod((mRoot + "/cups-files.conf").c_str(), 0644);
}

void PrivateCupsServer::startScheduler() {
    std::string failure;
    // A port found free may be taken before cupsd binds it; then another one is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        mPort = freeLoopbackPort();
        writeConfiguration();
        mPid = startProgram(
            {schedulerPath(), "-f", "-c", mRoot + "/cupsd.conf", "-s", mRoot + "/cups-files.conf"},
            mRoot + "/log/cupsd.out");
        if (mPid < 0) {
            throw std::runtime_error("cupsd could not be started");
        }
        const auto deadline = std::chrono::steady_clock::now() + START_LIMIT;
        while (std::chrono::steady_clock::now() < deadline) {
            if (accepting(mPort) && client({"lpstat", "-r"}).exitCode == 0) {
                return;
            }
            if (::kill(mPid, 0) != 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stopProgram(mPid);
        mPid = -1;
        failure = readFileText(mRoot + "/log/cupsd.out") + errorLog();
    }
    throw std::runtime_error("the private cupsd did not come up:\n" + failure);
}

ProgramResult PrivateCupsServer::client(std::vector<std::string> argv,
                                        std::chrono::milliseconds limit) const {
    return runProgram(argv, {"CUPS_SERVER=" + server(), "IPP_PORT=" + std::to_string(mPort)},
                      limit);
}

void PrivateCupsServer::addQueue(const std::string& queue, const std::string& deviceUri,
                                 const std::string& ppd) {
    ProgramResult added = client({"lpadmin", "-p", queue, "-E", "-v", deviceUri, "-P", ppd});
    if (added.exitCode != 0) {
        throw std::runtime_error("lpadmin refused the queue " + queue + ": " + added.output);
    }
}

int PrivateCupsServer::print(const std::string& queue, const std::string& file,
                             const std::vector<std::string>& options, const std::string& user) {
    std::vector<std::string> argv = {"lp", "-d", queue};
    if (!user.empty()) {
        argv.push_back("-U");
        argv.push_back(user);
    }
    for (const std::string& option : options) {
        argv.push_back("-o");
        argv.push_back(option);
    }
    argv.push_back(file);
    ProgramResult submitted = client(argv);
    std::smatch match;
    if (submitted.exitCode != 0 ||
        !std::regex_search(submitted.output, match, std::regex("request id is [^ ]+-([0-9]+)"))) {
        throw std::runtime_error("lp refused the job: " + submitted.output);
    }
    return std::stoi(match[1]);
}

int PrivateCupsServer::jobState(int job) const {
    http_t* http = httpConnect2("127.0.0.1", mPort, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                10000, nullptr);
    if (http == nullptr) {
        return 0;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri =
        "ipp://127.0.0.1:" + std::to_string(mPort) + "/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    int state = 0;
    if (ipp_t* response = cupsDoRequest(http, request, "/")) {
        if (ipp_attribute_t* attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            state = ippGetInteger(attribute, 0);
        }
        ippDelete(response);
    }
    httpClose(http);
    return state;
}

int PrivateCupsServer::waitForJobEnd(int job, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const int state = jobState(job);
        if (state >= IPP_JSTATE_CANCELED) {
            return state;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

std::pair<std::string, std::string>
PrivateCupsServer::printerState(const std::string& queue) const {
    std::pair<std::string, std::string> state;
    http_t* http = httpConnect2("127.0.0.1", mPort, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                10000, nullptr);
    if (http == nullptr) {
        return state;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "127.0.0.1", mPort,
                     "/printers/%s", queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    if (ipp_t* response = cupsDoRequest(http, request, "/")) {
        if (ipp_attribute_t* message =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
            state.first = ippGetString(message, 0, nullptr);
        }
        if (ipp_attribute_t* reasons =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                state.second += (i ? "," : "") + std::string(ippGetString(reasons, i, nullptr));
            }
        }
        ippDelete(response);
    }
    httpClose(http);
    return state;
}

std::string PrivateCupsServer::errorLog() const {
    return readFileText(mRoot + "/log/error_log");
}

std::string PrivateCupsServer::jobLog(int job) const {
    const std::string tag = "[Job " + std::to_string(job) + "] ";
    std::istringstream log(errorLog());
    std::string line;
    std::string result;
    while (std::getline(log, line)) {
        if (line.find(tag) != std::string::npos) {
            result += line + "\n";
        }
    }
    return result;
}

bool PrivateCupsServer::waitForJobLog(int job, const std::string& text,
                                      std::chrono::milliseconds limit) const {
    return waitForFileChange(
        mRoot + "/log/error_log", [&] { return jobLog(job).find(text) != std::string::npos; },
        limit);
}
