/* The host header compiles as C and the library links from C: a host is a C program. */
#include <halftone/Stipplex.h>

int main(void)
{
    HALFTONE_INIT_INFO info = {0};
    HalftoneHandle* handle = 0;
    if (sizeof(info) != 72 || sizeof(CMM_INFO) != 80 || sizeof(HT_INFO) != 44)
        return 1;
    if (HalftoneOutColorNum(1) != 4 || VemtInit(&handle, 1, 0) != 6 || VemtEnd(0) != 0)
        return 2;
    return 0;
}
