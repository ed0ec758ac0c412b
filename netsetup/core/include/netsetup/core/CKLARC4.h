// The published RC4 stream cipher (ARC4) as an object; the keystream runs on from one Encrypt to
// the next until Initialize re-keys it.
#pragma once

#include <cstdint>

struct ArcfourContext {
    uint32_t i;
    uint32_t j;
    unsigned char state[256];
};

void arcfour_init(ArcfourContext* context, const unsigned char* key, uint32_t keyLength);
void arcfour_encrypt(ArcfourContext* context, unsigned char* out, const unsigned char* in, uint32_t length);

class CKLARC4 {
public:
    CKLARC4();
    virtual ~CKLARC4();
    CKLARC4(const CKLARC4&) = delete;
    CKLARC4& operator=(const CKLARC4&) = delete;

    // A null key or a length of 0 or less raises EKLNullObjectException.
    virtual void Initialize(const unsigned char* key, int keyLength);
    // Output and input may be one buffer; raises EKLNullObjectException before Initialize.
    virtual void Encrypt(unsigned char* out, const unsigned char* in, int length);

private:
    ArcfourContext* m_context;
    bool m_keyed;
};
