// Binding of the status monitor: by identifier, else "<driver base>/Libraries/Vigilo2.framework"; all
// eight entry points must exist, four are called.
#pragma once

#include <driver/utility/CCFBundle.h>

#include <status-monitor/VigiloInterface.h>

class CCFString;

class CVigiloFramework : public CCFBundle {
public:
    DriverStatus OnInitialize(const CCFString& baseFolder);
    long InitializeVigilo(SVigiloInitialize* record, void** instance) const;
    long TerminalVigilo(void* instance) const;
    long IOSetup(void* instance, SVigiloIOSetup* setup, void* plugInInstance, void** ioInstance) const;
    long IORelease(void* instance, void* ioInstance) const;

private:
    VigiloInitializeProc m_initialize = nullptr;
    VigiloTerminalProc m_terminal = nullptr;
    VigiloIOSetupProc m_ioSetup = nullptr;
    VigiloIOReleaseProc m_ioRelease = nullptr;
    VigiloGetICInfoProc m_getICInfo = nullptr;
    VigiloLaunchKQDProc m_launchKQD = nullptr;
    VigiloQuitKQDProc m_quitKQD = nullptr;
    VigiloLaunchZarnumProc m_launchZarnum = nullptr;
};
