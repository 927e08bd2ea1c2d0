// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CardvigilProgram.h"
#include "FakeCupsServer.h"
#include "FakeUsbLibrary.h"
#include "ModelFiles.h"
#include "MonitorSystem.h"
#include "PortControlBase.h"
#include "ScopedEnvironment.h"
#include "StatusInfo.h"
#include "StatusPrinter.h"
#include "StderrCapture.h"
#include "TemporaryDirectory.h"
#include "USBPortControl.h"

// The lines a PPD needs around the monitor's attributes (with French translations, as the
// status texts list French), for a given manufacturer and model.
inline std::string monitorPpdHead(const std::string& manufacturer, const std::string& model) {
    std::string head = "*PPD-Adobe: \"4.3\"\n"
                       "*FormatVersion: \"4.3\"\n"
                       "*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n"
                       "*LanguageEncoding: ISOLatin1\n"
                       "*PCFileName: \"MONITOR.PPD\"\n"
                       "*Product: \"(Card Printer)\"\n";
    if (!manufacturer.empty()) {
        head += "*Manufacturer: \"" + manufacturer + "\"\n";
    }
    if (!model.empty()) {
        head += "*ModelName: \"" + model + "\"\n";
    }
    head += "*ShortNickName: \"Card Printer\"\n"
            "*NickName: \"Card Printer\"\n"
            "*PSVersion: \"(3010.000) 0\"\n"
            "*LanguageLevel: \"3\"\n"
            "*ColorDevice: True\n"
            "*DefaultColorSpace: RGB\n"
            "*FileSystem: False\n"
            "*Throughput: \"1\"\n"
            "*LandscapeOrientation: Plus90\n"
            "*TTRasterizer: Type42\n"
            "*cupsVersion: 2.4\n"
            "*cupsFilter2: \"application/vnd.cups-raster application/octet-stream 0 -\"\n"
            "*OpenUI *PageSize/Card Size: PickOne\n"
            "*OrderDependency: 10 AnySetup *PageSize\n"
            "*DefaultPageSize: CR80\n"
            "*PageSize CR80/CR80: \"<</PageSize[153 243]/ImagingBBox null>>setpagedevice\"\n"
            "*CloseUI: *PageSize\n"
            "*OpenUI *PageRegion/Card Size: PickOne\n"
            "*OrderDependency: 10 AnySetup *PageRegion\n"
            "*DefaultPageRegion: CR80\n"
            "*PageRegion CR80/CR80: \"<</PageSize[153 243]/ImagingBBox null>>setpagedevice\"\n"
            "*CloseUI: *PageRegion\n"
            "*DefaultImageableArea: CR80\n"
            "*ImageableArea CR80/CR80: \"0 0 153 243\"\n"
            "*DefaultPaperDimension: CR80\n"
            "*PaperDimension CR80/CR80: \"153 243\"\n"
            "*fr.Translation PageSize/Format de carte: \"\"\n"
            "*fr.PageSize CR80/CR80: \"\"\n"
            "*fr.Translation PageRegion/Format de carte: \"\"\n"
            "*fr.PageRegion CR80/CR80: \"\"\n"
            "*fr.ImageableArea CR80/CR80: \"\"\n"
            "*fr.PaperDimension CR80/CR80: \"\"\n";
    return head;
}

// A sample model's PPD as shipped, such as "Ostravine-CP40".
inline std::string shippedPpdText(const std::string& ppdName) {
    return readModelFile(std::string(RDF_DATA_DIR) + "/ppd/" + ppdName + ".ppd");
}

// The lines a shipped PPD holds for the monitor: its final section, from the heading on.
inline std::string shippedStatusTexts(const std::string& ppdName) {
    const std::string ppdText = shippedPpdText(ppdName);
    const std::string heading = "\n*% Status texts for the monitor\n";
    const size_t start = ppdText.rfind(heading);
    return start == std::string::npos ? std::string() : ppdText.substr(start + 1);
}

// The shipped status-string files, laid out as installed.
inline std::string shippedStatusFolder() {
    return std::string(RDF_DATA_DIR) + "/status";
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines that start with one of the prefixes, in order.
inline std::vector<std::string> linesStartingWith(const std::string& text,
                                                  const std::vector<std::string>& prefixes) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        for (const std::string& prefix : prefixes) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// The status lines CUPS acts on.
inline std::vector<std::string> statusLines(const std::string& log) {
    return linesStartingWith(log, {"INFO: ", "STATE: "});
}

// The monitor's own account of its loop.
inline std::vector<std::string> monitorLines(const std::string& log) {
    return linesStartingWith(log, {"Status Monitor: "});
}

// A query port over one transport, such as a USB port on the fake bus.
class TransportQueryPort : public QueryPort {
public:
    explicit TransportQueryPort(std::unique_ptr<PortControlBase> transport)
        : mTransport(std::move(transport)) {}

    bool OpenPort() override { return mTransport->OpenPort(); }
    bool SendRecvData(unsigned char* command, unsigned length, unsigned char* reply,
                      unsigned* replyLength) override {
        return mTransport->SendRecvData(command, length, reply, replyLength);
    }
    void ClosePort() override { mTransport->ClosePort(); }

private:
    std::unique_ptr<PortControlBase> mTransport;
};

// Runs a call on a thread of its own, where the CUPS library's per-thread settings (server,
// language, last error) start afresh from the environment, and gives what it wrote to
// standard error. CRIT and ERROR lines fail the test unless they are expected.
inline std::string stderrOfFreshThread(const std::function<void()>& call,
                                       bool errorsExpected = false) {
    StderrCapture capture;
    if (errorsExpected) {
        capture.allowErrors();
    }
    std::thread thread([&] {
        try {
            call();
        } catch (...) {
            ADD_FAILURE() << "the call threw";
        }
    });
    thread.join();
    return capture.text();
}

// Thrown by a sleep of the test bed when a monitor runs on and on.
struct RunawayMonitor {};

// A monitor's world: a printer on the simulator with status and card-count answers, a CUPS
// server whose queue "cards" prints to it, the queue's PPD (a sample model's PPD as shipped)
// and the shipped status-string files. Sleeps are recorded, not slept.
class MonitorTestBed {
public:
    static constexpr const char* QUEUE = "cards";
    static constexpr size_t SLEEP_LIMIT = 200;

    // deviceUri: what the CUPS server names as the queue's device; the simulated printer when
    // null.
    explicit MonitorTestBed(const std::string& ppdName = "Ostravine-CP40",
                            const char* deviceUri = nullptr)
        : cups(deviceUri ? deviceUri : printer.deviceUri()),
          ppdPath(folder.write("ppd/cards-queue.ppd", shippedPpdText(ppdName))),
          ppd("PPD", ppdPath.c_str()), serverRoot("CUPS_SERVERROOT", folder.path().c_str()) {}

    TemporaryDirectory folder;
    StatusPrinter printer;
    FakeCupsServer cups;
    std::string ppdPath;
    ScopedEnvironment ppd;
    // Nothing from the machine's own CUPS set-up.
    ScopedEnvironment serverRoot;
    ScopedEnvironment statusFolder{StatusInfo::EXTRA_FOLDER_VARIABLE,
                                   shippedStatusFolder().c_str()};
    ScopedEnvironment deviceUri{"DEVICE_URI", nullptr};
    // Error texts follow the process's language: English unless a test says otherwise.
    ScopedEnvironment language{"LC_ALL", "C"};

    // The run writes CRIT or ERROR lines, which the test looks at itself.
    bool errorsExpected = false;
    std::vector<unsigned> sleeps;
    // Called with the number of the sleep (from 1) before it is recorded.
    std::function<void(size_t)> onSleep;

    // The sleeps of this test bed and the queue's printer port, or the port that makePort gives.
    MonitorSystem system(QueryPortOpener makePort = openQueuePort) {
        MonitorSystem result;
        result.sleep = [this](unsigned seconds) {
            sleeps.push_back(seconds);
            if (onSleep) {
                onSleep(sleeps.size());
            }
            if (sleeps.size() > SLEEP_LIMIT) {
                throw RunawayMonitor();
            }
        };
        result.openPort = std::move(makePort);
        return result;
    }

    struct Run {
        int exitStatus = -1;
        std::string log;
    };
    // Runs the program with these arguments after the program name.
    Run runProgram(const std::vector<std::string>& arguments,
                   QueryPortOpener makePort = openQueuePort) {
        std::vector<std::string> words = {"cardvigil"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        MonitorSystem world = system(std::move(makePort));
        Run run;
        run.log = stderrOfFreshThread(
            [&] {
                try {
                    run.exitStatus =
                        runCardvigil(static_cast<int>(words.size()), argv.data(), world);
                } catch (const RunawayMonitor&) {
                    ADD_FAILURE() << "the monitor did not stop";
                }
            },
            errorsExpected);
        return run;
    }

    // The Get-Jobs requests the server has seen.
    size_t getJobsRequests() const {
        size_t count = 0;
        for (const FakeCupsServer::Request& request : cups.requests()) {
            count += request.operation == IPP_OP_GET_JOBS ? 1 : 0;
        }
        return count;
    }
};
