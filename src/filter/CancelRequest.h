// SPDX-License-Identifier: Apache-2.0
#pragma once

// SIGTERM (CUPS cancelling the job) only notes the request; the page loop acts on it between
// print lines, where the driver core is in a state it can be ended from, and the end of the job
// acts on it up to the moment the job is reported done. Before the handler is installed (the
// first page) SIGTERM keeps its default action. A system call the signal interrupts is not
// restarted: it fails with EINTR.
void installCancelHandler();
bool cancelRequested();

// The end of the time in which SIGTERM cancels the job, called just before the job reports
// itself done: blocks SIGTERM (one arriving later comes after the job is done) and then says
// whether a cancel was noted, so that no signal falls between the check and the report. Without
// the handler installed, nothing is blocked and the answer is false.
bool closeCancelWindow();
