// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every row of the settings table, in table order, as X(keyword, category, property). The
// keyword names the job option, PPD option and PPD attribute that set the row; category and
// property (both non-null) name the driver-core property that receives its value. The letter
// case of the keywords is part of the PPD interface (Mag1Charsize but Mag3CharSize,
// PrintBackonFront, DyesubIntensity, YMCunderKFront).

// A row that stays inside the front end.
#define RIP_LOCAL(X, keyword) X(keyword, nullptr, nullptr)

// A rectangle in dots: {prefix}XStart, YStart, XLength, YLength.
#define RIP_RECT(X, prefix)                                                                        \
    RIP_LOCAL(X, prefix##XStart)                                                                   \
    RIP_LOCAL(X, prefix##YStart)                                                                   \
    RIP_LOCAL(X, prefix##XLength)                                                                  \
    RIP_LOCAL(X, prefix##YLength)

// Area n of a side: {kind}{side}Enable{n}, XOrigin, YOrigin, XLength, YLength.
#define RIP_AREA(X, kind, side, n)                                                                 \
    RIP_LOCAL(X, kind##side##Enable##n)                                                            \
    RIP_LOCAL(X, kind##side##XOrigin##n)                                                           \
    RIP_LOCAL(X, kind##side##YOrigin##n)                                                           \
    RIP_LOCAL(X, kind##side##XLength##n)                                                           \
    RIP_LOCAL(X, kind##side##YLength##n)

// Areas 1 to 5 of one side, five local rows each. For example, (X, KPanel, Front) gives
// KPanelFrontEnable1, KPanelFrontXOrigin1, … up to KPanelFrontYLength5.
#define RIP_AREA_SIDE(X, kind, side)                                                               \
    RIP_AREA(X, kind, side, 1)                                                                     \
    RIP_AREA(X, kind, side, 2)                                                                     \
    RIP_AREA(X, kind, side, 3) RIP_AREA(X, kind, side, 4) RIP_AREA(X, kind, side, 5)

// Five areas of the front, then five of the back.
#define RIP_AREAS(X, kind) RIP_AREA_SIDE(X, kind, Front) RIP_AREA_SIDE(X, kind, Back)

// The four corners of one visual-security type in one orientation.
#define RIP_VISUAL_CORNERS(X, type, orientation)                                                   \
    RIP_RECT(X, type##UL##orientation)                                                             \
    RIP_RECT(X, type##UR##orientation)                                                             \
    RIP_RECT(X, type##LL##orientation) RIP_RECT(X, type##LR##orientation)

// Portrait corners come first, then landscape, in the order UL, UR, LL, LR. Each corner is four
// rectangle rows, so each type gives 32 local rows. For example, Shimlet yields
// ShimletULPortXStart first and ShimletLRLandYLength last.
#define RIP_VISUAL_TYPE(X, type) RIP_VISUAL_CORNERS(X, type, Port) RIP_VISUAL_CORNERS(X, type, Land)

// The settings of one magnetic track (the size keyword's case differs between tracks).
#define RIP_MAG_TRACK(X, n, sizeKeyword)                                                           \
    RIP_LOCAL(X, MagTrack##n)                                                                      \
    X(Mag##n##TrackMode, "MagneticEncodingTrack" #n, "Mode")                                       \
    X(Mag##n##LRCGeneration, "MagneticEncodingTrack" #n, "LRCGeneration")                          \
    X(sizeKeyword, "MagneticEncodingTrack" #n, "Size")                                             \
    X(Mag##n##Parity, "MagneticEncodingTrack" #n, "Parity")                                        \
    X(Mag##n##ASCIIOffset, "MagneticEncodingTrack" #n, "Offset")                                   \
    X(Mag##n##BitDensity, "MagneticEncodingTrack" #n, "Density")                                   \
    X(Mag##n##ReverseCharBits, "MagneticEncodingTrack" #n, "ReverseBitOrder")                      \
    X(Mag##n##AddLeadingZeros, "MagneticEncodingTrack" #n, "AddLeadingZeros")

// The settings of laminator n. "Lamination" #n joins string literals into the category
// "Lamination1" or "Lamination2". These keywords carry the number (LamPosition1), so they differ
// from the unnumbered LamPosition row, whose category is plain "Lamination".
#define RIP_LAMINATOR(X, n)                                                                        \
    X(LamType##n, "Lamination" #n, "Type")                                                         \
    X(LamTransferTemp##n, "Lamination" #n, "Temperature")                                          \
    X(LamPosition##n, "Lamination" #n, "Position")                                                 \
    X(LamMode##n, "Lamination" #n, "Mode")

// Every row is one call of the caller's X, so a single expansion visits the whole table in this
// order. The nested macros expand in place. Each magnetic track therefore gives its local
// MagTrackn row, then eight rows in category "MagneticEncodingTrackn". The area, rectangle and
// visual-security rows are all local.
#define RIP_SETTINGS(X)                                                                            \
    X(PageSize, "Card", "Size")                                                                    \
    X(Copies, "Card", "Copies")                                                                    \
    X(CardHopper, "Card", "Hopper")                                                                \
    X(CardThickness, "Card", "Thickness")                                                          \
    RIP_LOCAL(X, Cardvigilitor)                                                                    \
    RIP_LOCAL(X, RibbonAutoDetect)                                                                 \
    X(Ribbon, "DeviceOptions", "RibbonType")                                                       \
    X(Film, "DeviceOptions", "TransferFilmType")                                                   \
    X(PrintBothSides, "DeviceOptions", "DualSided")                                                \
    X(SplitRibbon, "DeviceOptions", "SplitRibbon")                                                 \
    X(PrintBackonFront, "DeviceOptions", "BackOnFront")                                            \
    X(PrintBackOnly, "DeviceOptions", "BackSideOnly")                                              \
    RIP_LOCAL(X, ResAutoDetect)                                                                    \
    X(DisablePrinting, "DeviceOptions", "DisablePrinting")                                         \
    RIP_LOCAL(X, RotateImageFront)                                                                 \
    RIP_LOCAL(X, RotateImageBack)                                                                  \
    X(FPanelDualPass, "DeviceOptions", "DualPass")                                                 \
    X(IPanel, "DeviceOptions", nullptr)                                                            \
    X(FPanelInvertImage, "DeviceOptions", "InvertFPanel")                                          \
    X(PrintAreaFrontApply, "DeviceOptions", "ExclusionAreaFront")                                  \
    X(PrintAreaBackApply, "DeviceOptions", "ExclusionAreaBack")                                    \
    X(WriteOnly, "DeviceOptions", "WriteOnly")                                                     \
    X(YMCunderKFront, "DeviceOptions", "YMCunderKFront")                                           \
    X(YMCunderKBack, "DeviceOptions", "YMCunderKBack")                                             \
    X(Printmode, "DeviceOptions", "Printmode")                                                     \
    X(EncryptJobEnable, "DeviceOptions", "EncryptJobData")                                         \
    X(ResinScramble, "DeviceOptions", "ResinScramble")                                             \
    X(ColorMatching, "ImageColor", "ColorMatching")                                                \
    X(ResinDither, "ImageColor", "ResinDither")                                                    \
    X(DyesubIntensity, "ImageColor", "DyeSubIntensity")                                            \
    X(ResinHeatFront, "ImageColor", "HeatFront")                                                   \
    X(ResinHeatBack, "ImageColor", "HeatBack")                                                     \
    X(SharpnessOffset, "ImageColor", "Sharpness")                                                  \
    X(ContrastOffset, "ImageColor", "Contrast")                                                    \
    X(GammaOffset, "ImageColor", "Gamma")                                                          \
    X(YellowBalance, "ImageColor", "BalanceYellow")                                                \
    X(MagentaBalance, "ImageColor", "BalanceMagenta")                                              \
    X(CyanBalance, "ImageColor", "BalanceCyan")                                                    \
    X(OverlayHeat, "ImageColor", "OverlayHeatOffset")                                              \
    X(EraseIntensity, "ImageColor", "EraseHeatOffset")                                             \
    X(ImageVOffset, "ImagePosition", "Vertical")                                                   \
    X(ImageHOffset, "ImagePosition", "Horizontal")                                                 \
    X(TransferHeat, "ImageTransfer", "Temperature")                                                \
    X(TransferDwell, "ImageTransfer", "DwellTime")                                                 \
    X(FlattenerEnable, "Flattener", "Enabled")                                                     \
    X(FlattenerDwellOffset, "Flattener", "DwellTimeOffset")                                        \
    X(FlattenerTempOffset, "Flattener", "TemperatureOffset")                                       \
    X(FlattenerDelay, "Flattener", "Delay")                                                        \
    X(Coercivity, "MagneticEncoding", "Coercivity")                                                \
    X(ShiftDataLeft, "MagneticEncoding", "ShiftDataLeft")                                          \
    RIP_MAG_TRACK(X, 1, Mag1Charsize)                                                              \
    RIP_MAG_TRACK(X, 2, Mag2Charsize)                                                              \
    RIP_MAG_TRACK(X, 3, Mag3CharSize)                                                              \
    RIP_LOCAL(X, LamAutoDetect)                                                                    \
    X(LamPosition, "Lamination", "Position")                                                       \
    X(LamSpeed, "Lamination", "DwellTime")                                                         \
    X(LamSide, "Lamination", "Side")                                                               \
    RIP_LAMINATOR(X, 1)                                                                            \
    RIP_LAMINATOR(X, 2)                                                                            \
    X(BlackThreshold_R, "BlackThreshold", "Red")                                                   \
    X(BlackThreshold_G, "BlackThreshold", "Green")                                                 \
    X(BlackThreshold_B, "BlackThreshold", "Blue")                                                  \
    X(WhiteLevel_R, "WhiteLevel", "Red")                                                           \
    X(WhiteLevel_G, "WhiteLevel", "Green")                                                         \
    X(WhiteLevel_B, "WhiteLevel", "Blue")                                                          \
    X(Technology, "Hidden", "Technology")                                                          \
    X(LaminatorDevice, "Hidden", "LaminatorDevice")                                                \
    RIP_LOCAL(X, KPanelFrontApply)                                                                 \
    RIP_LOCAL(X, KPanelBackApply)                                                                  \
    RIP_LOCAL(X, FPanelFrontFilename)                                                              \
    RIP_LOCAL(X, FPanelBackFilename)                                                               \
    RIP_LOCAL(X, IPanelFrontFilename)                                                              \
    RIP_LOCAL(X, IPanelBackFilename)                                                               \
    RIP_LOCAL(X, PrintAreaFrontOption)                                                             \
    RIP_LOCAL(X, PrintAreaBackOption)                                                              \
    RIP_AREAS(X, PrintArea)                                                                        \
    RIP_AREAS(X, KPanel)                                                                           \
    RIP_RECT(X, CR80MagStripeISO)                                                                  \
    RIP_RECT(X, CR80MagStripeJIS)                                                                  \
    RIP_RECT(X, CR79MagStripeISO)                                                                  \
    RIP_RECT(X, CR79MagStripeJIS)                                                                  \
    RIP_RECT(X, CR80Signature)                                                                     \
    RIP_RECT(X, CR79Signature)                                                                     \
    RIP_RECT(X, CR80SmartChip)                                                                     \
    RIP_RECT(X, CR79SmartChip)                                                                     \
    RIP_LOCAL(X, VisualSecurityType)                                                               \
    RIP_LOCAL(X, VisualSecurityArea)                                                               \
    RIP_LOCAL(X, VisualSecurityOrientation)                                                        \
    RIP_VISUAL_TYPE(X, Shimlet)                                                                    \
    RIP_VISUAL_TYPE(X, Provlet)                                                                    \
    RIP_LOCAL(X, ModelName)                                                                        \
    RIP_LOCAL(X, NickName)                                                                         \
    RIP_LOCAL(X, PrintToFile)                                                                      \
    RIP_LOCAL(X, PrintFromFile)                                                                    \
    RIP_LOCAL(X, TeeToFile)                                                                        \
    RIP_LOCAL(X, ArgsFile)                                                                         \
    RIP_LOCAL(X, SystemColorProfile)                                                               \
    RIP_LOCAL(X, ColorProfileFilename)                                                             \
    RIP_LOCAL(X, ColorProfileRGBIntent)                                                            \
    RIP_LOCAL(X, ColorProfileCLRIntent)                                                            \
    RIP_LOCAL(X, CardvigilitorFilename)                                                            \
    RIP_LOCAL(X, XmlFilename)                                                                      \
    RIP_LOCAL(X, RasterFilterActive)
