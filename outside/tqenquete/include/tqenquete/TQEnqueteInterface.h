// The interface of the data-collection agent's survey plug-in, as the setup assistant's survey sheet
// calls it. The plug-in bundle's principal class "TQEnqueteInterface" answers it.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <memory>
#include <string>

namespace platform::ui {
class View;
}

class TQEnqueteInterface;

// What the plug-in tells its host. The answers dictionary holds the survey's results under "SurveyResults".
class TQEnqueteDelegate {
public:
    virtual ~TQEnqueteDelegate() = default;
    virtual void controlDidChange(TQEnqueteInterface&) { }
    virtual void viewDidCancel(TQEnqueteInterface&) { }
    virtual void viewDidFinish(const platform::Value& /*answers*/, TQEnqueteInterface&) { }
};

class TQEnqueteInterface : public platform::Object {
public:
    // Mode 1 is the setup assistant; productName is the model's device ID. False when the plug-in cannot
    // run its survey.
    virtual bool initWithMode(int mode, const std::string& productName, const std::string& serialID, const std::string& pluginPath) = 0;
    virtual void setDelegate(std::weak_ptr<TQEnqueteDelegate> delegate) = 0;
    // The current page's view.
    virtual std::shared_ptr<platform::ui::View> view() = 0;
    virtual bool hasPreviousPage() = 0;
    virtual bool canGoNextPage() = 0;
    virtual bool canGoPreviousPage() = 0;
    virtual std::string stringForNext() = 0;
    virtual std::string stringForCancel() = 0;
    // Past the last page the plug-in reports viewDidFinish; before the first, viewDidCancel.
    virtual void gotoNextPage() = 0;
    virtual void gotoPreviousPage() = 0;
};
