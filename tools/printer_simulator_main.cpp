// SPDX-License-Identifier: Apache-2.0
// printer-simulator: a stand-in card printer on a loopback address of its own, for trying the
// driver without a printer. It answers the printer queries (port 5402) like a ready printer
// with the given ribbon (and film), treating the query connection after each answer as asked
// (--after-answer keep, close, reset or one-more: a byte beyond the announced reply), takes
// print jobs on port 9100, and runs a minimal CUPS server that
// names it as the device of any queue. It writes its addresses on standard output, one
// "name value" per line, and runs until SIGTERM or SIGINT.
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "FakeCupsServer.h"
#include "SimulatedCardPrinter.h"

namespace {

bool readAfterAnswer(const char* text, PrinterSimulator::AfterAnswer& habit) {
    const std::pair<const char*, PrinterSimulator::AfterAnswer> names[] = {
        {"keep", PrinterSimulator::AfterAnswer::Keep},
        {"close", PrinterSimulator::AfterAnswer::Close},
        {"reset", PrinterSimulator::AfterAnswer::Reset},
        {"one-more", PrinterSimulator::AfterAnswer::SendOneByteMore}};
    for (const auto& [name, value] : names) {
        if (std::strcmp(text, name) == 0) {
            habit = value;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    SimulatedCardPrinter::Supplies supplies;
    PrinterSimulator::AfterAnswer habit = PrinterSimulator::AfterAnswer::Keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ribbon") == 0 && i + 1 < argc) {
            supplies.ribbonCode = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--film") == 0 && i + 1 < argc) {
            supplies.filmCode = std::atoi(argv[++i]);
        } else if (!(std::strcmp(argv[i], "--after-answer") == 0 && i + 1 < argc &&
                     readAfterAnswer(argv[++i], habit))) {
            std::cerr << "usage: printer-simulator [--ribbon CODE] [--film CODE] "
                         "[--after-answer keep|close|reset|one-more]\n";
            return 2;
        }
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    SimulatedCardPrinter printer(supplies);
    printer.queries().setAfterAnswer(habit);
    FakeCupsServer cups(printer.deviceUri());
    std::cout << "host " << printer.host() << "\n"
              << "device-uri " << printer.deviceUri() << "\n"
              << "cups-server " << cups.host() << ":" << cups.port() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
