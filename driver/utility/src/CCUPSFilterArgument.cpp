/*
 * Hands out filter arguments as strings; a missing argument or a null output gives
 * kDriverMemFullErr.
 */
#include <driver/utility/CCUPSFilterArgument.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCString.h>

DriverStatus CCUPSFilterArgument::GetAt(std::uint32_t index, CCFString* argument) const
{
    const char* text = At(index);
    if (!text || !argument)
        return kDriverMemFullErr;
    // The encoding has to be set before Create() interprets the text.
    argument->SetStringEncoding(kTextEncodingUTF8);
    return argument->Create(text);
}

DriverStatus CCUPSFilterArgument::GetAt(std::uint32_t index, CCString* argument) const
{
    const char* text = At(index);
    if (!text || !argument)
        return kDriverMemFullErr;
    argument->assign(text);
    return kDriverNoErr;
}

// Leaves the encoding of queue as the caller set it, unlike GetAt().
DriverStatus CCUPSFilterArgument::GetPrinterID(CCFString* queue) const
{
    const char* text = At(kQueue);
    if (!text || !queue)
        return kDriverMemFullErr;
    return queue->Create(text);
}
