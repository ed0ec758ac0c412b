// The survey sheet: hosts the data-collection agent's survey plug-in and tells its delegate (the final
// check page) the answers or the cancel. Main thread only.
#pragma once

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULButton.h>

#include <tqenquete/TQEnqueteInterface.h>

#include <platform/core/Object.h>

#include <memory>
#include <string>

class ZULTQoggerEnqueteSheetController;

// Both answers have empty bodies here, so a delegate overrides just the ones it needs. The sheet
// passes itself along, which lets one delegate tell several sheets apart.
class ZULTQoggerEnqueteSheetDelegate {
public:
    virtual ~ZULTQoggerEnqueteSheetDelegate() = default;
    virtual void tqoggerEnqueteSheetDidCancel(ZULTQoggerEnqueteSheetController&) { }
    virtual void tqoggerEnqueteSheetDidFinish(const platform::Value& /*answers*/, ZULTQoggerEnqueteSheetController&) { }
};

// The sheet is its own plug-in's delegate: what the person does inside the survey view comes back
// through the TQEnqueteDelegate overrides below. It has to be owned by a shared_ptr, as
// initWithSerialID() returns it, because shared_from_this() fails on an object that is not.
class ZULTQoggerEnqueteSheetController : public ZULBaseSheetController,
                                         public TQEnqueteDelegate,
                                         public std::enable_shared_from_this<ZULTQoggerEnqueteSheetController> {
public:
    static constexpr const char* pluginPath
        = "/Applications/Norvo Software/Norvo Utilities/Tidecount.app/Contents/PlugIns/TQEnquete.plugin";
    static constexpr const char* interfaceClassName = "TQEnqueteInterface";

    ZULTQoggerEnqueteSheetController()
        : ZULBaseSheetController("ZULTQoggerEnqueteSheet")
    {
    }
    ~ZULTQoggerEnqueteSheetController() override;

    // Nothing when the survey plug-in is missing or cannot be loaded.
    static std::shared_ptr<ZULTQoggerEnqueteSheetController> initWithSerialID(const std::string& serialID);

    // Held weakly, so an open sheet does not keep its page alive. The pointer has to be locked and
    // tested before each use, since the page may have gone by then.
    void setDelegate(std::weak_ptr<ZULTQoggerEnqueteSheetDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& serialID() const { return m_serialID; }

    void nextButtonDidClicked();
    void cancelButtonDidClicked();
    void updateControls() override;
    void transitView();

    // A change inside the survey view leads to the same refresh as a change in the sheet itself.
    // The plug-in argument is not needed, because the sheet holds its plug-in in m_plugin.
    void controlDidChange(TQEnqueteInterface&) override { updateControls(); }
    void viewDidCancel(TQEnqueteInterface&) override;
    void viewDidFinish(const platform::Value& answers, TQEnqueteInterface&) override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    std::string m_serialID;
    platform::Ref<TQEnqueteInterface> m_plugin;
    std::weak_ptr<ZULTQoggerEnqueteSheetDelegate> m_delegate;
    std::shared_ptr<platform::ui::View> m_enqueteView;
    std::shared_ptr<ZULButton> m_nextButton;
    std::shared_ptr<ZULButton> m_cancelButton;
    bool m_endSheet = false;
};
