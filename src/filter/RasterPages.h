// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <climits>
#include <optional>

#include "CardSides.h"
#include "FilterJob.h"
#include "Rdf.h"

// What the pages of a job came to.
struct RasterPages {
    int pages = 0;        // page headers read
    long linesRipped = 0; // colour lines the core took
    // NumCopies of the last page that printed (whose card goes out); none when no page did.
    std::optional<unsigned> lastPrintedCopies;
    // Where the card that cannot go out whole (its second side refused or unreadable, or a side
    // whose rows the raster cut short) begins in the job's spool: the core ends it at the end of
    // the document, and it is cut from there (cutSpool). -1 when no card is to be cut.
    long unsentCardAt = -1;
};

// The page loop of a job: reads page after page from the job's raster into the core `handle`,
// each as the card side that `sides` gives, until the raster ends, a page cannot be printed, the
// job is cancelled or `mostPages` headers were read. Each page is checked before anything of it
// reaches the core (the second side of a two-sided card must have the resolution of its first;
// the core gives the card side's lines at the page's resolution, and a taller page is cut to
// its middle ones), then sets the core's resolution from its header, is started in the core
// (then `pageStarted` runs, when given), sent through sendPage and ended. A page that cannot be
// printed, or whose header cannot be read while the input goes on (job.input), fails the job
// with an ERROR line naming why and ends the loop; when it is the second side of a card, that
// card is not to be sent (unsentCardAt). So is the card of a page whose rows the raster cuts
// short, after the page has ended. A page the core refuses to start or end fails the job, and
// the loop goes on. A cancelled job leaves its page open for the cancel steps.
RasterPages printRasterPages(FilterJob& job, InternalApiHandle* handle, CardSides& sides,
                             void (*pageStarted)() = nullptr, int mostPages = INT_MAX);
