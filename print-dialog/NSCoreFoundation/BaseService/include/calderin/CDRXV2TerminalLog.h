// The print dialog's debug log. It writes nothing in this system; it is kept so that call sites read as
// the dialog's own developers wrote them.
#pragma once

#include <string_view>

class CDRXV2TerminalLog {
public:
    template <class... Args> static void writeToTerminal(std::string_view, Args&&...) { }
    static void writeLog(std::string_view) { }
};
