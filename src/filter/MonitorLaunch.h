// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/types.h>

#include <string>

// Starts the status monitor: a child process running the program at path with the arguments
// "cardvigil", the queue name and the printer status, inheriting the environment and the open
// descriptors. Everything the child needs is made before the fork; the child writes one DEBUG
// line and runs the program, and ends with status 1 at once when path is null or the program
// cannot be run. The child is never waited for. Returns its process id, or -1 when the fork
// failed.
pid_t launchMonitor(const char* path, const std::string& queue, const std::string& status);

// The monitor as the settings ask for it: started when Cardvigilitor is "True" (in any letter
// case), with the program CardvigilitorFilename names. 0 when not started, -1 when the fork
// failed.
pid_t startStatusMonitor(const std::string& queue, const std::string& status);
