// MD5 (RFC 1321): the reference functions and a holder of one 16-byte digest.
#pragma once

#include <cstdint>

struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, uint32_t length);
// Writes the digest and then clears the whole context.
void MD5Final(unsigned char digest[16], MD5_CTX* context);

class CKLMD5 {
public:
    CKLMD5();
    virtual ~CKLMD5();

    virtual bool MakeMessageDigest(const unsigned char* bytes, int length);
    virtual const unsigned char* GetMessageDigest() const;
    virtual int GetMessageDigestLength() const;

private:
    unsigned char m_digest[16];
};
