// The shared sending steps of the configuration service's bindings.
#include "QOSVBindingSupport.h"

#include <netsetup/core/IKLStream.h>

namespace QOSVBinding {

// Moves a request over a connection: sendStream reads it in pieces and hands each to writeAll,
// which repeats Write until the piece is gone. A failed Open, Write or stream read ends in
// closeAndFail, which ignores the outcome of Close so that the first failure is the one thrown.
void closeAndFail(IQOSVConnectionIF& connection, _KLECM_RESULT result)
{
    connection.Close();
    throw result;
}

void open(IQOSVConnectionIF& connection)
{
    _KLECM_RESULT result = connection.Open();
    if (result != KLECM_RESULT_SUCCESS)
        closeAndFail(connection, result);
}

void close(IQOSVConnectionIF& connection)
{
    // Thrown directly, because closeAndFail would call Close a second time.
    _KLECM_RESULT result = connection.Close();
    if (result != KLECM_RESULT_SUCCESS)
        throw result;
}

void writeAll(IQOSVConnectionIF& connection, const unsigned char* bytes, int size, bool endOfMessage)
{
    int done = 0;
    while (done < size) {
        int written = 0;
        // Offers only what is left: if 1500 of 2048 bytes were taken, the next call starts at byte
        // 1500 with 548 to go.
        _KLECM_RESULT result = connection.Write(bytes + done, size - done, written, endOfMessage);
        if (result != KLECM_RESULT_SUCCESS)
            closeAndFail(connection, result);
        // A connection that accepts nothing would loop for ever.
        if (written <= 0 || written > size - done)
            closeAndFail(connection, KLECM_RESULT_COMMUNICATION_ERROR);
        done += written;
    }
}

void sendStream(IQOSVConnectionIF& connection, IKLStream& request)
{
    int length = request.GetDataLength();
    request.Open(KL_OPEN_MODE_READ);
    // An empty request sends nothing, so no end-of-message flag goes out either.
    if (length == 0) {
        request.Close();
        return;
    }
    unsigned char piece[kPiece];
    int sent = 0;
    while (sent < length) {
        // The last read is cut to the remainder: 5000 bytes go as 2048, 2048 and 904.
        int got = request.Read(piece, kPiece < length - sent ? kPiece : length - sent);
        if (got <= 0) {
            // The stream is closed first, since closeAndFail does not return.
            request.Close();
            closeAndFail(connection, KLECM_RESULT_INTERNAL_ERROR);
        }
        // Counted before the write so that the comparison below is already true for the last
        // piece.
        sent += got;
        writeAll(connection, piece, got, sent >= length);
    }
    request.Close();
}

} // namespace QOSVBinding
