// The middleware's own fixed-layout records: configuration, settings, phases, head, buffers and
// the instance that holds them all. Nothing here is global; every record hangs off one instance.
#ifndef LINEWRIGHT_FBRECORDS_H
#define LINEWRIGHT_FBRECORDS_H

#include <linewright/Linewright.h>

#include <stdint.h>

extern "C" {

// Fixes the memory layout of the state that the entry points, the pass driver and the output path
// share. UNI_FB_GLOBAL embeds the settings, the configuration and two parallel tables, phases and
// passData, in which one FbPhase index selects both a phase's rules and its pass data. The head,
// the raster index, the local area and the row buffers hang off it by pointer, and a head's nozzle
// records point on to raster index records. The assertions at the end stop the build when a
// record's size changes.
constexpr int32_t FB_PHASE_COUNT = 6;
constexpr int32_t FB_SIM_POSITIONS = 255;
constexpr int32_t FB_SEARCH_CURSORS = 32;
constexpr int32_t FB_MODE_BYTES = 16;

// The numeric order matters: the pass driver reaches a later phase by adding one, and SetInitAdd
// treats the phases up to the footer and those after it as two groups with different limits.
enum FbPhase {
    FB_PHASE_FIRST_HEADER = 0,
    FB_PHASE_HEADER = 1,
    FB_PHASE_WEAVE = 2,
    FB_PHASE_FOOTER = 3,
    FB_PHASE_EXT_WEAVE = 4,
    FB_PHASE_FINAL_WEAVE = 5
};

// As the weave's pass count this means that position ends the phase: FbTDrvHPFB then compares the
// top raster with the footer's start raster instead of counting passes.
constexpr int32_t FB_PASSES_UNLIMITED = 0xFFFFFF;
constexpr int32_t FB_PASSES_COMPUTED = -100;

// FB_STATUS_PAGE_DONE comes with a 0 from the pass driver at the regular end of a page, so a 0
// there is not by itself an error.
enum FbStatus {
    FB_STATUS_NONE = 0,
    FB_STATUS_NO_BUFFER = 1,
    FB_STATUS_PASS_NOT_READY = 3,
    FB_STATUS_NO_MEMORY = 4,
    FB_STATUS_OUTPUT = 7,
    FB_STATUS_FEED = 8,
    FB_STATUS_PAGE_DONE = 9,
    FB_STATUS_PASS_STRUCTURE = 10,
    FB_STATUS_SPILL = 11,
    FB_STATUS_ROW_TOO_LONG = 12
};

typedef struct INIT_REC {
    uint32_t colorDef;
    uint32_t paperType;
    uint16_t hResolution;
    uint16_t vResolution;
    uint32_t weaveSelection;     /* 1 = weaving */
    uint16_t flagCopy;           /* init flag bit 0 */
    uint8_t dotSize;
    uint8_t reserved0;
    uint16_t topMargin;
    uint16_t bottomMargin;
    uint32_t leftOffset;         /* units as given; after set-up the position part in dots */
    uint32_t rowLength;          /* input bytes per raster; after set-up the padded row */
    int32_t pageLength;
    int32_t pageBottom;
    int32_t planeCount;
    uint32_t bitsPerPixel;
    // Counted in rasters: n nozzles span (n - 1) * nozzlePitch rasters, which is how SetInitAdd
    // places the footer.
    int32_t nozzlePitch;
    uint32_t rowGrowth;
    uint32_t leftPadding;
    uint32_t footerDistance;
    uint16_t modeCommandLength;
    uint8_t modeCommand[FB_MODE_BYTES];
    uint16_t reserved1;
    uint32_t rowPadding;
    uint32_t leftShift;
    uint16_t value4;
    uint16_t reserved2;
    int32_t pageExtensionStep;
    // Nonzero makes the footer's bottom limit pageBottom instead of pageLength.
    uint8_t twoHeaderMode;
    uint8_t reserved3[3];
    uint32_t initRecKind;
    int32_t firstPrintableOffset;
    int32_t blankBelowBound;
    uint16_t modeTableLayout;
    uint16_t headColorRow;       /* 0xFFFF = none */
    int32_t planeOffset[FB_MAX_PLANES];
    uint32_t planeOrder[FB_MAX_PLANES];
    uint16_t qualityIndex;
    uint16_t reserved4;
    uint32_t alignmentUnit;
    int32_t planeShift[FB_MAX_PLANES];
    uint16_t value11;
    uint16_t reserved5;
    int32_t baseShift;
    int32_t parityReference;
    int32_t verticalTargetOverride;
    int32_t footerReserve;
    uint8_t flagCopy16;
    uint8_t reserved6[3];
} INIT_REC;

typedef struct SETTING_REC {
    uint8_t mirror;
    uint8_t reserved0;
    uint16_t settingFlags;
    uint8_t compression;
    int8_t packBitsThreshold;
    uint8_t pageExtended;
    uint8_t flushing;
    uint8_t leftSplit;
    uint8_t formFeedAtEnd;
    uint16_t reserved1;
    int32_t lastPhase;
    // While this is set, FbWrite2 refuses blocks and flushes alike.
    uint8_t noBuffer;
    uint8_t reserved2;
    int16_t extMonoMode;         /* -1 = none */
    uint8_t ignorePaperKey;
    uint8_t restartAfterFlush;
    uint8_t shiftTextPresent;
    uint8_t reserved3;
    uint32_t topTrackingMode;
} SETTING_REC;

typedef struct CMD_SETTING_REC {
    uint32_t colorCommandForm;   /* 0: command 0, 1: command 1 */
    uint8_t carriageReturn;
    uint8_t positionByDotSize;
    uint8_t twoHead;
    uint8_t fourByteHPos;
    uint8_t fourByteVPos;
    uint8_t positionsInDots;
    uint16_t ackMode;
    uint16_t perPageModeForm;    /* 0 none, 1 command 5, 2 command 24 */
    uint8_t dotSizePerPage;
    uint8_t direction;
    uint32_t twoHeadVariant;
    uint8_t compressedSize;
    uint8_t reserved[3];
    uint32_t rasterWidthLimit;
    uint32_t reserved2;
} CMD_SETTING_REC;

typedef struct FBTPATTERN_REC {
    int32_t number;              /* -1 = none */
    // A feed pattern is read cyclically, by pass number modulo this count, so feed kind -5 fails
    // when the count is below one.
    int32_t count;
    int16_t* entries;            /* private copy, freed with the instance */
} FBTPATTERN_REC;

typedef struct FBTPROC_REC {
    int32_t phase;
    int32_t startRaster;
    // Zero marks an absent phase: it takes no pass, is skipped when a feed is borrowed from a
    // neighbour, and is not simulated.
    int32_t passCount;
    // Negative codes that singleFeed resolves; some give a fixed feed, some read the pattern and
    // some borrow the feed of another phase.
    int32_t feedKind;
    FBTPATTERN_REC feed;
    FBTPATTERN_REC mask;
    int32_t footerRule;
    int32_t nextPhase;
    // Top rasters of the passes of nextPhase, not of this phase; entries from simulatedCount on
    // are not filled by SimulateHead.
    int32_t simulated[FB_SIM_POSITIONS];
    int32_t simulatedCount;
    // Exclusive: a pass whose top raster equals this limit no longer belongs to the phase.
    int32_t topLimit;
    int32_t bottomLimit;
} FBTPROC_REC;

typedef struct FB_DATA_REC {
    int32_t a, b, c, d, e;
    int32_t nozzlePitch;
    int32_t interleave;          /* horizontal interleave P */
    int32_t passesPerRaster;     /* D */
    int32_t passesGiven;         /* -1 = computed */
    int32_t printModeIndex;
    int32_t interleaveOverride;  /* -1 = none */
    int32_t reserved;
    uint8_t* mask[3][4][4];      /* full, high-half and low-half mask tables */
} FB_DATA_REC;

typedef struct RASTERIDX_REC {
    int32_t raster;
    uint16_t printedMask;
    uint8_t isFree;
    uint8_t hasMemory;
    uint8_t ownsBlock;
    uint8_t reserved[7];
    uint8_t* area;
    uint32_t leadingBlank[FB_MAX_PLANES];
    uint32_t trailingBlank[FB_MAX_PLANES];
    uint8_t empty[FB_MAX_PLANES];
    uint8_t done[FB_MAX_PLANES];
} RASTERIDX_REC;

typedef struct NOZZLE_REC {
    int32_t nozzle;
    int32_t raster;
    uint32_t flags;
    uint32_t reserved;
    RASTERIDX_REC* entry;
} NOZZLE_REC;

typedef struct HEAD_REC {
    int32_t firstRaster;
    int32_t nozzleCount;
    uint32_t dataStart;
    uint32_t dataEndSkip;
    NOZZLE_REC* nozzles;
    uint32_t maskCode;
    uint32_t dataBytes;
    uint32_t compression;
    uint32_t size;
} HEAD_REC;

// The pointers are copied, not what they point to, so the host's context and resources must
// outlive the instance.
typedef struct FB_LOCAL_AREA {
    void* hostContext;
    const void* resources;
    FB_OUTPUT_PROC output;
    uint32_t hostFlags;
    uint32_t reserved;
} FB_LOCAL_AREA;

typedef struct UNI_FB_GLOBAL {
    SETTING_REC setting;
    CMD_SETTING_REC command;
    uint16_t mask;               /* 0xAAAA for 1 bit per pixel, 0xCCCC for 2 */
    uint16_t maskComplement;
    uint32_t refusedInPass;      /* a tolerated command of the pass being sent was refused */

    FBTPROC_REC phases[FB_PHASE_COUNT];
    FB_DATA_REC passData[FB_PHASE_COUNT];

    // At 0 the pass driver ignores the phase it is given and starts the page from the first
    // header.
    int32_t passCounter;         /* -1 before the first pass */
    int32_t phaseIndex;
    int32_t passNumber;
    int32_t verticalPosition;
    int32_t lastRasterStored;
    int32_t status;
    int32_t bufferClass;
    uint8_t perPageSent;
    uint8_t nextPassPending;
    uint8_t printedSinceAck;
    uint8_t reserved1;
    int32_t passTopRaster;
    int32_t topTrackingRaster;

    INIT_REC init;

    HEAD_REC* head;
    int32_t indexCount;
    int32_t reserved2;
    RASTERIDX_REC* index;
    void* spillFile;
    void* spillHead;
    int32_t searchCursor[FB_SEARCH_CURSORS];

    FB_LOCAL_AREA* local;

    // Taken by buildInstance once start rasters and limits are computed and before the first pass
    // is set up.
    FBTPROC_REC restartPhases[FB_PHASE_COUNT];
    // FB_GetValue reports this length rather than init.pageLength, so the answer keeps the value
    // from set-up.
    int32_t savedPageLength;
    int32_t savedPageBottom;

    uint8_t* workRow;
    uint8_t* compressionRow;
    uint8_t* blankRow;
} UNI_FB_GLOBAL;

}  // extern "C"

static_assert(sizeof(INIT_REC) == 1688, "INIT_REC layout");
static_assert(sizeof(SETTING_REC) == 28, "SETTING_REC is seven words");
static_assert(sizeof(CMD_SETTING_REC) == 32, "CMD_SETTING_REC is eight words");
static_assert(sizeof(FBTPATTERN_REC) == 16, "FBTPATTERN_REC layout");
// The 255 simulated positions take 1020 of these bytes, so a change to FB_SIM_POSITIONS must be
// matched here.
static_assert(sizeof(FBTPROC_REC) == 1088, "FBTPROC_REC layout");
// The second term is the 48 mask table pointers at eight bytes each, so this holds only where
// pointers are 64 bits wide.
static_assert(sizeof(FB_DATA_REC) == 48 + 8 * 48, "FB_DATA_REC layout");
// Written out for 128 planes: 24 fixed bytes, 1024 for the two blank counts and 256 for the two
// flag arrays, 1304 together.
static_assert(sizeof(RASTERIDX_REC) == 24 + 4 * 128 * 2 + 128 * 2, "RASTERIDX_REC layout");
static_assert(sizeof(NOZZLE_REC) == 24, "NOZZLE_REC layout");
static_assert(sizeof(HEAD_REC) == 40, "HEAD_REC layout");
static_assert(sizeof(FB_LOCAL_AREA) == sizeof(FB_HOST_REC), "the local area copies the host record");

#endif
