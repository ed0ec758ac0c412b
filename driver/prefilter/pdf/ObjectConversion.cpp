// Bounds on one deep conversion of platform values.
#include "pdf/ObjectConversion.h"

#include "pdf/PrefilterError.h"

namespace {

thread_local int t_depth = 0;
thread_local int t_values = 0;

} // namespace

ObjectConversion::ObjectConversion()
{
    if (t_depth == 0)
        t_values = 0;
    if (t_depth >= maxDepth)
        ThrowPrefilterError(-3, "Object:Arrays and dictionaries nested too deeply.");
    ++t_depth;
}

ObjectConversion::~ObjectConversion() { --t_depth; }

void ObjectConversion::countValue()
{
    // A value converted on its own, outside any container, is no part of a larger conversion.
    if (t_depth == 0)
        return;
    if (++t_values > maxValues)
        ThrowPrefilterError(-3, "Object:Too many values in one object.");
}
