#include <driver/filter/raster/CPDFConvertAutoRotate.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCGPDFContext.h>

DriverStatus CPDFConvertAutoRotate::Get(CCGPDFContext* context)
{
    if (!context || !m_printSettings)
        return kDriverMemFullErr;
    long angle = 0;
    DriverStatus status = m_printSettings->GetSetting("RotateAngle", &angle);
    if (status != kDriverNoErr)
        return status;
    platform::graphics::Rect portrait;
    status = GetPaperAndPage()->GetPortraitPaperSize(&portrait);
    if (status != kDriverNoErr)
        return status;
    if (angle == 90) {
        status = context->TranslateCTM(0, portrait.width);
        if (status == kDriverNoErr)
            status = context->RotateCTM(-1.5707964f);
    } else if (angle == 270) {
        status = context->TranslateCTM(portrait.height, 0);
        if (status == kDriverNoErr)
            status = context->RotateCTM(1.5707964f);
    }
    return status;
}
