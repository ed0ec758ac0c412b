// Base64 (RFC 4648) of everything one stream holds, written to another stream in lines of 76
// characters ended by CR LF; the text always ends with CR LF.
#pragma once

class IKLStream;

class CKLBase64 {
public:
    // Streams that were open stay open; those it opened it closes.
    static void Encode(IKLStream* input, IKLStream* output);
};
