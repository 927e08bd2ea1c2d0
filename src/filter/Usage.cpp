// SPDX-License-Identifier: Apache-2.0
#include "Usage.h"

#include <cstdio>
#include <cstdlib>

// Holds the filter's version text and its option help, and prints the help on request. The main
// program looks at a single argument, ignoring case: with --help or -h it calls usage, which
// prints usage_string on standard output and ends the process; with --version it writes
// kCardweaveVersion on standard error and returns 1. Both paths run before any PPD is looked up,
// so they need no queue. The version is plain text passed on as it stands, so any change to it
// shows up exactly in that output.
const char kCardweaveVersion[] = "1.3.5.5";

// A raw string with the delimiter HELP, so the quotes, brackets and percent signs in the text need
// no escapes; only ")HELP" followed by a quote ends it. puts reads no format directives, so the
// URL-encoded example keeps single percent signs: %25 is a percent sign and %20 a space, giving
// "%THIS IS A TEST?" as the track text. In each option line the default comes first, and a range
// such as [-50-50] runs from -50 to 50. The text stops right after the last bracket because puts
// adds the closing newline.
const char usage_string[] = R"HELP(Usage: cardweave job-id user title copies options [file]

The CUPS raster filter of the Ostravine card printers. Options are given with the job, for
example with lpr -o or lp -o. The default value of each option is listed first; integer
ranges stand in brackets. Magnetic track text is URL-encoded, so that spaces and other
characters can travel inside the options:

  lpr -P queue -o MagTrack1=%25THIS%20IS%20A%20TEST%3F card.pdf

Boolean options may be given by their name alone, without "=True":

  lpr -P queue -o PrintBothSides card.pdf
  lpr -P queue -o DyeSubIntensity=10 card.pdf

Option names and values are case-insensitive. A job option takes effect only where the
queue's PPD offers it: the choices of a PPD option, or any value of a PPD attribute; file
names and the description of the queue's printer (ModelName, NickName, Technology,
LaminatorDevice) come from the PPD only.

Supported options:
  --version                   print the version and exit
  -h or --help                print this help and exit
  PrintToFile                 <file name> (PPD attribute only)
  PrintFromFile               <file name> (PPD attribute only)
  TeeToFile                   <file name> (PPD attribute only)
  ArgsFile                    <file name> (PPD attribute only)
  Copies                      [1-5]
  PageSize                    CR80, CR79
  CardThickness               30, 10, 20, 40
  CardHopper                  FirstAvailable, 1, 2
  Ribbon                      YMCKO, YMCKO_Half, YMCKOK, YMCKK, YMCFKO, YMCFKOK, YMCKOK_Half, YMCKOKO_Half, KStandard, KPremium, MonoColor, KO, BO, None
  Film                        Clear, None, Holographic, HighDurableClear (film printers)
  PrintBothSides              False, True
  SplitRibbon                 False, True
  PrintBackOnFront            False, True
  PrintBackOnly               False, True
  RotateImageFront            False, True
  RotateImageBack             False, True
  FPanelInvertImage           False, True
  FPanelDualPass              False, True
  DisablePrinting             False, True
  WriteOnly                   False, True
  ShiftDataLeft               False, True
  YMCUnderKFront              False, True
  YMCUnderKBack               False, True
  ColorMatching               System, None
  ResinDither                 Graphics, Photos
  DyeSubIntensity             [-50-50]
  ResinHeatFront              [-50-50]
  ResinHeatBack               [-50-50]
  OverlayHeat                 [-50-50]
  SharpnessOffset             [-50-50]
  ContrastOffset              [-50-50]
  GammaOffset                 [-50-50]
  YellowBalance               [-50-50]
  MagentaBalance              [-50-50]
  CyanBalance                 [-50-50]
  ImageVOffset                [-100-100]
  ImageHOffset                [-100-100]
  LamPosition                 [-100-100]
  Coercivity                  300, 600, 2750, 4000
  MagTrack1                   <URL-encoded text>
  MagTrack2                   <URL-encoded text>
  MagTrack3                   <URL-encoded text>
  Mag1TrackMode               ISO, JIS, Raw
  Mag2TrackMode               ISO, JIS, Raw
  Mag3TrackMode               ISO, JIS, Raw
  Mag1LRCGeneration           Even, None, Odd
  Mag2LRCGeneration           Even, None, Odd
  Mag3LRCGeneration           Even, None, Odd
  Mag1CharSize                7, 4, 5, 8 (bits)
  Mag2CharSize                5, 4, 7, 8 (bits)
  Mag3CharSize                5, 4, 7, 8 (bits)
  Mag1Parity                  Odd, None, Even
  Mag2Parity                  Odd, None, Even
  Mag3Parity                  Odd, None, Even
  Mag1ASCIIOffset             Space, Null, Zero
  Mag2ASCIIOffset             Zero, Space, Null
  Mag3ASCIIOffset             Zero, Space, Null
  Mag1BitDensity              210, 75, 128 (bits per inch)
  Mag2BitDensity              75, 128, 210 (bits per inch)
  Mag3BitDensity              210, 75, 128 (bits per inch)
  Mag1ReverseCharBits         False, True
  Mag2ReverseCharBits         False, True
  Mag3ReverseCharBits         False, True
  Mag1AddLeadingZeros         False, True
  Mag2AddLeadingZeros         False, True
  Mag3AddLeadingZeros         False, True
  PrintAreaFrontOption        FullCard, Defined, Undefined, OmitMagStripe, OmitSmartChip, OmitSignature
  PrintAreaBackOption         FullCard, Defined, Undefined, OmitMagStripe, OmitSmartChip, OmitSignature
  PrintAreaFrontApply         PrintAndOverlay, OverlayOnly, PrintOnly
  PrintAreaBackApply          PrintAndOverlay, OverlayOnly, PrintOnly
  PrintAreaFrontEnable{1-5}   False, True
  PrintAreaFrontXOrigin{1-5}  <integer> (dots at 300 dpi)
  PrintAreaFrontYOrigin{1-5}  <integer> (dots at 300 dpi)
  PrintAreaFrontXLength{1-5}  <integer> (dots at 300 dpi)
  PrintAreaFrontYLength{1-5}  <integer> (dots at 300 dpi)
  PrintAreaBackEnable{1-5}    False, True
  PrintAreaBackXOrigin{1-5}   <integer> (dots at 300 dpi)
  PrintAreaBackYOrigin{1-5}   <integer> (dots at 300 dpi)
  PrintAreaBackXLength{1-5}   <integer> (dots at 300 dpi)
  PrintAreaBackYLength{1-5}   <integer> (dots at 300 dpi)
  VisualSecurityArea          None, UpperLeft, UpperRight, LowerLeft, LowerRight
  VisualSecurityType          Shimlet, Provlet
  KPanelFrontApply            None, FullCard, Defined, Undefined
  KPanelBackApply             None, FullCard, Defined, Undefined
  KPanelFrontEnable{1-5}      False, True
  KPanelFrontXOrigin{1-5}     <integer> (dots at 300 dpi)
  KPanelFrontYOrigin{1-5}     <integer> (dots at 300 dpi)
  KPanelFrontXLength{1-5}     <integer> (dots at 300 dpi)
  KPanelFrontYLength{1-5}     <integer> (dots at 300 dpi)
  KPanelBackEnable{1-5}       False, True
  KPanelBackXOrigin{1-5}      <integer> (dots at 300 dpi)
  KPanelBackYOrigin{1-5}      <integer> (dots at 300 dpi)
  KPanelBackXLength{1-5}      <integer> (dots at 300 dpi)
  KPanelBackYLength{1-5}      <integer> (dots at 300 dpi)
  LamSpeed                    [8-55]
  LamSide                     None, FrontSide, BackSide, Bothsides, OppositeSides
  LamType1                    None, ClearFilm, RegisteredFilm, Veltrax_06, Veltrax_10, VeltraxAltPatch, HolographicFilm
  LamType2                    None, ClearFilm, RegisteredFilm, Veltrax_06, Veltrax_10, VeltraxAltPatch, HolographicFilm
  LamTransferTemp1            [500-1700]
  LamTransferTemp2            [500-1700])HELP";

// Reached from main only when the help flag is the one argument. The exit status is 1, as for
// --version and a wrong argument count, so a caller sees that no job ran.
void usage() {
    // Help goes to standard output, unlike the version and the short usage line, which main writes
    // on standard error.
    std::puts(usage_string);
    // std::exit flushes the standard streams before the process ends, so the whole buffered help
    // text reaches a pipe or file.
    std::exit(1);
}
