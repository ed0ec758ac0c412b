#include <pagesinstall/ZULSurveyDetailsSheetController.h>

#include <mutex>

namespace {
std::mutex presenterMutex;
ZULSurveyDetailsSheetController::Presenter& presenter()
{
    static ZULSurveyDetailsSheetController::Presenter instance;
    return instance;
}
}

void ZULSurveyDetailsSheetController::setPresenter(Presenter newPresenter)
{
    std::lock_guard lock(presenterMutex);
    presenter() = std::move(newPresenter);
}

void ZULSurveyDetailsSheetController::beginSheetWithMode(unsigned mode, Completion completion)
{
    Presenter current;
    {
        std::lock_guard lock(presenterMutex);
        current = presenter();
    }
    if (current) {
        current(mode, std::move(completion));
        return;
    }
    if (completion)
        completion(0);
}
