/* Hooks of the stand-in driver data manager for tests; the real library has none of them. */
#ifndef NVIJDM_NVIJDATAMANAGERSTANDIN_H
#define NVIJDM_NVIJDATAMANAGERSTANDIN_H

#include <nvijdm/NVIJDataManagerMessages.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The fixture dictionary that every later message 1000 opens (shared, not copied); none: read the
 * property list named by NVIJ_DATAMANAGER_FIXTURE instead. */
void NVIJDMStandIn_SetFixture(NVIJDMObjectRef dictionary);
/* The codes received so far, oldest first; answers their count and copies up to `capacity`. */
size_t NVIJDMStandIn_Messages(uint32_t* codes, size_t capacity);
void NVIJDMStandIn_ClearMessages(void);
/* Blocks whose results were handed out and not yet released. */
size_t NVIJDMStandIn_LentBlocks(void);
size_t NVIJDMStandIn_OpenContexts(void);

#ifdef __cplusplus
}
#endif

#endif
