// The red-eye correction binding: the six red-eye entry points of the photo-enhancement framework file,
// which correct the pieces' pixels in place. Lives for one page's correction.
#pragma once

#include <imagelift/ImageliftTypes.h>

#include <cstdint>
#include <memory>

class CCFBundle;
class PrintParameter;
struct pm_image_param;

class RedEyeAccess {
public:
    RedEyeAccess();
    ~RedEyeAccess();
    RedEyeAccess(const RedEyeAccess&) = delete;
    RedEyeAccess& operator=(const RedEyeAccess&) = delete;

    // -50 for null parameters; else GetRedEyeProc's code (ready when 0).
    short Initialize(PrintParameter* parameters);
    // -2802 when any entry point is missing.
    short GetRedEyeProc();
    // -50 when not ready or the job cannot start; a failure inside one group only stops that group.
    int DoProcessRedEye(pm_image_param* groups);
    int Terminate();

private:
    DRVRedEyeInitializeJobProc m_initializeJob = nullptr;
    DRVRedEyeTerminateJobProc m_terminateJob = nullptr;
    DRVRedEyeStartProc m_start = nullptr;
    DRVRedEyeEndProc m_end = nullptr;
    DRVRedEyeSetImageProc m_setImage = nullptr;
    DRVRedEyeAutoRemoveProc m_autoRemove = nullptr;
    PrintParameter* m_parameters = nullptr;
    std::uint8_t m_ready = 0;
    std::unique_ptr<CCFBundle> m_bundle;
};
