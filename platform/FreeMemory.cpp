#include "platform/FreeMemory.h"

#include <malloc.h>

void BG_ReturnFreeMemory()
{
    malloc_trim(0);
}
