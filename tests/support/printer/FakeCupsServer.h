// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ScopedCupsServer.h"

// A CUPS server for tests that answers IPP requests over HTTP on a loopback address of its own:
// Get-Jobs with a given number of jobs (or an error), every other request with a printer's device
// URI. While it exists the CUPS client library is pointed at it.
class FakeCupsServer : public LoopbackServer {
public:
    // deviceUri empty: the answer names no device.
    explicit FakeCupsServer(std::string deviceUri);
    ~FakeCupsServer() override;

    // The answer to one Get-Jobs request: that many jobs, or an IPP error status.
    struct JobsAnswer {
        int jobs = 0;
        int status = 0; // IPP status code; 0x0400 and above is an error
        std::string statusMessage;

        static JobsAnswer count(int jobs);
        static JobsAnswer failure(int status, std::string message);
    };
    // Get-Jobs requests take these answers in order; the last one stays. Without any, no jobs.
    void answerGetJobs(std::vector<JobsAnswer> answers);
    // The natural language of every answer, as a server's default language ("en" unless set).
    void setLanguage(std::string language);

    struct Request {
        int operation = 0;
        std::string printerUri;
        std::string resource; // of the HTTP request line
    };
    std::vector<Request> requests() const;

private:
    void serve(int connection, unsigned index) override;
    bool readHttpRequest(int connection, std::string& head, std::vector<uint8_t>& body);
    void answer(int connection, const std::string& head, const std::vector<uint8_t>& body);
    JobsAnswer nextJobsAnswer();

    std::string mDeviceUri;
    std::string mLanguage = "en";
    std::vector<JobsAnswer> mJobsAnswers;
    size_t mJobsAnswered = 0;
    std::vector<Request> mRequests;
    std::unique_ptr<ScopedCupsServer> mServer;
};
