// A small shared library the dynamic-library tests load by its short name.
extern "C" int klcore_probe()
{
    return 42;
}

// Exported only under the "lib"-prefixed name, as some converter libraries do.
extern "C" int libklcore_prefixed()
{
    return 7;
}
