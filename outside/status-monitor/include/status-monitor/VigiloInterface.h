/* The status monitor as the CUPS filter binds it: its eight entry points and the records handed to them.
 * Shared by the filter's binding and the stand-in. 64-bit layout. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SVigiloInitialize {
    int32_t utilityType;
    const void* modelName; /* platform string, the filter's; copied by the monitor when kept */
    const void* queueName; /* platform string */
    int32_t processID;
    int32_t jobID;
    int32_t jobAttribute;
    uint8_t reserved[92];
} SVigiloInitialize;

/* All zero: the filter sets no field. */
typedef struct SVigiloIOSetup {
    uint8_t reserved[128];
} SVigiloIOSetup;

typedef long (*VigiloInitializeProc)(SVigiloInitialize* record, void** instance);
typedef long (*VigiloTerminalProc)(void* instance);
typedef long (*VigiloIOSetupProc)(void* instance, SVigiloIOSetup* setup, void* plugInInstance, void** ioInstance);
typedef long (*VigiloIOReleaseProc)(void* instance, void* ioInstance);
typedef long (*VigiloGetICInfoProc)(void* instance, void* info);
typedef long (*VigiloLaunchKQDProc)(void* instance);
typedef long (*VigiloQuitKQDProc)(void* instance);
typedef long (*VigiloLaunchZarnumProc)(void* instance);

#ifdef __cplusplus
}
static_assert(sizeof(SVigiloInitialize) == 128, "status-monitor record layout");
static_assert(sizeof(SVigiloIOSetup) == 128, "status-monitor record layout");
#endif
