/* The prefilter's parameter block lives with the prefilter library, which fixes its layout. */
#pragma once

#include <lumisift/SLumisiftParameter.h>
