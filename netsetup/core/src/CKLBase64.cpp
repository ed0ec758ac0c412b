// Base64 encoder.
#include <netsetup/core/CKLBase64.h>

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>

namespace {

const char KLBASE64_CODES[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const unsigned char KLBASE64_PADDING_CHAR = '=';
const unsigned char KLBASE64_CRLF_CHAR[2] = {'\r', '\n'};

void put(CKLMemoryStream& out, char c)
{
    unsigned char byte = static_cast<unsigned char>(c);
    out.Write(&byte, 1);
}

} // namespace

void CKLBase64::Encode(IKLStream* input, IKLStream* output)
{
    KL_TRY
    {
        if (!input || !output)
            KL_THROW(EKLInvalidParamException, "KLMIME", "KLBase64");
        CKLByteArray data;
        data.ReadAll(input);
        CKLMemoryStream text;
        text.Open(KL_OPEN_MODE_WRITE);
        const unsigned char* b = data.GetBuffer(0, -1);
        int length = data.GetDataLength();
        int count = 0;
        for (int i = 0; i < length; i += 3) {
            int left = length - i;
            unsigned char b0 = b[i];
            unsigned char b1 = left > 1 ? b[i + 1] : 0;
            unsigned char b2 = left > 2 ? b[i + 2] : 0;
            put(text, KLBASE64_CODES[b0 >> 2]);
            put(text, KLBASE64_CODES[((b0 & 3) << 4) | (b1 >> 4)]);
            if (left == 1) {
                text.Write(&KLBASE64_PADDING_CHAR, 1);
                text.Write(&KLBASE64_PADDING_CHAR, 1);
                break;
            }
            put(text, KLBASE64_CODES[((b1 & 15) << 2) | (b2 >> 6)]);
            if (left == 2) {
                text.Write(&KLBASE64_PADDING_CHAR, 1);
                break;
            }
            put(text, KLBASE64_CODES[b2 & 63]);
            count += 4;
            if (count >= 73) {
                text.Write(KLBASE64_CRLF_CHAR, 2);
                count = 0;
            }
        }
        text.Write(KLBASE64_CRLF_CHAR, 2);
        text.Close();
        CKLByteArray encoded;
        encoded.ReadAll(&text);
        bool wasOpen = output->IsOpen();
        if (!wasOpen)
            output->Open(KL_OPEN_MODE_WRITE);
        output->Write(encoded.GetBuffer(0, -1), encoded.GetDataLength());
        if (!wasOpen)
            output->Close();
    }
    KL_TRANSLATE("KLMIME", "KLBase64")
}
