// SPDX-License-Identifier: Apache-2.0
#pragma once

// The auto-detection steps: each asks the printer of the queue (printerName) when its setting
// switches it on, and gives true when it is switched off or got a usable answer. A detected
// supply replaces its setting and is announced to CUPS with a "PPD: Default<option>=<name>"
// line, by which CUPS updates the queue's PPD.

// RibbonAutoDetect: the ribbon (Ribbon), and with Technology ReverseImaging the film (Film).
bool checkRibbonAutoDetect();
// LamAutoDetect: the laminates of both laminators (LamType1, LamType2).
bool checkLaminateAutoDetect();
// ResAutoDetect: the print resolution, announced only.
bool checkPrintResolutionAutoDetect();
// Cardvigilitor: the printer's status number into printerStatus; "32" (ready) when the printer
// gives none.
bool checkPrinterStatus();
