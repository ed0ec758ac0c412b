// One transfer through libcurl, shared by the connections and the downloads.
#pragma once

#include <qburlconnection/QBURLRequest.h>
#include <qburlconnection/QBURLResponse.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace qburl_detail {

// Receives each piece of the body; returning false aborts the transfer with `abortError`.
using Sink = std::function<bool(std::string_view piece)>;

struct TransferResult {
    std::optional<QBHTTPURLResponse> response;
    std::optional<platform::Error> error;
};

// Hears, before the first piece of the body, the length the answer announces (-1 for none).
using Announce = std::function<void(std::int64_t expectedLength)>;

// User defaults domain and key naming a PEM file of the certificate authorities that HTTPS answers are
// checked against in place of the system's (tests trust their own local servers this way).
inline constexpr const char* settingsDomain = "com.norvo.QBURLConnection";
inline constexpr const char* certificateAuthoritiesKey = "CertificateAuthorities";

// Runs `request` on the calling thread, handing the body to `sink`. `abortError` is reported when the
// sink refuses a piece.
TransferResult transfer(const QBURLRequest& request, const Sink& sink, const platform::Error& abortError,
    const Announce& announce = {});

platform::Error makeError(long code, std::string message);

// Sets libcurl (and the TLS library under it) up once per process; every transfer does it first.
void initialise();

} // namespace qburl_detail
