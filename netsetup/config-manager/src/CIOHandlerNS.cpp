// The USB I/O plug-in's entries.
#include <netsetup/config-manager/CIOHandlerNS.h>

#include <netsetup/config-manager/XPluginNS.h>
#include <usb-plugin/DEVARUdInterface.h>

#include <platform/core/Bundle.h>

CIOHandlerNS::CIOHandlerNS(const char* path)
{
    if (!path)
        return;
    mPlugin = std::make_unique<XPluginNS>(path, DEVARUD_PLUGIN_TYPE_ID);
    mInterface = mPlugin->getInterface(DEVARUD_INTERFACE_ID);
    if (!mInterface) {
        mPlugin.reset();
        return;
    }
    if (table()->Initialize(mInterface) != 0) {
        table()->Release(mInterface);
        mInterface = nullptr;
        mPlugin.reset();
    }
}

CIOHandlerNS::~CIOHandlerNS()
{
    if (mPlugin && mInterface) {
        table()->Close(mInterface);
        table()->Terminate(mInterface);
        table()->Release(mInterface);
        mInterface = nullptr;
    }
}

platform::Ref<platform::Bundle> CIOHandlerNS::GetVEKCBTContainerBundle()
{
    return platform::Bundle::withIdentifier("com.norvo.linkmere.Wispel");
}

const _VEKCBTInterface110* CIOHandlerNS::table() const
{
    return *static_cast<const _VEKCBTInterface110* const*>(mInterface);
}

int32_t CIOHandlerNS::ioctl(uint32_t code, void* block) { return mInterface ? table()->Control(mInterface, code, block) : -1; }

platform::Value CIOHandlerNS::listOf(uint32_t code)
{
    void* list = nullptr;
    if (!mInterface || table()->Control(mInterface, code, &list) != 0)
        return platform::Value();
    return platform::Value::adopt(static_cast<platform::Object*>(list));
}

platform::Value CIOHandlerNS::createList() { return listOf(DEVARUD_CONTROL_PRINTER_LIST); }

platform::Value CIOHandlerNS::createListV2() { return listOf(DEVARUD_CONTROL_PRINTER_LIST_V2); }

platform::Value CIOHandlerNS::createScanner(const platform::Value& selection)
{
    DEVARUdScannerListBlock block{selection.object(), nullptr};
    if (!mInterface || table()->Control(mInterface, DEVARUD_CONTROL_SCANNER_LIST, &block) != 0)
        return platform::Value();
    return platform::Value::adopt(static_cast<platform::Object*>(block.list));
}

int32_t CIOHandlerNS::getPacketSize(void* channel, uint32_t* writeSize, uint32_t* readSize)
{
    if (!channel || !mInterface)
        return -1;
    DEVARUdPacketSizeBlock block{channel, 0, 0};
    int32_t result = table()->Control(mInterface, DEVARUD_CONTROL_PACKET_SIZE, &block);
    if (result == 0) {
        if (writeSize)
            *writeSize = block.writeSize;
        if (readSize)
            *readSize = block.readSize;
    }
    return result;
}

int32_t CIOHandlerNS::open(platform::Object* device) { return mInterface ? table()->Open(mInterface, device, -1) : -1; }

int32_t CIOHandlerNS::close()
{
    if (mInterface)
        table()->Close(mInterface);
    return 0;
}

int32_t CIOHandlerNS::openChannel(void** channel, const char* service)
{
    if (!channel || !mInterface || *channel)
        return -1;
    return table()->OpenChannel(mInterface, channel, service, -1);
}

int32_t CIOHandlerNS::closeChannel(void* channel)
{
    if (!channel || !mInterface)
        return 0;
    return table()->CloseChannel(mInterface, channel);
}

int32_t CIOHandlerNS::write(void* channel, const unsigned char* buffer, uint32_t requestSize, unsigned char control,
                            uint32_t* actualSize)
{
    if (!actualSize || !channel || !mInterface)
        return -1;
    *actualSize = requestSize;
    return table()->Write(mInterface, channel, buffer, actualSize, static_cast<int32_t>(control), -1);
}

int32_t CIOHandlerNS::read(void* channel, unsigned char* buffer, uint32_t requestSize, unsigned char* control,
                           uint32_t* actualSize)
{
    if (!actualSize || !channel || !mInterface)
        return -1;
    *actualSize = requestSize;
    return table()->Read(mInterface, channel, buffer, actualSize, control, -1);
}

int32_t CIOHandlerNS::openLM(platform::Object* device) { return mInterface ? table()->OpenLM(mInterface, device, -1) : -1; }

int32_t CIOHandlerNS::closeLM()
{
    if (mInterface)
        table()->CloseLM(mInterface);
    return 0;
}

int32_t CIOHandlerNS::writeLM(const unsigned char* buffer, int32_t size, int32_t timeout)
{
    return mInterface ? table()->WriteLM(mInterface, buffer, size, timeout) : -1;
}

int32_t CIOHandlerNS::readLM(unsigned char* buffer, uint32_t requestSize, uint32_t* actualSize, int32_t timeout)
{
    if (!actualSize || !mInterface)
        return -1;
    *actualSize = requestSize;
    return table()->ReadLM(mInterface, buffer, actualSize, timeout);
}
