/* The I/O-support framework as the CUPS filter binds it: its nine entry points and the address-type query
 * record. Shared by the filter's binding and the stand-ins that stand in its place. 64-bit layout. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The selector of QELSupportExtension that answers the connection's address type. */
enum { kQELExtensionAddressType = 10, kQELAddressTypeUniDirectional = 12, kQELAddressTypeTwoWay = 1 };

/* Answers 0 to go on, -1 once the job has been cancelled. */
typedef long (*QELAddressTypeCallBack)(void* context);

typedef struct SQELAddressTypeQuery {
    const void* address;   /* the platform data object of the queue's device address */
    const void* attribute; /* the model's I/O attribute text, a platform string */
    int32_t addressType;   /* out */
    QELAddressTypeCallBack callback;
    void* context;
    uint32_t reserved;
} SQELAddressTypeQuery;

/* The entry points; those the filter never calls must exist all the same. */
typedef const void* (*QELSupportCreateQELAddressFromQNameProc)(const char* queueName);
typedef const void* (*QELSupportCreateQELAddressFromQNameV2Proc)(const char* queueName); /* new data object */
typedef const void* (*QELSupportCreateQELAddressFromDeviceURIProc)(const char* deviceURI);
typedef const void* (*QELSupportCreateQELAddressFromDeviceURIv2Proc)(const char* deviceURI);
typedef const void* (*QELSupportCreateQELInfoFromQNameProc)(const char* queueName);
typedef const void* (*QELSupportUTPreferenceDataBaseProc)(void);
typedef void* (*QELSupportVEKPluginInstanceSetupProc)(const char* queueName, void* reserved1, void* reserved2);
typedef void (*QELSupportVEKPluginInstanceReleaseProc)(void* instance);
typedef long (*QELSupportExtensionProc)(long selector, void* record);

/* A plug-in instance (and the status monitor's I/O instance) begins with its interface lookup. */
typedef void* (*VEKQueryInterfaceProc)(void* instance, const char* interfaceID);
typedef struct VEKInstanceHead {
    VEKQueryInterfaceProc QueryInterface;
} VEKInstanceHead;

/* The plug-in's I/O interface: a pointer to its function table; every operation takes the interface first
 * and answers 0 for success. Entries 0, 12 and 15 are not used by the filter. */
typedef struct VEKIOInterface VEKIOInterface;
typedef int32_t (*VEKIOProc)(VEKIOInterface* self);
typedef struct VEKIOFunctions {
    void* reserved0;
    VEKIOProc Release;
    int32_t (*SetUp)(VEKIOInterface* self, long recordKind, void* record);
    VEKIOProc UndoSetUp;
    VEKIOProc Open;
    VEKIOProc Close;
    int32_t (*ControlRequest)(VEKIOInterface* self, long code, void* argument);
    VEKIOProc Cancel;
    int32_t (*Write)(VEKIOInterface* self, const char* bytes, long* length);
    int32_t (*Flush)(VEKIOInterface* self, uint8_t value);
    VEKIOProc Tab;
    int32_t (*Status)(VEKIOInterface* self, char* buffer256);
    void* reserved12;
    int32_t (*ControlElement)(VEKIOInterface* self, void* element);
    int32_t (*GetInfo)(VEKIOInterface* self, void* info);
    void* reserved15;
    int32_t (*PrinterControl)(VEKIOInterface* self, unsigned long code, void* block);
} VEKIOFunctions;
struct VEKIOInterface {
    const VEKIOFunctions* functions;
};

enum { kVEKSetupDirect = 500, kVEKSetupMonitored = 1 };

/* Why an operation of the stand-in plug-in's I/O interface failed: its result, and the error its error
 * callback is told. */
enum {
    kVEKIOErrorNoAnswer = -3001,         /* nothing listens, or the printer did not answer in time */
    kVEKIOErrorConnectionLost = -3002,   /* the printer ended the connection */
    kVEKIOErrorUnreadableAnswer = -3003, /* an answer that is none of the protocol, or cut short */
    kVEKIOErrorRefused = -3004,          /* the printer refused the request */
};

/* Transfer errors on the direct road, told before the failed operation returns; the filter answers -1,
 * and the plug-in then fails the operation. */
typedef long (*VEKXErrorCallBack)(void* context, long error, char* text);

typedef struct SVEKDirectSetup {
    const void* address;
    void* reserved1;
    void* reserved2;
    VEKXErrorCallBack errorCallback;
    void* errorContext;
    const void* attribute;
    int32_t minusOne; /* -1 */
} SVEKDirectSetup;

typedef struct SVEKMonitoredSetup {
    const void* address;
    void* notificationContext;
    void* monitorIOInstance;
    int (*cancelCallback)(unsigned long code, void* context);
    void* cancelContext;
    const void* attribute;
    uint32_t reserved;
    int (*notificationCallback)(void* context, const void* message, const void** reply);
    void* monitorInstance;
} SVEKMonitoredSetup;

#ifdef __cplusplus
}
static_assert(sizeof(SQELAddressTypeQuery) == 48, "I/O-support record layout");
static_assert(sizeof(VEKIOFunctions) == 17 * sizeof(void*), "I/O interface table layout");
static_assert(sizeof(SVEKDirectSetup) == 56, "I/O setup record layout");
static_assert(sizeof(SVEKMonitoredSetup) == 72, "I/O setup record layout");
#endif
