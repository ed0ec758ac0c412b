// The facade's result codes, enumerations and start parameters, shared by the facade, its device
// records and its managers.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLString.h>

#include <cstdint>
#include <list>
#include <map>

class IKLHBKCallbackIF;
class IKLHBKStringProviderIF;
class IKLStream;

// Returned and thrown by value; 0 is success. The configuration manager's codes share the space.
enum _KLHBK_RESULT : int32_t {
    KLHBK_RESULT_SUCCESS = 0,
    KLHBK_RESULT_ERROR = 1,
    KLHBK_RESULT_NOT_INITIALIZED = 2,
    KLHBK_RESULT_UNSUPPORTED_GROUP = 3,
    KLHBK_RESULT_INVALID_PARAMETER = 4,
    KLHBK_RESULT_INVALID_VALUE = 5,
    KLHBK_RESULT_ALREADY_REGISTERED = 11,
    KLHBK_RESULT_SETTINGS_MISSING = 12,
    KLHBK_RESULT_SETTINGS_MALFORMED = 13,
    KLHBK_RESULT_XML_ERROR = 14,
    KLHBK_RESULT_ENGINE_ERROR = 15,
    KLHBK_RESULT_MEMORY_ERROR = 16,
    KLHBK_RESULT_STOPPED = 17,
    KLHBK_RESULT_UNEXPECTED_ERROR = 18,
    KLHBK_RESULT_NO_DEVICE = 19,
    KLHBK_RESULT_RESOURCE_MISSING = 20,
    KLHBK_RESULT_OS_TOO_OLD = 21,
    KLHBK_RESULT_NOT_RUN = 23,
    KLHBK_RESULT_RUNNING = 24,
};

// What the listeners are told a device was reached over.
enum _KLHBK_CONNECT_TYPE : int32_t {
    KLHBK_CONNECT_OTHER = 0,
    KLHBK_CONNECT_WIRED = 1,
    KLHBK_CONNECT_WIRELESS = 2,
};

// The caller's choice of channel for a device command.
enum _KLHBK_USE_CONNECT_TYPE : int32_t {
    KLHBK_USE_CONNECT_AUTO = 0,
    KLHBK_USE_CONNECT_NETWORK = 1,
    KLHBK_USE_CONNECT_USB = 2,
};

// Slots of a device record's command-status table.
enum _TARGETNIF_COMMAND : int32_t {
    TARGETNIF_COMMAND_GET_DETAIL = 0,
    TARGETNIF_COMMAND_GET_DETAIL_RETRY = 1,
    TARGETNIF_COMMAND_GET_WIRELESS_LAN_INFO = 2,
    TARGETNIF_COMMAND_CHECK_PASSWORD = 3,
    TARGETNIF_COMMAND_SET_DETAIL = 4,
    TARGETNIF_COMMAND_REBOOT_POLLING = 5,
    TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS = 6,
    TARGETNIF_COMMAND_COUNT = 7,
};

enum _KLHBK_SETUP_ITEM_GROUP : int32_t {
    KLHBK_SETUP_ITEM_IP = 0,
    KLHBK_SETUP_ITEM_WIRELESS_LAN = 1,
    KLHBK_SETUP_ITEM_STORAGE = 2,
};

using _KLHBK_COMMAND = _KLECM_COMMAND;
using _KLHBK_ERROR = int32_t;
using _KLHBK_APPMODE = uint32_t;
using _KLHBK_CONNECTIONMODE = uint32_t;
using _KLHBK_WACMODE = int32_t;
using _KLHBK_GUIDETYPE = int32_t;
using _KLHBK_SETUPMENUTYPE = int32_t;
using _KLHBK_WIRELESS_SETUP_METHOD = int32_t;
using _KLHBK_CONNECTSTYLE = int32_t;
using _KLHBK_SSIDAUTOSETUP = int32_t;
using _KLHBK_PAGE = int32_t;
using _KLECS_RESULT = int32_t;
using _KLECS_STEP = int32_t;
using _KLECS_ALERTID = int32_t;
using _KLEASYAPP_EXIT_CODE = int32_t;
using _KLHBK_DIAGNOSIS_ITEM = int32_t;
using _KLHBK_DIAGNOSIS_RESULT = int32_t;

using KLHBKStringMap = std::map<CKLString, CKLString>;

// One entry of a "FileList" element.
struct _KL_XML_FILEINFO {
    CKLString name;
    CKLString format;
};
using KLXmlFileInfoList = std::list<_KL_XML_FILEINFO>;

// Filled by the bundle front and read once by CKLHBK::Initialize; strings are borrowed and a null
// string counts as empty.
struct KLHBK_InitializeParam {
    uint32_t appMode = 0;
    uint32_t connectionMode = 0;
    const char* destinationCode = nullptr;
    int32_t productType = -1;
    IKLHBKCallbackIF* callbackIF = nullptr;
    IKLHBKStringProviderIF* stringProvider = nullptr;
    const char* rootPath = nullptr;
    IKLStream* settingsStream = nullptr;
    const char* deviceInfoFilePath = nullptr;
    const char* stringResourceCode = nullptr;
    const char* uiResourceCode = nullptr;
    uint32_t uiOptionFlags = 0;
    int32_t deviceType = -1;
    int32_t wacMode = -1;
    uint8_t cablelessHelpFlag = 0;
    uint8_t guideless = 0;
    int32_t printerSupports5GHz = -1;
    uint8_t pcSupports5GHz = 0;
    const char* ssid = nullptr;
    const char* password = nullptr;
    uint8_t adhoc = 0;
    uint8_t usbKeychainPassword = 0;
};

// The facade's own copy of the start parameters.
struct _KLHBK_INITIALIZEINFO {
    uint32_t appMode = 0;
    int32_t productType = -1;
    uint32_t connectionMode = 0;
    CKLString destinationCode;
    IKLHBKCallbackIF* callbackIF = nullptr;
    IKLHBKStringProviderIF* stringProvider = nullptr;
    CKLString rootPath;
    IKLStream* settingsStream = nullptr;
    CKLString deviceInfoFilePath;
    CKLString stringResourceCode;
    CKLString uiResourceCode;
    int32_t deviceType = -1;
    int32_t wacMode = -1;
    uint8_t cablelessHelpFlag = 0;
    uint8_t guideless = 0;
    int32_t printerSupports5GHz = -1;
    CKLString ssid;
    CKLString password;
    uint8_t adhoc = 0;
    uint8_t usbKeychainPassword = 0;
};
