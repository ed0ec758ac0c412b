// The filter program: CUPS starts it with queue, job, user, title, copies, options and optionally a file.
#include <driver/filter/pipeline/CPDFToECL.h>

int main(int argc, char** argv, char** envp) { return QuillrunMain(argc, argv, envp); }
