// stipplex-resgen: writes a synthetic resource set for the halftoning library.
int main()
{
    return 0;
}
