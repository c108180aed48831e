#include "platform/SoftwareGL.h"

#include <cstdlib>

void BG_SetUpSoftwareRasteriser()
{
    setenv("LP_PERF", "no_rast_linear", 0);
}
