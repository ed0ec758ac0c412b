// The USB I/O plug-in's table, one method per entry. A handler without a usable interface stays
// valid: every call then answers -1, null or 0, so callers need no separate test. No lock: callers
// serialise per connection.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <memory>

class XPluginNS;
struct _VEKCBTInterface110;

class CIOHandlerNS {
public:
    // Loads the plug-in at `path` and starts it; a failed step leaves no interface.
    explicit CIOHandlerNS(const char* path);
    // Stops the plug-in (close, terminate, release).
    ~CIOHandlerNS();
    CIOHandlerNS(const CIOHandlerNS&) = delete;
    CIOHandlerNS& operator=(const CIOHandlerNS&) = delete;

    bool hasInterface() const { return mInterface != nullptr; }
    int32_t ioctl(uint32_t code, void* block);
    // The list records; a null Value when the plug-in fails.
    platform::Value createList();
    platform::Value createListV2();
    platform::Value createScanner(const platform::Value& selection);
    int32_t getPacketSize(void* channel, uint32_t* writeSize, uint32_t* readSize);
    int32_t open(platform::Object* device);
    int32_t close();
    int32_t openChannel(void** channel, const char* service);
    int32_t closeChannel(void* channel);
    int32_t write(void* channel, const unsigned char* buffer, uint32_t requestSize, unsigned char control,
                  uint32_t* actualSize);
    int32_t read(void* channel, unsigned char* buffer, uint32_t requestSize, unsigned char* control,
                 uint32_t* actualSize);
    int32_t openLM(platform::Object* device);
    int32_t closeLM();
    int32_t writeLM(const unsigned char* buffer, int32_t size, int32_t timeout);
    int32_t readLM(unsigned char* buffer, uint32_t requestSize, uint32_t* actualSize, int32_t timeout);

    // The network-setup bundle, whose PlugIns folder holds the plug-in; null when not found.
    static platform::Ref<platform::Bundle> GetVEKCBTContainerBundle();

private:
    const _VEKCBTInterface110* table() const;
    platform::Value listOf(uint32_t code);

    std::unique_ptr<XPluginNS> mPlugin;
    void* mInterface = nullptr;
};
