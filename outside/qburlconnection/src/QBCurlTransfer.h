// One transfer through libcurl, shared by the connections and the downloads.
#pragma once

#include <qburlconnection/QBURLRequest.h>
#include <qburlconnection/QBURLResponse.h>

#include <cstddef>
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

// Runs `request` on the calling thread, handing the body to `sink`. `abortError` is reported when the
// sink refuses a piece.
TransferResult transfer(const QBURLRequest& request, const Sink& sink, const platform::Error& abortError);

platform::Error makeError(long code, std::string message);

} // namespace qburl_detail
