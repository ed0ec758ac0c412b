// The configuration protocol run through the module framework: a protocol instance chained over
// a scripted stream module, called on a worker thread, its result delivered as a callback on the
// dispatching thread.
#include "KLPCTestSupport.h"

#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/protocols/CKLMDKLPCModule.h>
#include <netsetup/protocols/IKLPCTransport.h>

#include <gtest/gtest.h>

#include <deque>
#include <thread>

namespace {

// A stream module whose instances answer every write with the next scripted reply.
class ScriptStreamModule : public CKLModule {
public:
    struct Stream : IKLModInstanceIF, IKLPCTransport {
        explicit Stream(std::deque<std::vector<unsigned char>>& script) : script(script) {}
        void CallMethod(CKLModuleInstance*, const char*, CKLTarget*) override {}
        void SetToAddress(const char*) override {}
        void WritePacket(const unsigned char* bytes, int length) override { sent.emplace_back(bytes, bytes + length); }
        int ReadPacket(unsigned char* buffer, int capacity, int) override
        {
            if (script.empty())
                KL_THROW(EKLTimeoutException, "test", "ScriptStream");
            auto reply = script.front();
            script.pop_front();
            int n = std::min<int>(capacity, static_cast<int>(reply.size()));
            std::copy(reply.begin(), reply.begin() + n, buffer);
            return n;
        }
        void SetLastPacketStatus(int) override {}
        std::deque<std::vector<unsigned char>>& script;
        std::vector<std::vector<unsigned char>> sent;
    };
    std::deque<std::vector<unsigned char>> script;

protected:
    IKLModInstanceIF* onNew() override { return new Stream(script); }
    void onDelete(IKLModInstanceIF* object) override { delete object; }
};

const char* kDefinitions = R"(<KLPC>
  <PacketList name="Read"><Function deviceType="00" function="0010" packetType="Q"/></PacketList>
  <PacketFormat deviceType="00" function="0010">
    <RecvDataFormat><Field name="n" type="VarString" propertyPath="Info.Name"/></RecvDataFormat></PacketFormat>
</KLPC>)";

struct Outcome {
    std::string text;
    std::thread::id thread;
};

} // namespace

TEST(KLPCModule, RequestThroughAChainReportsOnTheDispatchingThread)
{
    auto definitions = parseXml(kDefinitions);
    CKLModuleController controller;
    auto* klpc = new CKLMDKLPCModule(definitions->GetRootElement());
    auto* stream = new ScriptStreamModule();
    controller.AddModuleStaticLibrary("KLMDKLPC", klpc);
    controller.AddModuleStaticLibrary("KLMDScriptStream", stream);
    controller.Initialize();
    EXPECT_EQ(klpc->GetPacketCount("Read"), 1);

    stream->script.push_back({'N', 'O', 'R', 'V', 'O', 'q', 0, 0, 0, 0x10, 0, 0, 0, 4, 0, 2, 'N', 'V'});
    auto root = controller.CreateInstance("KLMDKLPC", "Device.KLPC");
    root->AddSubInstance(controller.CreateInstance("KLMDScriptStream", "Device.KLPC.Stream"));
    CKLTarget target;
    Outcome outcome;
    std::thread worker([&] {
        EKLException* failure = nullptr;
        try {
            root->CallMethod("Read", &target);
        } catch (EKLException* e) {
            failure = e;
        }
        controller.PostCallbackUser(root, &target,
                                    [](int code, void* user, CKLCallbackInfo* info) {
                                        auto* out = static_cast<Outcome*>(user);
                                        out->thread = std::this_thread::get_id();
                                        CKLProperty* name =
                                            info->GetTarget()->GetRootProperty()->PathToProperty("Info.Name", false);
                                        out->text = std::to_string(code) + " " +
                                                    (name ? static_cast<const char*>(name->ToString("")) : "-") +
                                                    (info->GetException() ? " failed" : "");
                                    },
                                    1, &outcome, failure);
    });
    worker.join();
    EXPECT_TRUE(controller.DispatchCallback(0));
    EXPECT_EQ(outcome.text, "1 NV");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    auto* sent = dynamic_cast<ScriptStreamModule::Stream*>(root->GetFirstSubInstance()->GetObject());
    ASSERT_EQ(sent->sent.size(), 1u);
    EXPECT_EQ(sent->sent[0][5], 'Q');

    // Unknown packet lists are a quiet no-op; a timeout comes back as the callback's exception.
    root->CallMethod("NoSuchList", &target);
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { root->CallMethod("Read", &target); }));
    root.reset();
    controller.Terminate();
}
