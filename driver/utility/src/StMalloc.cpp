/*
 * Owns one heap block that Allocate replaces, freeing the old one first; a size of 0 leaves null
 * and reports kDriverMemFullErr.
 */
#include <driver/utility/StMalloc.h>

#include <driver/utility/CException.h>

#include <cstdlib>

StMalloc::StMalloc(std::uint32_t size, unsigned char zeroFill) { ThrowIfError(Allocate(size, zeroFill)); }

StMalloc::~StMalloc() { std::free(m_block); }

DriverStatus StMalloc::Allocate(std::uint32_t size, unsigned char zeroFill)
{
    std::free(m_block);
    m_block = size ? (zeroFill ? std::calloc(size, 1) : std::malloc(size)) : nullptr;
    return m_block ? kDriverNoErr : kDriverMemFullErr;
}
