// The principal object's scanner tasks.
#include "CWispelScannerTasks.h"

#include <netsetup/front/WispelMessage.h>

#include <chrono>

using platform::Value;
using namespace std::chrono_literals;

CWispelScannerTasks::~CWispelScannerTasks()
{
    for (auto& timer : m_pending)
        timer.cancel();
    if (KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper())
        helper->ForgetDelegate(this);
    if (KLTLYCHelper* helper = KLTLYCHelper::SharedHelper())
        helper->ForgetDelegate(this);
}

void CWispelScannerTasks::later(std::function<void()> call)
{
    std::erase_if(m_pending, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
    m_pending.push_back(platform::RunLoop::main().addSingleShotTimer(10ms, std::move(call)));
}

int CWispelScannerTasks::transport_Pagewick(const Value& request)
{
    Value mac = request.get("MACAddress");
    Value model = request.get("ModelName");
    if (!mac.isString() || !model.isString())
        return -1;
    m_macAddress = mac.asString();
    m_modelName = model.asString();
    later([this] {
        m_owner.messageFromWispel(dictionaryWispelMessageInt(WispelConnection::ScannerSettings, 205, 2, 0));
        later([this] {
            KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper();
            if (!helper) {
                DoPagewickSettingsComplete(1);
                return;
            }
            helper->DoPagewickSettings(this, false, &m_modelName, &m_macAddress, true, false);
        });
    });
    return 0;
}

void CWispelScannerTasks::DoPagewickSettingsComplete(int result)
{
    if (result == 0)
        KLPagewickHelper::SaveMACAddres_TG(m_macAddress);
    m_macAddress.clear();
    m_modelName.clear();
    m_owner.messageFromWispel(dictionaryWispelMessageInt(WispelConnection::ScannerSettings, 100, 2, result == 0 ? 0 : -3000));
}

int CWispelScannerTasks::transport_TLYC(const Value& request)
{
    m_tlycOption = request;
    later([this] {
        KLTLYCHelper* helper = KLTLYCHelper::SharedHelper();
        if (!helper) {
            DoTLYCComplete(-1, 0);
            return;
        }
        helper->Run(this, WispelIntValue(m_tlycOption, "ConnectionType"), m_tlycOption);
    });
    return 0;
}

void CWispelScannerTasks::DoTLYCComplete(int result, int exitStatus)
{
    int mode = WispelIntValue(m_tlycOption, "ConnectionType");
    m_tlycOption = Value();
    Value reply = dictionaryWispelMessageInt(mode, 100, 2, result);
    if (result == 0)
        reply.set("TLYCResult", std::to_string(exitStatus));
    m_owner.messageFromWispel(reply);
}
