// Steps both bindings of the configuration service share: writing a buffer whole and sending the
// request stream in pieces. Failures close the connection and are thrown as result values.
#pragma once

#include <netsetup/config-manager/IQOSVConnectionIF.h>

class IKLStream;

namespace QOSVBinding {

// Bodies and pieces move in blocks of this size.
constexpr int kPiece = 2048;

// Opens the connection; a failure closes it and is thrown.
void open(IQOSVConnectionIF& connection);
// Closes the connection at the end of an exchange; a failure is thrown.
void close(IQOSVConnectionIF& connection);
// Repeated Write calls until every byte is accepted.
void writeAll(IQOSVConnectionIF& connection, const unsigned char* bytes, int size, bool endOfMessage);
// The request stream in pieces; the writes of the last piece carry the end-of-message flag.
void sendStream(IQOSVConnectionIF& connection, IKLStream& request);
// Closes the connection and throws `result`.
[[noreturn]] void closeAndFail(IQOSVConnectionIF& connection, _KLECM_RESULT result);

} // namespace QOSVBinding
