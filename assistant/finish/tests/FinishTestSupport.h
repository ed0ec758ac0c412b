// Shared set-up of the finishing pages' tests: the connection pages' test base with this library's
// layouts and pages, the demo model on the medium, and a private CUPS scheduler without queues, whose
// queue tools run under a system root of the test's own.
#pragma once

#include "ConnectTestSupport.h"
#include "CupsToolSandbox.h"
#include "PrivateCupsServer.h"

#include <finish/ZULFinishPages.h>

#include <reachwell/QBCUPSPrinterController.h>

#include <memory>

namespace finishtest {

inline constexpr const char* demoModel = "NORVO NV-Demo 300";

class FinishCupsTest : public connecttest::ConnectUITest {
protected:
    // The scheduler starts before the test's virtual clock exists: its start waits on real time.
    static void SetUpTestSuite() { server = std::make_unique<PrivateCupsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ConnectUITest::SetUp();
        ASSERT_TRUE(server && server->isReady());
        for (const auto& name : QBCUPSPrinterController::queueNames())
            ASSERT_TRUE(m_controller.removeQueue(name));
        platform::ui::Layout::addSearchFolder(FINISH_LAYOUTS);
        ZULFinishPages::registerPages();
        setModelFlags(std::string("DeviceID=") + demoModel);
    }
    void TearDown() override
    {
        platform::ui::Layout::removeSearchFolder(FINISH_LAYOUTS);
        ConnectUITest::TearDown();
    }
    std::vector<std::string> queues() { return QBCUPSPrinterController::queueNames(); }

    static inline std::unique_ptr<PrivateCupsServer> server;
    ToolSandbox m_tools;
    QBCUPSPrinterController m_controller;
};

} // namespace finishtest
