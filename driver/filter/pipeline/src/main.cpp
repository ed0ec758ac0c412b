// The filter program: CUPS starts it with queue, job, user, title, copies, options and optionally a file.
#include <driver/filter/pipeline/CPDFToECL.h>

#include <malloc.h>

int main(int argc, char** argv, char** envp)
{
    // A page's bands, recordings and images are blocks of megabytes that its band workers' threads free
    // when the page is done: mapped on their own, they go back to the system then rather than staying
    // in each thread's heap for the pages after.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return QuillrunMain(argc, argv, envp);
}
