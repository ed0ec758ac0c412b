/* The host's tone settings of the monochrome-photo path (colour mode 7): CMM_INFO's monoAdjust
   points to one. The library only reads it; a value out of range fails creation with 6. */
#ifndef HALFTONE_ZELO_TONE_SETTINGS_H
#define HALFTONE_ZELO_TONE_SETTINGS_H

#include <stdint.h>

typedef struct ZeloToneSettings {
    int32_t toneX;          /* toneX^2 + toneY^2 <= 5625: a position in the tone circle */
    int32_t toneY;
    int32_t gamma;          /* > 0 */
    int32_t brightness;     /* -25..25 */
    int32_t contrast;       /* -25..25 */
    int32_t shadow;         /* -25..25 */
    int32_t highlight;      /* -25..25 */
    int32_t maxDensity;     /* -50..0 */
    int32_t highlightPoint; /* 0 or 1 */
} ZeloToneSettings;

#endif
