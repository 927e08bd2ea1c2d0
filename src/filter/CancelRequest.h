// SPDX-License-Identifier: Apache-2.0
#pragma once

// SIGTERM (CUPS cancelling the job) only notes the request; the page loop acts on it between
// print lines, where the driver core is in a state it can be ended from.
void installCancelHandler();
bool cancelRequested();
