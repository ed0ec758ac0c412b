// The details sheet of the opt-in row, as the install-option page opens it: mode 0 (analytics only),
// 1 (analytics and data collection) or 2 (data collection only). The sheet itself belongs to the
// finishing steps, which install a presenter; the base ends at once with result 0.
#pragma once

#include <functional>

class ZULSurveyDetailsSheetController {
public:
    // Result 1 means the sheet stored the user's choices in the state bag.
    using Completion = std::function<void(long result)>;
    using Presenter = std::function<void(unsigned mode, Completion completion)>;

    static void setPresenter(Presenter presenter);
    static void beginSheetWithMode(unsigned mode, Completion completion);
};
