// The write block of one chunk of rows for the printer-command library; rasterisation fills its object
// record.
#pragma once

#include <driver/filter/pipeline/SObjectInfo.h>

#include <printer-command/ZIDIRuzMessages.h>
